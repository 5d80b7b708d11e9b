#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "publisher/plugin/QuelbyAliyunEventData.h"
#include "publisher/plugin/QuelbyMoveBehaviourSingleton.h"

class QuelbyBigQueryTracker;

// The sink of the game's untyped analytics events: each becomes one
// cloud-log record sent through the SDK, from the first login on.
class QuelbySDKEvent : public QuelbyMoveBehaviourSingleton<QuelbySDKEvent> {
public:
    using Parameters = std::vector<std::pair<std::string, std::string>>;

    static constexpr const char* kFirstRunKey = "QYFirstRun";
    static constexpr const char* kFirstRunTimeKey = "QYFirstRunTime";

    QuelbySDKEvent();
    ~QuelbySDKEvent() override;

    void Init() override;
    // After each login; completes once, when the configuration is readable.
    void InitData() override;

    // Dropped until InitData has completed. A parameter named like one of
    // the fixed keys replaces its value.
    void QYSendEvent(const std::string& eventName, const Parameters& parameters);
    // Any other range of text pairs (a map, an ordered dictionary), in its order.
    template <class Range>
    requires(!std::is_same_v<std::decay_t<Range>, Parameters>) void QYSendEvent(const std::string& eventName,
                                                                                const Range& parameters) {
        QYSendEvent(eventName, Parameters(std::begin(parameters), std::end(parameters)));
    }

    static std::uint32_t TimeStamp();
    void SetAppVersion(std::string version) { AppVersion = std::move(version); }
    QuelbyBigQueryTracker* QYEvent() const { return QuelbyBigQuery.get(); }

    std::optional<std::string> AppVersion;
    std::optional<std::string> QYFirstRun;
    std::unique_ptr<QuelbyBigQueryTracker> QuelbyBigQuery;
    QuelbyAliyunEventData QuelbyEventData;
    bool InitOnces = true;
    int FirstRun = 0;
    bool ReadyToSend = false;
};
