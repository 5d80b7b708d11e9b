#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "publisher/ad/QYADStateEnum.h"
#include "publisher/ad/QuelbyADState.h"
#include "publisher/utils/QYJsonNode.h"

// The parsed data of one configured advert position.
class QuelbyADPositionData {
public:
    static constexpr float IntervalDefault = 60.0f;
    static constexpr int SortDefault = 1;

    QuelbyADPositionData(std::int64_t startTime, std::int64_t endTime) : StartTime(startTime), EndTime(endTime) {}

    // {"ad_type", "channel_ad", "sub_type"}; a missing or non-integer kind or
    // sub type leaves the record invalid, with what was read before kept.
    void AsJson(const QYJsonNode& node);
    static bool ValidCheck(int kind, const std::optional<std::string>& channelAd, int subtype);
    void SetAdAdPositionId(std::string id) { AdPositionId = std::move(id); }
    void SetPriorityAndInterval(float interval, int sort) {
        Interval = interval;
        Sort = sort;
    }
    void ResetFirstFetch() { FirstFetch = false; }

    bool IsValid = false;
    QYADPositionEnum Kind = QYADPositionEnum::none;
    std::optional<std::string> ChannelAd = std::string();
    int SubType = -2147483647 - 1;
    std::optional<std::string> SubTypeId;
    std::string AdPositionId;
    std::int64_t StartTime;
    std::int64_t EndTime;
    float Interval = IntervalDefault;
    int Sort = SortDefault;
    bool FirstFetch = true;
};

// One advert position: its data, the last status about it and when it was
// last fetched.
class QuelbyADPosition {
public:
    QuelbyADPosition(std::int64_t startTime, std::int64_t endTime, float preTime)
        : PreTime(preTime), Data(startTime, endTime) {}
    virtual ~QuelbyADPosition() = default;

    void AsJson(const QYJsonNode& node) { Data.AsJson(node); }
    void SetAdAdPositionId(std::string id) { Data.SetAdAdPositionId(std::move(id)); }
    void SetPriorityAndInterval(float interval, int sort) { Data.SetPriorityAndInterval(interval, sort); }

    // Keeps the (shared) record and takes over its state.
    virtual void AdStateUpdata(std::shared_ptr<QuelbyADState> state);
    // The first fetch is always allowed; later ones once Interval seconds of
    // real time have passed since PreTime, which then moves to now.
    virtual bool WaitToFetch();

    const std::string& AdPositionId() const { return Data.AdPositionId; }
    const std::optional<std::string>& ChannelAd() const { return Data.ChannelAd; }
    const std::optional<std::string>& SubTypeId() const { return Data.SubTypeId; }
    bool IsValid() const { return Data.IsValid; }
    QYADPositionEnum Kind() const { return Data.Kind; }
    int SubType() const { return Data.SubType; }
    std::int64_t StartTime() const { return Data.StartTime; }
    std::int64_t EndTime() const { return Data.EndTime; }
    int Sort() const { return Data.Sort; }
    float Interval() const { return Data.Interval; }
    bool ADComplete() const { return Status && Status->IsComplete; }

    std::shared_ptr<QuelbyADState> Status;  // the last message about it
    QYADStateEnum State = QYADStateEnum::adNone;
    float PreTime;
    QuelbyADPositionData Data;
};

// One "interval_configs" entry.
struct QuelbyADInterval {
    std::optional<std::string> Adposition;
    int Interval = 0;
    // An interval that is no integer keeps the previous value.
    void AsJson(const QYJsonNode& node) {
        Adposition = node["ad_position"].Value();
        if (auto v = node["interval"].AsInt()) Interval = *v;
    }
};

// One "priority" entry; values that are no integer read as 0.
struct QuelbyADPriority {
    int Sort = 0;
    int SubType = 0;
    void AsJson(const QYJsonNode& node) {
        Sort = node["sort"].AsInt().value_or(0);
        SubType = node["sub_type"].AsInt().value_or(0);
    }
};
