/*
 * Runs the shared advert cycle that the banner, reward and interstitial logics fill in with their
 * own SDK calls. Init must come first, as it creates the status record; then positions are added
 * and sorted, and sorting sets HaveADPos, without which fetches, shows and messages are ignored.
 * FetchAd starts a walk that ends in the FethchAd override, and the SDK's answer returns through
 * OnAdCallBack to the handlers. A failed fetch moves on to the next position, a finished show
 * restarts from the first, and Update runs the countdown.
 */
#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Routine.h"
#include "platform/core/Time.h"
#include "publisher/ad/QuelbyADPosition.h"
#include "publisher/ad/QuelbyADState.h"
#include "publisher/plugin/QuelbyMoveBehaviourSingleton.h"

// The fetch-and-show engine of one advert kind: walks its positions in
// priority order fetching one advert at a time, fails a fetch that gets no
// answer in time, turns the SDK's status messages into state changes and
// reports the end of a show through OnAdFinshResult (complete, position id).
template <class T>
class QuelbyADLogic : public QuelbyMoveBehaviourSingleton<T> {
public:
    using PositionRef = std::shared_ptr<QuelbyADPosition>;

    // Leaves the positions in place but clears HaveADPos, so nothing is fetched until
    // SortADPositionPriority has run again.
    void Init() override {
        ADState = QYADStateEnum::adNone;
        TimeOutState = QYADStateEnum::adNone;
        CurrentAdIndex = 0;
        CurrentofTimeOut = 0;
        ADReady = TimeOut = IsFetching = HaveADPos = ADShow = false;
        CurrentTime = engine::Time::realtimeSinceStartup();
        WaitTime = FetchAgainTime();
        // Kept when it exists, because positions hold the same record as their Status.
        if (!adState) adState = std::make_shared<QuelbyADState>();
    }

    virtual float FetchTimeOut() const { return 20; }
    // Loaded into the countdown by ShowAd(); its running out triggers nothing.
    virtual float ShowTimeOut() const { return 10; }
    virtual float FetchAgainTime() const { return 20; }

    virtual bool IsADReady() { return ADReady; }

    virtual void AddADPosition(PositionRef position) {
        // The map keeps the first position for an id, while the list takes each one. The pointer
        // is copied here before the move below empties it.
        if (!QuelybAD.contains(position->AdPositionId())) QuelybAD[position->AdPositionId()] = position;
        QuelbyADPositions.push_back(std::move(position));
    }

    // An exchange sort by ascending Sort (not stable: 2 A, 2 B, 1 C gives
    // C, B, A).
    virtual void SortADPositionPriority() {
        auto& p = QuelbyADPositions;
        for (std::size_t i = 0; i < p.size(); ++i) {
            for (std::size_t j = i + 1; j < p.size(); ++j) {
                if (p[j]->Sort() < p[i]->Sort()) std::swap(p[i], p[j]);
            }
        }
        for (const auto& pos : p) {
            if (!QuelybAD.contains(pos->AdPositionId())) QuelybAD[pos->AdPositionId()] = pos;
        }
        // The only place that opens the logic for fetching; an empty list leaves it closed.
        if (!p.empty()) HaveADPos = true;
    }

    virtual void isShowAd(bool isShow) {
        if (PositionRef cur = Current()) isShowAd(isShow, cur);
    }
    virtual void isShowAd(bool /*isShow*/, const PositionRef& /*position*/) {}
    virtual void SetAdEnable(bool /*value*/) {}

    virtual void FetchAd() {
        // IsFetching stays true through the walk's pauses too, so calls made meanwhile add no
        // second walk.
        if (HaveADPos && !IsFetching) this->StartCoroutine(WaitToFethchAd());
    }
    virtual void FethchAd(const PositionRef& /*position*/) {}

    virtual bool ShowAd() {
        PositionRef cur = Current();
        // Both the logic and its current position must stand at adFetchSuccess; a refusal changes
        // nothing, so the caller may simply try again later.
        if (!HaveADPos || !cur || ADState != QYADStateEnum::adFetchSuccess ||
            cur->State != QYADStateEnum::adFetchSuccess) {
            return false;
        }
        ADReady = false;
        ADShow = true;
        // One video's completion must never pay the next.
        adState->IsComplete = false;
        // Armed before the SDK call, so that an answer arriving during that call is not undone by
        // it.
        ResetTimeOut(true, QYADStateEnum::adShow);
        ShowAd(cur);
        return true;
    }
    virtual void ShowAd(const PositionRef& /*position*/) {}

