#pragma once
#include <string>
#include <vector>

#include "framework/androidbuild/AndroidGradleUtilities.h"

namespace Modules::General::Android {

// Lines to insert at one marker.
struct AndroidGradleElement {
    AndroidGradleTagType type = AndroidGradleTagType::Dependencies;
    std::string additionalText;

    template <class V>
    void Fields(V& v) {
        v("type", type);
        v("additionalText", additionalText);
    }
};

// One entry for the Android manifest: a format text with numbered
// placeholders and the text made from it.
class AndroidManifestElement {
public:
    static constexpr std::string_view UNICODE_FORMAT = "\\u{0:X4}";

    // Values made only of the digits 0 to 9 are replaced (in the caller's
    // list) by their escaped form, \u and four hexadecimal digits per
    // non-zero UTF-16 byte, so the manifest keeps them as text; then the
    // content is the format with the values filled in.
    void SetValues(std::vector<std::string>* values);
    const std::string& Content() const { return content.empty() ? contentFormat : content; }

    // The escaped form of a value made of digits; other values unchanged.
    static std::string EscapeDigits(const std::string& value);
    // {0}, {1}, ... replaced by the values; "{{" and "}}" are braces. A
    // placeholder without a value, or a stray brace, fails with
    // engine::FormatException.
    static std::string Format(const std::string& format, const std::vector<std::string>& values);

    AndroidManifestParent parent = AndroidManifestParent::Manifest;
    std::string contentFormat;
    std::string content;

    template <class V>
    void Fields(V& v) {
        v("parent", parent);
        v("contentFormat", contentFormat);
        v("content", content);
    }
};

struct AndroidBuildSettings {
    std::vector<AndroidGradleElement> androidGradleElements;
    std::vector<AndroidManifestElement> androidManifestElements;
    bool isUseStartGradleElements = true;

    template <class V>
    void Fields(V& v) {
        v("androidGradleElements", androidGradleElements);
        v("androidManifestElements", androidManifestElements);
        v("isUseStartGradleElements", isUseStartGradleElements);
    }

    std::vector<AndroidGradleElement> AndroidGradleElements() const { return androidGradleElements; }
    std::vector<AndroidManifestElement>& AndroidManifestElements() { return androidManifestElements; }
    bool IsUseStartGradleElements() const { return isUseStartGradleElements; }
    // One element of the type per line.
    void AddGradleElements(AndroidGradleTagType tagType, const std::vector<std::string>& lines);
    void Reset() { androidGradleElements.clear(); }
    void SetKeysToManifest(std::vector<std::string>* keys);
};

}  // namespace Modules::General::Android
