#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Delegate.h"
#include "platform/core/Event.h"

// A stepped countdown advanced by its owner with Update (one run, then idle
// or, looping, the next run) or LoopUpdate (endless repetition). It offers
// its progress, named timed events inside a run, an update callback, a
// finished event and a one-shot finish callback given to Start.
//
// Actions and callbacks may add, remove or reset events, or stop the timer,
// while it walks its events: the walk goes over the events as they were when
// it began, skips those removed since, and tests each one as it comes.
class Timer {
public:
    using UpdateCallback = engine::Action<Timer*, float>;

    class TimerEvent {
    public:
        TimerEvent(float time, engine::Action<Timer*> action) : time(time), action(std::move(action)) {}
        bool isTriggered = false;
        float time = 0.0f;
        engine::Action<Timer*> action;
    };

    Timer(float maxTime, bool isLoop) : maxTime(maxTime), isLoop(isLoop) {}
    virtual ~Timer() = default;

    // Null, with an error, for a negative time.
    static std::unique_ptr<Timer> Create(float maxTime, bool isLoop);

    engine::Event<Timer*> OnFinished;
    UpdateCallback OnUpdate;

    float MaxTime() const { return maxTime; }
    // Negative values are ignored.
    void SetMaxTime(float value) {
        if (value >= 0.0f) maxTime = value;
    }
    bool IsLoop() const { return isLoop; }
    void SetIsLoop(bool value) { isLoop = value; }
    float CurrentTime() const { return currentTimer; }
    bool IsStarted() const { return isStarted; }
    bool IsPaused() const { return isPaused; }
    bool IsFinished() const { return isFinished; }
    int LoopCount() const { return loopCount; }

    // Elapsed over maximum time, clamped to 0..1; 0 without a positive time.
    virtual float CurrentT() const;
    // The same within the current loop of LoopUpdate.
    virtual float LoopCurrentT() const;
    // Ignored while started (the callback is kept).
    virtual void Start(engine::Action<Timer*> onFinishedCallback = nullptr);
    virtual void Pause();
    virtual void Resume();
    // Back to idle without any event or callback.
    virtual void Stop();
    virtual void LoopUpdate(float deltaTime);
    virtual void Update(float deltaTime);

    // Only with a new non-empty name, 0 <= time <= MaxTime and an action.
    void AddEvent(std::string_view eventName, float time, engine::Action<Timer*> action);
    // Any time from 0, even beyond MaxTime.
    void SetEventTime(std::string_view eventName, float newTime);
    void SetEventAction(std::string_view eventName, engine::Action<Timer*> action);
    void RemoveEvent(std::string_view eventName);
    void RefreshEvents();
    // Null when there is no event of that name.
    const TimerEvent* GetEvent(std::string_view eventName) const;

protected:
    float maxTime = 0.0f;
    float currentTimer = 0.0f;
    bool isStarted = false;
    bool isPaused = false;
    bool isFinished = true;
    bool isLoop = false;
    int loopCount = 0;
    engine::Action<Timer*> onFinishedCallback;

private:
    struct Entry {
        std::string name;
        std::shared_ptr<TimerEvent> event;
    };

    Entry* Find(std::string_view eventName);
    const Entry* Find(std::string_view eventName) const;
    bool IsStillListed(const TimerEvent* event) const;
    std::vector<std::shared_ptr<TimerEvent>> Snapshot() const;
    void FinishRun();
    void Fire(const TimerEvent& event);

    // Kept in insertion order.
    std::vector<Entry> timerEvents;
};
