/*
 * Builds the log texts of the multiplayer records. The classes derived from
 * MultiplayerEventMessage put their own labelled fields first and then append the whole record as
 * JSON through JsonOf and Dump; the plain records write labelled fields alone.
 */
#include "online/MultiplayerEventMessage.h"

#include "platform/format/Format.h"
#include "platform/serialization/JsonWriter.h"

namespace {

// Log texts never throw: bytes that are not UTF-8 are replaced.
std::string Dump(const nlohmann::json& json) {
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// T is the static type of *this in the calling ToString, and Fields is not virtual. Each class
// therefore needs its own override, or its added fields would be missing from the JSON.
template <class T>
std::string JsonOf(const T& record) {
    return Dump(engine::ToJson(record));
}

}  // namespace

std::string MultiplayerEventMatch::ToString() const {
    std::string text = "id = " + id + "; mode = " + std::to_string(mode) + "; players = ";
    // Only the keys are written, in map order: players a and b give " | a |  | b | ".
    for (const auto& [key, player] : players) text += " | " + key + " | ";
    return text;
}

std::string MultiplayerEventMessage::ToString() const { return JsonOf(*this); }

std::string MultiplayerEventMessageConnectInfo::ToString() const { return "match = " + Dump(match) + JsonOf(*this); }

std::string MultiplayerEventMessageData::ToString() const {
    return "key = " + key + "act = " + Dump(act) + JsonOf(*this);
}

std::string MultiplayerEventMessageFinish::ToString() const {
    return "winner = " + std::to_string(winner) + JsonOf(*this);
}

std::string MultiplayerEventMessagePlayerID::ToString() const { return "; player = " + player + JsonOf(*this); }

std::string MultiplayerEventMessageStartingMatch::ToString() const {
    return "match = " + match.ToString() + JsonOf(*this);
}

std::string MultiplayerEventMessagePlayerOnline::ToString() const {
    return "userID = " + UserID + "; online = " + engine::ToString(IsOnline);
}

std::string MultiplayerEventMessageTime::ToString() const {
    std::string text = "time = ";
    engine::AppendNumber(text, time);
    return text;
}
