#include "online/MultiplayerEventMessage.h"

#include "platform/format/Format.h"
#include "platform/serialization/JsonWriter.h"

namespace {

template <class T>
std::string JsonOf(const T& record) {
    return engine::ToJson(record).dump();
}

}  // namespace

std::string MultiplayerEventMatch::ToString() const {
    std::string text = "id = " + id + "; mode = " + std::to_string(mode) + "; players = ";
    for (const auto& [key, player] : players) text += " | " + key + " | ";
    return text;
}

std::string MultiplayerEventMessage::ToString() const { return JsonOf(*this); }

std::string MultiplayerEventMessageConnectInfo::ToString() const { return "match = " + match.dump() + JsonOf(*this); }

std::string MultiplayerEventMessageData::ToString() const {
    return "key = " + key + "act = " + act.dump() + JsonOf(*this);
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
