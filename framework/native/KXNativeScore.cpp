/*
 * Gives a score's time as a date, counted in milliseconds from the Unix epoch, and its fields as
 * one line of text.
 */
#include "framework/native/KXNativeScore.h"

#include "platform/format/Format.h"

engine::DateTime KXNativeScore::Date() const { return UnixEpoch.AddMilliseconds(static_cast<double>(timestampMillis)); }

std::string KXNativeScore::ToString() const {
    return engine::Format(
        "[KXNativeScore] score = {0}, timestampMillis = {1}, displayScore = {2}, playerId = {3}, rank = {4}", score,
        timestampMillis, displayScore, playerId, rank);
}
