#pragma once
#include <string>

namespace testsupport {

// The same JSON text with a member the loaders own ("$probe") put first in
// its outermost object: a file's one-pass reader gives way to its JSON tree
// for such a text, so reading both compares the two ways. Empty when the
// text holds no object.
inline std::string WithTreeProbe(const std::string& text) {
    const auto open = text.find('{');
    if (open == std::string::npos) return {};
    std::string probed = text;
    probed.insert(open + 1, "\"$probe\": 0,");
    return probed;
}

}  // namespace testsupport
