/*
 * Formats durations as zero-padded clock texts from their separate components; the three
 * fixed-field forms first replace spans that aren't positive with zeros, the other two format
 * whatever they get.
 */
#include "framework/utilities/TimeSpanExtension.h"

#include "platform/format/Format.h"

namespace TimeSpanExtension {

namespace {
bool IsPositive(engine::TimeSpan t) { return t.TotalSeconds() > 0.0; }
}  // namespace

std::string ToHHMMSS(engine::TimeSpan timeSpan) {
    // Whole days are dropped: 26:03:04 gives "02:03:04".
    if (!IsPositive(timeSpan)) return "00:00:00";
    return engine::Format("{0:D2}:{1:D2}:{2:D2}", timeSpan.Hours(), timeSpan.Minutes(), timeSpan.Seconds());
}

std::string ToHHMM(engine::TimeSpan timeSpan) {
    if (!IsPositive(timeSpan)) return "00:00";
    return engine::Format("{0:D2}:{1:D2}", timeSpan.Hours(), timeSpan.Minutes());
}

std::string ToMMSS(engine::TimeSpan timeSpan) {
    if (!IsPositive(timeSpan)) return "00:00";
    return engine::Format("{0:D2}:{1:D2}", timeSpan.Minutes(), timeSpan.Seconds());
}

std::string ToTimerString(engine::TimeSpan timeSpan) {
    // Hours fold into minutes but days don't, so a span of exactly one day gives "00:00".
    return engine::Format("{0:D2}:{1:D2}", timeSpan.Hours() * 60 + timeSpan.Minutes(), timeSpan.Seconds());
}

std::string ToShortTimeString(engine::TimeSpan timeSpan) {
    // Hours are unpadded: five minutes gives "0:05:00".
    return engine::Format("{0}:{1:D2}:{2:D2}", timeSpan.Days() * 24 + timeSpan.Hours(), timeSpan.Minutes(),
                          timeSpan.Seconds());
}

}  // namespace TimeSpanExtension
