/*
 * Loads the advert configuration from the SDK, hands its positions to the banner, reward and
 * interstitial logics, and routes later status messages to them. Init fetches the three logics,
 * and InitData then requests the configuration once. A usable answer is parsed into positions,
 * priorities and intervals, which UpdataADPosition joins before the first fetches start. A failed
 * request or an unusable answer is retried after a pause, as long as tries remain.
 */
#include "publisher/ad/QuelbySDKAD.h"

#include <algorithm>
#include <exception>

#include "platform/core/Time.h"
#include "platform/format/Format.h"
#include "publisher/ad/QuelbyADBannerLogic.h"
#include "publisher/ad/QuelbyADInterstitialLogic.h"
#include "publisher/ad/QuelbyADRewardLogic.h"
#include "publisher/sdk/QYSDK.h"
#include "publisher/utils/QYUtil.h"

namespace {

// A missing or unreadable time becomes 0: as a start it means already begun, as an end long over.
std::int64_t Seconds(const QYJsonNode& node) {
    auto text = node.Value();
    if (!text) return 0;
    return engine::Parse::Int64(*text).value_or(0);
}

}  // namespace

void QuelbySDKAD::Init() {
    State = QYSDKInitEnum::None;
    bannerLogic = QuelbyMoveBehaviourSingleton<QuelbyADBannerLogic>::Instance();
    rewardLogic = QuelbyMoveBehaviourSingleton<QuelbyADRewardLogic>::Instance();
    interstitialLogic = QuelbyMoveBehaviourSingleton<QuelbyADInterstitialLogic>::Instance();
    if (bannerLogic) bannerLogic->transform()->SetParent(transform(), true);
    if (rewardLogic) rewardLogic->transform()->SetParent(transform(), true);
    if (interstitialLogic) interstitialLogic->transform()->SetParent(transform(), true);
}

void QuelbySDKAD::InitData() {
    // InitOnces lets the first call through only, so the listener is registered once; retries go
    // through RequestConfig directly.
    if (!InitOnces) return;
    RequestConfig();
    QYSDK::Instance()->SetAdListener(QYCallback(this, &QuelbySDKAD::OnAdCallBack));
    InitOnces = false;
}

void QuelbySDKAD::RequestConfig() {
    QYSDK::Instance()->initAd("1", QYCallback(this, &QuelbySDKAD::OnLoadAdSuccess),
                              QYCallback(this, &QuelbySDKAD::OnLoadAdFail));
}

void QuelbySDKAD::OnLoadAdSuccess(const std::string& message) {
    // An answer that arrives but cannot be used takes the same retry path as a failed request.
    if (LoadAdSuccessParse(message))
        LoadAdSuccess();
    else
        LoadAdFail();
}

void QuelbySDKAD::OnLoadAdFail(const std::string& /*message*/) { LoadAdFail(); }

void QuelbySDKAD::LoadAdSuccess() {
    State = QYSDKInitEnum::Sucess;
    // Must precede the fetches: they do nothing until sorting has marked the logics as having
    // positions.
    UpdataADPosition();
    if (bannerLogic) bannerLogic->FetchAd();
    if (rewardLogic) rewardLogic->FetchAd();
    if (interstitialLogic) interstitialLogic->FetchAd();
}

void QuelbySDKAD::LoadAdFail() {
    State = QYSDKInitEnum::Fail;
    --AdLoadAgainTimes;
    // The counter is the number of retries: from 3 it falls to 2, 1 and 0 with a retry each time,
    // and at -1 the loading gives up.
    if (AdLoadAgainTimes >= 0) StartCoroutine(WaitToLogin());
}

engine::Routine QuelbySDKAD::WaitToLogin() {
    co_await engine::WaitForSeconds(WaitToLoginTime);
    // The state may have become successful during the pause, and then no further request is sent.
    if (State != QYSDKInitEnum::Sucess) RequestConfig();
}

// [SECTION] Parsing

bool QuelbySDKAD::LoadAdSuccessParse(const std::string& message) {
    auto node = QYUtil::Parse(message);
    if (!node) return false;
    // Compared as an optional, so an absent message fails like a wrong one.
    if ((*node)["message"].Value() != std::optional<std::string>("success")) return false;
    const QYJsonNode data = (*node)["data"];
    if (!data.IsArray() || data.Count() == 0) return false;
    const std::int64_t now = QYUtil::NowTimestampSecond();
    for (const QYJsonNode& entry : data.Elements()) {
        const std::int64_t start = Seconds(entry["start_time"]);
        const std::int64_t end = Seconds(entry["end_time"]);
        // Both ends of the period are inclusive. The result is ignored on purpose of the flow: an
        // entry that cannot be parsed adds no positions but does not fail the load.
        if (start <= now && now <= end) ParseADPosition(entry, start, end);
    }
    const QYJsonNode priorities = (*node)["priority_configs"];
    // The section may be absent, but a value of another type rejects the whole answer.
    if (!priorities.IsNull() && !priorities.IsArray()) return false;
    for (const QYJsonNode& entry : priorities.Elements()) ParseADPriority(entry);
    const QYJsonNode intervals = (*node)["interval_configs"];
    if (!intervals.IsNull() && !intervals.IsArray()) return false;
    ParseADInterval(intervals);
    return true;
}

