#pragma once
#include <optional>
#include <string>

#include "framework/pebblejson/Json.h"
#include "fuzz/FuzzTarget.h"
#include "online/HTTPRequestsManager.h"

namespace fuzz {

// Reads one server answer as T. A taken answer must write back to a text
// that is taken again and writes the same: the stored copies of answers
// round-trip through that text.
template <class T>
std::optional<T> ReadAnswerRoundTrip(const std::string& text) {
    auto answer = HTTPRequestsManager::ReadAnswer<T>(text);
    if (!answer) return answer;
    const std::string written = PebbleJSON::JsonConvert::SerializeObject(*answer);
    auto again = HTTPRequestsManager::ReadAnswer<T>(written);
    if (!again) Fail("a taken answer, written back, is refused: " + written);
    if (PebbleJSON::JsonConvert::SerializeObject(*again) != written) Fail("read, write, read changed: " + written);
    return answer;
}

}  // namespace fuzz
