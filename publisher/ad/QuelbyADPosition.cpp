/*
 * Reads one configured position, decides whether it can be used, and limits how often it may be
 * fetched.
 */
#include "publisher/ad/QuelbyADPosition.h"

#include "platform/core/Time.h"

void QuelbyADPositionData::AsJson(const QYJsonNode& node) {
    const std::optional<int> kind = node["ad_type"].AsInt();
    if (!kind) {
        IsValid = false;
        return;
    }
    Kind = static_cast<QYADPositionEnum>(*kind);
    ChannelAd = node["channel_ad"].Value();
    SubTypeId = node["sub_type"].Value();
    // The same key is read as text for the SDK calls and as a number for the priority lookup.
    const std::optional<int> sub = node["sub_type"].AsInt();
    if (!sub) {
        IsValid = false;
        return;
    }
    SubType = *sub;
    // The raw number is checked, not the enumerator, since the cast accepts values outside the
    // enumeration.
    IsValid = ValidCheck(*kind, ChannelAd, SubType);
}

bool QuelbyADPositionData::ValidCheck(int kind, const std::optional<std::string>& channelAd, int subtype) {
    return kind >= 1 && kind <= 4 && channelAd && !channelAd->empty() && subtype > 0;
}

void QuelbyADPosition::AdStateUpdata(std::shared_ptr<QuelbyADState> state) {
    Status = std::move(state);
    if (Status) State = Status->State;
}

bool QuelbyADPosition::WaitToFetch() {
    // PreTime stays as constructed: created at 10 s with an interval of 60, a first fetch at 12 s
    // allows the second from 70 s.
    if (Data.FirstFetch) {
        Data.FirstFetch = false;
        return true;
    }
    const float now = engine::Time::realtimeSinceStartup();
    if (Data.Interval <= now - PreTime) {
        PreTime = now;
        return true;
    }
    return false;
}