    virtual void OnAdCallBack(const QYJsonNode& json) {
        if (!HaveADPos) return;
        // Keys the message lacks keep their earlier values, the position id included.
        adState->AsJson(json);
        if (!adState->AdPositionId) return;
        auto it = QuelybAD.find(*adState->AdPositionId);
        if (it == QuelybAD.end()) return;
        // The position takes over the state even when it is not the current one, so a later walk
        // can find it already fetched.
        it->second->AdStateUpdata(adState);
        PositionRef cur = Current();
        // Handlers run only if the current position now has the reported state. For example, a
        // close for another position, while the current one stands at adFetchSuccess, stops here.
        if (!cur || cur->State != adState->State) return;
        switch (adState->State) {
            case QYADStateEnum::adFetchSuccess:
                AdFetchSuccess(cur->Interval());
                break;
            case QYADStateEnum::adFetchFail:
                AdFetchFail();
                break;
            case QYADStateEnum::adShowSuccess:
                AdShowSuccess(adState->AdViewConfigWidth, adState->AdViewConfigHeight);
                break;
            case QYADStateEnum::adShowFail:
                AdShowFail();
                break;
            case QYADStateEnum::adClose:
                AdClose();
                break;
            case QYADStateEnum::adClick:
                AdClick();
                break;
            case QYADStateEnum::adShowCmplete:
                AdShowCmplete();
                break;
            // Other states, such as adError, are recorded on the position but move nothing in the
            // logic.
            default:
                break;
        }
    }

    virtual void AdFetchSuccess(float timeValue) {
        // WaitTime and CurrentTime belong together: the interstitial's readiness is measured from
        // this moment, and the banner's refresh waits this long.
        WaitTime = timeValue;
        CurrentTime = engine::Time::realtimeSinceStartup();
        ADState = QYADStateEnum::adFetchSuccess;
        ADReady = true;
        ResetTimeOut(false, QYADStateEnum::adNone);
    }
    // Reached both from an SDK message and from the countdown when no answer came.
    virtual void AdFetchFail() {
        ADState = QYADStateEnum::adFetchFail;
        // Disarmed before the next fetch is started, since that fetch arms the countdown for
        // itself.
        ResetTimeOut(false, QYADStateEnum::adNone);
        FethchNextAd();
    }
    virtual void FethchNextAd() {
        ++CurrentAdIndex;
        // Wraps to the first position: with three positions, index 2 is followed by 0.
        if (CurrentAdIndex >= static_cast<int>(QuelbyADPositions.size())) CurrentAdIndex = 0;
        FetchAd();
    }
    virtual void FethchAgainAd() {
        // Index 0 is the position with the lowest Sort, so each finished show gives the highest
        // priority another chance.
        CurrentAdIndex = 0;
        FetchAd();
    }
    virtual void AdShowSuccess(int /*width*/, int /*height*/) { ADState = QYADStateEnum::adShowSuccess; }
    // The finish already restarts the walk from the first position: a
    // second walk would put two fetches out at once.
    virtual void AdShowFail() {
        ADState = QYADStateEnum::adShowFail;
        ADShow = false;
        ResetTimeOut(false, QYADStateEnum::adNone);
        if (PositionRef cur = Current()) AdFinsh(cur);
    }
    virtual void AdClick() {}
    virtual void AdClose() {
        if (PositionRef cur = Current()) AdFinsh(cur);
    }
    virtual void AdShowCmplete() {}
    virtual void AdFinsh(const PositionRef& position) {
        ResetTimeOut(false, QYADStateEnum::adNone);
        ADShow = false;
        // Set before the callback runs, so a ShowAd() made from inside it is refused until a new
        // advert is there.
        ADState = QYADStateEnum::adFinsh;
        // Reported before the new walk starts, while the shared record still holds this show's
        // completion flag.
        if (OnAdFinshResult) OnAdFinshResult(position->ADComplete(), position->AdPositionId());
        FethchAgainAd();
    }

