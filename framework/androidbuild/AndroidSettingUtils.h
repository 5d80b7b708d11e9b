#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "framework/androidbuild/AndroidBuildSettings.h"

namespace Modules::General::Android {

// The text and file routines of the Android build step. Files are named
// relative to a folder and never leave it: absolute names and ".." are
// refused, and symbolic links are not followed.
class AndroidSettingUtils {
public:
    // Split at tabs.
    static std::vector<std::string> SplitString(std::string_view text);
    // Two missing lists are equal, one missing list is not.
    static bool IsArraysEquals(const std::vector<std::string>* a, const std::vector<std::string>* b);

    // Each element's lines at its type's marker, in the project's data folder.
    static void AddGradleElements(const std::vector<AndroidGradleElement>& elements);
    static void AddGradleElements(const std::vector<AndroidGradleElement>& elements, const std::string& dataFolder);

    // The text with every occurrence of the marker replaced by text, a line
    // break and the marker; unchanged when the marker is missing or the text
    // is there already.
    static std::string InsertAtTag(const std::string& content, const std::string& tag, const std::string& text);
    // InsertAtTag over the file dataFolder/file; returns whether it changed.
    static bool PutTextByTag(const std::string& tag, const std::string& text, const std::string& file);
    static bool PutTextByTag(const std::string& tag, const std::string& text, const std::string& file,
                             const std::string& dataFolder);

    // Files matching the mask ('*' and '?') in every subfolder at any depth,
    // then those of the folder itself, in listing order.
    static std::vector<std::string> GetAllFilesInDirectory(const std::string& directory, std::string_view mask);

    // Whether a relative name stays inside the folder it is joined to.
    static bool IsInsideFolder(std::string_view relative);
};

}  // namespace Modules::General::Android
