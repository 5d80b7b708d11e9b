#pragma once
#include <string>

#include "platform/time/TimeSpan.h"

// Clock texts of durations. Components are the span's hours (0-23),
// minutes and seconds; only ToShortTimeString keeps whole days.
namespace TimeSpanExtension {

// "HH:MM:SS", or "00:00:00" unless the span is positive.
std::string ToHHMMSS(engine::TimeSpan timeSpan);
// "HH:MM", or "00:00" unless the span is positive.
std::string ToHHMM(engine::TimeSpan timeSpan);
// "MM:SS" (hours dropped), or "00:00" unless the span is positive.
std::string ToMMSS(engine::TimeSpan timeSpan);
// Minutes including the hours, then seconds: 1:02:03 gives "62:03". A
// negative span gives negative fields.
std::string ToTimerString(engine::TimeSpan timeSpan);
// Hours including the days, then minutes and seconds: "26:03:04".
std::string ToShortTimeString(engine::TimeSpan timeSpan);

}  // namespace TimeSpanExtension