    // The countdown never ends a show: only the SDK's close or failure does.
    virtual void UpdateADTimeOut() {
        if (!TimeOut) return;
        CurrentofTimeOut -= engine::Time::deltaTime();
        // With a limit of 20 s, the first update that brings the remainder to 0 or below fails the
        // fetch. Outside adFetch the value just goes on falling.
        if (CurrentofTimeOut <= 0 && ADState == QYADStateEnum::adFetch) AdFetchFail();
    }
    virtual void ResetFetchTime() {
        // Intervals then count from the start of the application, so a position is due once the
        // run has lasted its interval.
        for (const auto& p : QuelbyADPositions) p->PreTime = 0;
    }

    void ResetTimeOut(bool value, QYADStateEnum timeOutState) {
        TimeOut = value;
        TimeOutState = timeOutState;
        // Disarming leaves the old remainder; arming for a fetch or a show loads a fresh one.
        if (!value) return;
        if (timeOutState == QYADStateEnum::adFetch) CurrentofTimeOut = FetchTimeOut();
        if (timeOutState == QYADStateEnum::adShow) CurrentofTimeOut = ShowTimeOut();
    }
    void SetAdFinshResult(engine::Action<bool, const std::string&> action) { OnAdFinshResult = std::move(action); }

    void Update() override { UpdateADTimeOut(); }

    // Null when the index lies outside the list, as with no positions, so callers test the result.
    PositionRef Current() const {
        if (CurrentAdIndex < 0 || CurrentAdIndex >= static_cast<int>(QuelbyADPositions.size())) return nullptr;
        return QuelbyADPositions[static_cast<std::size_t>(CurrentAdIndex)];
    }

    std::shared_ptr<QuelbyADState> adState;  // the one status record
    QYADStateEnum ADState = QYADStateEnum::adNone;
    QYADStateEnum TimeOutState = QYADStateEnum::adNone;
    int CurrentAdIndex = 0;
    std::vector<PositionRef> QuelbyADPositions;
    // Finds the position a status message names; the list gives the order of the walk.
    std::map<std::string, PositionRef> QuelybAD;
    // Real time of the last successful fetch, or of Init before there was one.
    float CurrentTime = 0;
    float WaitTime = 0;
    bool ADReady = false;
    bool IsFetching = false;
    bool ADShow = false;
    bool TimeOut = false;
    float CurrentofTimeOut = 0;
    bool HaveADPos = false;
    engine::Action<bool, const std::string&> OnAdFinshResult;

protected:
    engine::Routine WaitToFethchAd() {
        IsFetching = true;
        // Starts at CurrentAdIndex, which the caller sets, and leaves it on the position that was
        // chosen. An empty list ends the walk at once.
        while (CurrentAdIndex < static_cast<int>(QuelbyADPositions.size())) {
            PositionRef pos = QuelbyADPositions[static_cast<std::size_t>(CurrentAdIndex)];
            // An advert already loaded is not fetched again; restoring ADState is enough for
            // ShowAd() to accept it.
            if (pos->State == QYADStateEnum::adFetchSuccess) {
                ADState = QYADStateEnum::adFetchSuccess;
                break;
            }
            // A true result uses up the first fetch or moves PreTime, so it must be followed by a
            // fetch.
            if (pos->WaitToFetch()) {
                // Countdown and state are set before the request, so an answer given during the
                // call finds them in place and is not overwritten.
                ResetTimeOut(true, QYADStateEnum::adFetch);
                ADState = QYADStateEnum::adFetch;
                FethchAd(pos);
                break;
            }
            ++CurrentAdIndex;
            if (CurrentAdIndex >= static_cast<int>(QuelbyADPositions.size())) {
                CurrentAdIndex = 0;
                // A full pass without a position that is due pauses before the next. With three
                // positions and a start at 0, the index goes 1, 2, then back to 0 and waits.
                // Without the pause the loop would spin and never yield.
                co_await engine::WaitForSeconds(FetchAgainTime());
            }
        }
        IsFetching = false;
    }
};
