/*
 * Picks the Gradle template for a tag and builds the manifest texts from formats and key values.
 * SetKeysToManifest hands one shared list to each manifest element, which escapes the list in
 * place and then fills its own format.
 */
#include "framework/androidbuild/AndroidBuildSettings.h"

#include <cstdio>

#include "framework/CustomDebug.h"
#include "platform/core/Exceptions.h"

namespace Modules::General::Android {

std::string AndroidGradleUtilities::FilePathByTagType(AndroidGradleTagType type) {
    switch (type) {
        case AndroidGradleTagType::Dependencies:
        case AndroidGradleTagType::PluginsAbove:
        case AndroidGradleTagType::PluginsBelow:
            return std::string(MainTemplate);
        case AndroidGradleTagType::Repositories:
        case AndroidGradleTagType::BuildScriptDependencies:
        case AndroidGradleTagType::BuildScriptRepositories:
            return std::string(BaseProjectTemplate);
    }
    // A value outside the enumeration gives an empty path.
    return {};
}

std::string AndroidManifestElement::EscapeDigits(const std::string& value) {
    // Empty text and text with any other character pass unchanged, so a second run over escaped
    // values alters nothing.
    if (value.empty() || value.find_first_not_of("0123456789") != std::string::npos) return value;
    std::string out;
    for (char digit : value) {
        // UTF-16 little-endian: the digit's byte, then a zero byte that is left out.
        char buffer[8];
        std::snprintf(buffer, sizeof buffer, "\\u%04X", static_cast<unsigned>(static_cast<unsigned char>(digit)));
        out += buffer;
    }
    return out;
}

std::string AndroidManifestElement::Format(const std::string& format, const std::vector<std::string>& values) {
    std::string out;
    for (std::size_t i = 0; i < format.size(); ++i) {
        char c = format[i];
        // Doubled braces are tested before placeholders, so "{{0}}" gives the text "{0}" and uses
        // no value.
        if (c == '{' && i + 1 < format.size() && format[i + 1] == '{') {
            out += '{';
            ++i;
        } else if (c == '}' && i + 1 < format.size() && format[i + 1] == '}') {
            out += '}';
            ++i;
        } else if (c == '{') {
            std::size_t close = format.find('}', i);
            std::string index = close == std::string::npos ? "" : format.substr(i + 1, close - i - 1);
            // The limit of six digits keeps std::stoul from overflowing.
            if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos || index.size() > 6) {
                throw engine::FormatException("Input string was not in a correct format.");
            }
            std::size_t n = std::stoul(index);
            if (n >= values.size())
                throw engine::FormatException("Index (zero based) must be less than the size of the argument list.");
            out += values[n];
            // Continues after the closing brace: with the value "x", "{0}}}" gives "x}".
            i = close;
        } else if (c == '}') {
            throw engine::FormatException("Input string was not in a correct format.");
        } else {
            out += c;
        }
    }
    return out;
}

void AndroidManifestElement::SetValues(std::vector<std::string>* values) {
    // The old content stays when there are no values.
    if (!values || values->empty()) {
        CustomDebug::LogError("Values is null");
        return;
    }
    // Escaping comes first, so the format receives the escaped forms. If Format throws, the list
    // is already changed but content is not.
    for (auto& value : *values) value = EscapeDigits(value);
    content = Format(contentFormat, *values);
}

void AndroidBuildSettings::AddGradleElements(AndroidGradleTagType tagType, const std::vector<std::string>& lines) {
    // Appends without looking for duplicates, so adding the same lines twice stores them twice.
    for (const auto& line : lines) androidGradleElements.push_back({tagType, line});
}

void AndroidBuildSettings::SetKeysToManifest(std::vector<std::string>* keys) {
    // The first element escapes the shared keys and later ones find them already escaped. An
    // exception from one format stops the loop, leaving the remaining elements as they were.
    for (auto& element : androidManifestElements) element.SetValues(keys);
}

}  // namespace Modules::General::Android
