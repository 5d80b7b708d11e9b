/*
 * Inserts lines into Gradle templates at marker texts and lists files by mask. AddGradleElements
 * turns each element's type into a marker and a template path, and PutTextByTag checks the path,
 * reads the file, lets InsertAtTag build the new text and writes it back only when it differs.
 * Markers survive an insertion, so later elements and later runs find them again. Failures are
 * logged and end only the element at hand.
 */
#include "framework/androidbuild/AndroidSettingUtils.h"

#include <filesystem>

#include "framework/CustomDebug.h"
#include "framework/androidbuild/GradleBuldSettings.h"
#include "platform/core/Application.h"
#include "platform/serialization/Files.h"

namespace Modules::General::Android {
namespace {

namespace fs = std::filesystem;

std::string Trim(const std::string& text) {
    const char* space = " \t\r\n\v\f";
    // Text of white space alone becomes empty. For "  a b \n" the first kept index is 2 and the
    // last is 4, so 4 - 2 + 1 = 3 characters remain: "a b".
    std::size_t first = text.find_first_not_of(space);
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(space) - first + 1);
}

bool Matches(std::string_view mask, std::string_view name) {
    if (mask.empty()) return name.empty();
    // A star either stands for nothing, or swallows one character of the name and stays in the
    // mask. With "*.gradle" and "a.gradle" the first try fails at 'a'; the second drops 'a' and
    // then matches.
    if (mask.front() == '*') return Matches(mask.substr(1), name) || (!name.empty() && Matches(mask, name.substr(1)));
    if (name.empty()) return false;
    return (mask.front() == '?' || mask.front() == name.front()) && Matches(mask.substr(1), name.substr(1));
}

void MatchingFilesOf(const fs::path& folder, std::string_view mask, std::vector<std::string>& out) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // is_regular_file follows links, so a link to a file would pass without the separate test.
        if (entry.is_symlink(ec) || !entry.is_regular_file(ec)) continue;
        if (Matches(mask, entry.path().filename().string())) out.push_back(entry.path().string());
    }
}

void SubfoldersOf(const fs::path& folder, std::vector<fs::path>& out) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        // Skipping links also keeps the recursion finite when a link points back to a parent
        // folder.
        if (entry.is_symlink(ec) || !entry.is_directory(ec)) continue;
        out.push_back(entry.path());
        SubfoldersOf(entry.path(), out);
    }
}

}  // namespace

std::vector<std::string> AndroidSettingUtils::SplitString(std::string_view text) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        std::size_t tab = text.find(AndroidGradleUtilities::GradleSeparator, start);
        // An empty text gives one empty part, and a tab at the end gives a final empty part: "a\t"
        // becomes "a" and "".
        parts.emplace_back(text.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) break;
        start = tab + 1;
    }
    return parts;
}

bool AndroidSettingUtils::IsArraysEquals(const std::vector<std::string>* a, const std::vector<std::string>* b) {
    if (!a || !b) return !a && !b;
    return *a == *b;
}

bool AndroidSettingUtils::IsInsideFolder(std::string_view relative) {
    fs::path p(relative);
    // The root tests go beyond is_absolute because on Windows "C:x" and "\x" are not absolute, yet
    // joining them would discard the folder.
    if (relative.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (const auto& part : p) {
        // Whole components are compared, so "a..b" passes while "a/../b" is refused even though it
        // would end up inside.
        if (part == "..") return false;
    }
    return true;
}

std::string AndroidSettingUtils::InsertAtTag(const std::string& content, const std::string& tag,
                                             const std::string& text) {
    // The search for the text makes a repeated run harmless. An empty text is found in any
    // content, so it inserts nothing.
    if (tag.empty() || content.find(tag) == std::string::npos || content.find(text) != std::string::npos)
        return content;
    const std::string replacement = text + "\n" + tag;
    std::string out;
    std::size_t from = 0;
    // The search runs over the original content, so a marker inside the inserted text is not
    // expanded again. With marker M and text T, "x M y" becomes "x T", a line break, "M y".
    for (std::size_t at; (at = content.find(tag, from)) != std::string::npos; from = at + tag.size()) {
        out.append(content, from, at - from);
        out += replacement;
    }
    out.append(content, from, std::string::npos);
    return out;
}

bool AndroidSettingUtils::PutTextByTag(const std::string& tag, const std::string& text, const std::string& file) {
    return PutTextByTag(tag, text, file, engine::Application::dataPath());
}

bool AndroidSettingUtils::PutTextByTag(const std::string& tag, const std::string& text, const std::string& file,
                                       const std::string& dataFolder) {
    if (!IsInsideFolder(file)) {
        CustomDebug::LogError("File " + file + " is outside the data folder");
        return false;
    }
    std::string path = (fs::path(dataFolder) / file).string();
    // Links anywhere along the path count: where the file really is must lie
    // inside where the folder really is.
    std::error_code ec;
    fs::path realFile = fs::weakly_canonical(path, ec);
    // The second call would clear an error left by the first, so it is skipped when there is one.
    fs::path realFolder = ec ? fs::path() : fs::weakly_canonical(dataFolder, ec);
    auto inside = [&] {
        auto f = realFile.begin();
        // Comparing component by component keeps "/data2/f" from counting as inside "/data", which
        // a string prefix test would allow. The folder itself does not count as inside either.
        for (auto d = realFolder.begin(); d != realFolder.end(); ++d, ++f) {
            if (f == realFile.end() || *f != *d) return false;
        }
        return f != realFile.end();
    };
    if (ec || !inside()) {
        CustomDebug::LogError("File " + file + " is outside the data folder");
        return false;
    }
    auto content = engine::ReadAllText(path);
    if (!content) {
        CustomDebug::LogError("File " + path + " not found");
        return false;
    }
    std::string changed = InsertAtTag(*content, tag, text);
    // False means "file not changed" as well as "failed"; only failures are logged.
    if (changed == *content) return false;
    if (std::string error = engine::WriteAtomically(path, changed); !error.empty()) {
        CustomDebug::LogError("File " + path + " not written: " + error);
        return false;
    }
    return true;
}

void AndroidSettingUtils::AddGradleElements(const std::vector<AndroidGradleElement>& elements) {
    AddGradleElements(elements, engine::Application::dataPath());
}

void AndroidSettingUtils::AddGradleElements(const std::vector<AndroidGradleElement>& elements,
                                            const std::string& dataFolder) {
    for (const auto& element : elements) {
        std::string tag = GradleBuldSettings::GetTagByType(element.type);
        if (tag.empty()) {
            CustomDebug::LogError("Tag " + engine::EnumToString(element.type) + " not found");
            continue;
        }
        // Elements that share a marker end up in list order, because each text goes directly above
        // the marker: A, then B, then the marker.
        PutTextByTag(tag, Trim(element.additionalText), AndroidGradleUtilities::FilePathByTagType(element.type),
                     dataFolder);
    }
}

std::vector<std::string> AndroidSettingUtils::GetAllFilesInDirectory(const std::string& directory,
                                                                     std::string_view mask) {
    std::vector<std::string> files;
    std::vector<fs::path> folders;
    SubfoldersOf(directory, folders);
    for (const auto& folder : folders) MatchingFilesOf(folder, mask, files);
    MatchingFilesOf(directory, mask, files);
    return files;
}

}  // namespace Modules::General::Android