bool QuelbySDKAD::ParseADPosition(const QYJsonNode& entry, std::int64_t start, std::int64_t end) {
    // The field is a string holding a JSON object, whose keys are the position ids.
    auto positions = QYUtil::JSONParse(entry["ad_position"].Value());
    if (!positions) return false;
    // One time for the whole entry, from which its positions measure their first interval.
    const float preTime = engine::Time::realtimeSinceStartup();
    for (auto& [id, value] : positions->Children()) {
        auto position = std::make_shared<QuelbyADPosition>(start, end, preTime);
        position->AsJson(value);
        // One bad position is skipped without losing its neighbours.
        if (!position->IsValid()) continue;
        position->SetAdAdPositionId(id);
        QuelbyADPositions.push_back(std::move(position));
    }
    return true;
}

void QuelbySDKAD::ParseADPriority(const QYJsonNode& entry) {
    const int kind = entry["ad_type"].AsInt().value_or(0);
    auto& inner = QuelbyADPriority[kind];
    const QYJsonNode list = entry["priority"];
    // The keyword struct is needed: inside this class the map member of the same name hides the
    // type.
    struct QuelbyADPriority record;
    for (const QYJsonNode& element : list.Elements()) {
        record.AsJson(element);
        auto it = inner.find(record.SubType);
        if (it == inner.end())
            inner[record.SubType] = record.Sort;
        else if (record.Sort < it->second)
            it->second = record.Sort;
    }
}

void QuelbySDKAD::ParseADInterval(const QYJsonNode& array) {
    // One record serves the whole array, so an entry with an unreadable interval takes the value
    // of the entry before it, or 0 at the start.
    struct QuelbyADInterval record;
    for (const QYJsonNode& element : array.Elements()) {
        record.AsJson(element);
        if (!record.Adposition) continue;
        auto it = QuelbyADInterval.find(*record.Adposition);
        if (it == QuelbyADInterval.end())
            QuelbyADInterval[*record.Adposition] = record.Interval;
        else if (record.Interval > it->second)
            it->second = record.Interval;
    }
}

void QuelbySDKAD::UpdataADPosition() {
    for (const auto& position : QuelbyADPositions) {
        auto iv = QuelbyADInterval.find(position->AdPositionId());
        const int interval = iv == QuelbyADInterval.end() ? kDefaultInterval : iv->second;
        int sort = kDefaultSort;
        // Priorities are looked up by kind and then by sub type; if either is missing, the default
        // sort stays.
        if (auto kind = QuelbyADPriority.find(static_cast<int>(position->Kind())); kind != QuelbyADPriority.end()) {
            if (auto s = kind->second.find(position->SubType()); s != kind->second.end()) sort = s->second;
        }
        // Set before the logics sort, because the order of the walk comes from this value.
        position->SetPriorityAndInterval(static_cast<float>(interval), sort);
        switch (position->Kind()) {
            case QYADPositionEnum::interstitial:
                if (interstitialLogic) interstitialLogic->AddADPosition(position);
                break;
            case QYADPositionEnum::banner:
                if (bannerLogic) bannerLogic->AddADPosition(position);
                break;
            case QYADPositionEnum::reward:
                if (rewardLogic) rewardLogic->AddADPosition(position);
                break;
            // A native position passes the validity check, yet no logic takes it.
            default:
                break;
        }
    }
    // Sorted only after all positions are handed out, which also opens each logic that received
    // some.
    if (rewardLogic) rewardLogic->SortADPositionPriority();
    if (bannerLogic) bannerLogic->SortADPositionPriority();
    if (interstitialLogic) interstitialLogic->SortADPositionPriority();
}

// [SECTION] Status messages

void QuelbySDKAD::OnAdCallBack(const std::string& msg) {
    if (msg.empty()) return;
    auto node = QYUtil::Parse(msg);
    if (!node) return;
    try {
        // The message's kind selects a single logic, and that logic then finds the position by id.
        // The try block also covers the handlers, so a standard exception thrown by one of them
        // ends here.
        switch (QYUtil::GetQYADPositionEnum((*node)["ad_type"].Value())) {
            case QYADPositionEnum::reward:
                if (rewardLogic) rewardLogic->OnAdCallBack(*node);
                break;
            case QYADPositionEnum::banner:
                if (bannerLogic) bannerLogic->OnAdCallBack(*node);
                break;
            case QYADPositionEnum::interstitial:
                if (interstitialLogic) interstitialLogic->OnAdCallBack(*node);
                break;
            default:
                break;
        }
    } catch (const std::exception&) {
        // A kind the plug-in does not know: the message has no effect.
    }
}
