/*
 * Runs a timer that the owner drives by passing in elapsed time, and fires named events along the
 * way. Update makes a single run that ends in FinishRun, which starts the next one if isLoop is
 * set; LoopUpdate instead lets currentTimer grow and counts the lengths passed. Both walk a
 * Snapshot of the events and use isTriggered to fire each once until RefreshEvents clears the
 * marks.
 */
#include "progression/Timer.h"

#include <algorithm>
#include <cmath>

#include "framework/CustomDebug.h"
#include "platform/math/Mathf.h"

std::unique_ptr<Timer> Timer::Create(float maxTime, bool isLoop) {
    // A negative length gives null, which the caller has to handle; zero is accepted.
    if (maxTime < 0.0f) {
        CustomDebug::LogError("Create Timer ERROR : maxTime < 0!!!");
        return nullptr;
    }
    return std::make_unique<Timer>(maxTime, isLoop);
}

float Timer::CurrentT() const {
    if (maxTime <= 0.0f) return 0.0f;
    return engine::Mathf::Clamp01(currentTimer / maxTime);
}

float Timer::LoopCurrentT() const {
    if (maxTime <= 0.0f) return 0.0f;
    // Wraps the time where CurrentT stops at 1: with a length of 2 and a time of 5, this gives
    // 0.5.
    return engine::Mathf::Clamp01(engine::Mathf::Repeat(currentTimer, maxTime) / maxTime);
}

void Timer::Start(engine::Action<Timer*> callback) {
    // A paused run still counts as started, so the call is ignored then too, and its callback is
    // dropped.
    if (isStarted) return;
    isFinished = false;
    isStarted = true;
    isPaused = false;
    currentTimer = 0.0f;
    RefreshEvents();
    onFinishedCallback = std::move(callback);
}

void Timer::Pause() {
    if (isStarted && !isFinished) isPaused = true;
}

void Timer::Resume() {
    if (isStarted && !isFinished) isPaused = false;
}

void Timer::Stop() {
    if (!isStarted || isFinished) return;
    isStarted = false;
    isPaused = false;
    isFinished = true;
    currentTimer = 0.0f;
}

void Timer::Update(float deltaTime) {
    if (!isStarted || isPaused || isFinished) return;
    // Tested before time is added, so a run ends one update after passing its length, and events
    // at the very end still fire. With a length of 1 and steps of 0.6, the time reaches 1.2 and
    // the third call finishes.
    if (currentTimer > maxTime) {
        FinishRun();
        return;
    }
    currentTimer += deltaTime;
    if (OnUpdate) OnUpdate(this, deltaTime);
    for (const auto& event : Snapshot()) {
        // An action may add or remove events. The snapshot keeps removed ones alive during the
        // walk, this test skips them, and added ones wait for the next update.
        if (!IsStillListed(event.get()) || event->isTriggered || event->time > currentTimer) continue;
        event->isTriggered = true;
        Fire(*event);
    }
}

void Timer::FinishRun() {
    isFinished = true;
    isStarted = false;
    OnFinished.Invoke(this);
    // Forgotten before the call, so the callback may start a new run with a
    // callback of its own.
    engine::Action<Timer*> callback = std::exchange(onFinishedCallback, nullptr);
    if (callback) callback(this);
    // Does nothing if the callback has already started a run. The callback itself is not carried
    // over into the loops.
    if (isLoop) Start(nullptr);
}

void Timer::LoopUpdate(float deltaTime) {
    if (!isStarted || isPaused || isFinished) return;
    if (OnUpdate) OnUpdate(this, deltaTime);
    const int previous = loopCount;
    currentTimer += deltaTime;
    if (maxTime <= 0.0f) return;  // no loop length: nothing to count

    if (currentTimer <= maxTime * static_cast<float>(previous + 1)) {
        for (const auto& event : Snapshot()) {
            if (!IsStillListed(event.get()) || event->isTriggered) continue;
            // Event times count from the start of a loop: with a length of 2 and three loops done,
            // an event at 0.5 is due at 6.5.
            if (event->time + maxTime * static_cast<float>(loopCount) > currentTimer) continue;
            event->isTriggered = true;
            Fire(*event);
        }
        return;
    }
    // Halves round to even, as the loop count always has.
    loopCount = static_cast<int>(std::nearbyint(static_cast<double>(currentTimer) / maxTime));
    // A long step can pass several loops: from 0 to 3.2 with a length of 2, the ratio 1.6 rounds
    // to 2 and OnFinished runs twice.
    for (int loop = previous; loop < loopCount; ++loop) {
        for (const auto& event : Snapshot()) {
            if (IsStillListed(event.get()) && !event->isTriggered) Fire(*event);
        }
        OnFinished.Invoke(this);
    }
    RefreshEvents();
}

void Timer::AddEvent(std::string_view eventName, float time, engine::Action<Timer*> action) {
    // A name already in use is refused, not replaced; remove the old event first.
    if (eventName.empty() || Find(eventName) || time < 0.0f || time > maxTime || !action) return;
    timerEvents.push_back({std::string(eventName), std::make_shared<TimerEvent>(time, std::move(action))});
}

void Timer::SetEventTime(std::string_view eventName, float newTime) {
    if (newTime < 0.0f) return;
    if (Entry* entry = Find(eventName)) entry->event->time = newTime;
}

void Timer::SetEventAction(std::string_view eventName, engine::Action<Timer*> action) {
    if (!action) return;
    if (Entry* entry = Find(eventName)) entry->event->action = std::move(action);
}

void Timer::RemoveEvent(std::string_view eventName) {
    if (eventName.empty()) return;
    std::erase_if(timerEvents, [&](const Entry& e) { return e.name == eventName; });
}

void Timer::RefreshEvents() {
    for (auto& entry : timerEvents) entry.event->isTriggered = false;
}

// The event stays owned by the timer, so the pointer must not be kept past RemoveEvent.
const Timer::TimerEvent* Timer::GetEvent(std::string_view eventName) const {
    const Entry* entry = Find(eventName);
    return entry ? entry->event.get() : nullptr;
}

Timer::Entry* Timer::Find(std::string_view eventName) {
    for (auto& entry : timerEvents) {
        if (entry.name == eventName) return &entry;
    }
    return nullptr;
}

const Timer::Entry* Timer::Find(std::string_view eventName) const { return const_cast<Timer*>(this)->Find(eventName); }

bool Timer::IsStillListed(const TimerEvent* event) const {
    return std::any_of(timerEvents.begin(), timerEvents.end(), [&](const Entry& e) { return e.event.get() == event; });
}

void Timer::Fire(const TimerEvent& event) {
    // A copy: the action may replace itself while it runs.
    engine::Action<Timer*> action = event.action;
    action(this);
}

std::vector<std::shared_ptr<Timer::TimerEvent>> Timer::Snapshot() const {
    std::vector<std::shared_ptr<TimerEvent>> events;
    events.reserve(timerEvents.size());
    for (const auto& entry : timerEvents) events.push_back(entry.event);
    return events;
}
