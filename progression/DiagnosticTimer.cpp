/*
 * Adds up time over start and stop pairs, ignoring a repeated Start or a Stop without one.
 */
#include "progression/DiagnosticTimer.h"

void DiagnosticTimer::Start() {
    if (isStarted) return;
    isStarted = true;
    startedAt = Clock::now();
}

void DiagnosticTimer::Stop() {
    if (!isStarted) return;
    isStarted = false;
    // The stretch is added before the event, so listeners already read the final total.
    elapsed += Clock::now() - startedAt;
    OnFinish.Invoke(this);
}

engine::TimeSpan DiagnosticTimer::Elapsed() const {
    Clock::duration total = elapsed;
    if (isStarted) total += Clock::now() - startedAt;
    // TimeSpan ticks are 100 ns.
    return engine::TimeSpan(std::chrono::duration_cast<std::chrono::nanoseconds>(total).count() / 100);
}
