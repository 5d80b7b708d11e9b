#pragma once
#include <chrono>

#include "platform/core/Event.h"
#include "platform/time/TimeSpan.h"

// A stopwatch with a completion event. Its time is never reset: it adds up
// over every start and stop.
class DiagnosticTimer {
public:
    explicit DiagnosticTimer(int id) : id(id) {}

    engine::Event<DiagnosticTimer*> OnFinish;

    int ID() const { return id; }
    bool IsStarted() const { return isStarted; }
    void Start();
    // Raises OnFinish.
    void Stop();
    // The time measured so far, the running stretch included.
    engine::TimeSpan Elapsed() const;

private:
    using Clock = std::chrono::steady_clock;

    int id = 0;
    bool isStarted = false;
    Clock::duration elapsed{};
    Clock::time_point startedAt{};
};
