// The multiplayer records, read from a message and written to the log.
#include <cmath>
#include <string>

#include "fuzz/FuzzTarget.h"
#include "online/MultiplayerEventMessage.h"

namespace {

template <class T>
void Read(const std::string& text) {
    auto record = MultiplayerEventMessage::fromString<T>(text);
    if (!record) return;
    (void)record->ToString();
}

template <class T>
void ReadMessage(const std::string& text) {
    auto record = MultiplayerEventMessage::fromString<T>(text);
    if (!record) return;
    (void)record->ToString();
    // A time beyond a double ("1e999") is written as JSON's null.
    if (!std::isfinite(record->time)) return;
    // The record's own JSON reads back as the same record.
    const std::string written = record->MultiplayerEventMessage::ToString();
    auto again = MultiplayerEventMessage::fromString<T>(written);
    if (!again) fuzz::Fail("a record's own JSON does not read: " + written);
    if (again->MultiplayerEventMessage::ToString() != written) fuzz::Fail("read, write, read changed: " + written);
}

}  // namespace

FUZZ_TARGET() {
    const std::string text(fuzz::Text(data, size));
    ReadMessage<MultiplayerEventMessage>(text);
    Read<MultiplayerEventMessageConnectInfo>(text);
    Read<MultiplayerEventMessageData>(text);
    Read<MultiplayerEventMessageFinish>(text);
    Read<MultiplayerEventMessagePlayerID>(text);
    Read<MultiplayerEventMessageStartingMatch>(text);
    Read<MultiplayerEventMessagePlayerOnline>(text);
    Read<MultiplayerEventMessageTime>(text);
}
