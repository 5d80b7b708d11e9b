/*
 * Holds the failing paths of the inlined checks: each picks the caller's message or a default text
 * and throws it as an AssertionException.
 */
#include "host/Assertions/Assert.h"

namespace Modules::Trellis::Assertions {

void Assert::Throw(Message message) {
    throw AssertionException(message.value_or("Assertion exception was thrown explicitly."));
}

void Assert::FailIsTrue(const Message& message) {
    throw AssertionException(message.value_or("Assertion exception.\nExpected: 'true'\nBut was: 'false'"));
}

// `text` describes the object found; the inlined check renders it only once it has failed.
void Assert::FailIsNull(const std::string& text, const Message& message) {
    throw AssertionException(message.value_or("Assertion exception.\nExpected: 'null'\nBut was: '" + text + "'"));
}

void Assert::FailIsNotNull(const Message& message) {
    throw AssertionException(message.value_or("Assertion exception.\nExpected: 'not null'\nBut was: 'null'"));
}

// Takes the actual value first but prints the expected one first: AreEquals(3, 5) reports Expected
// '5', But was '3'.
void Assert::FailAreEquals(std::int32_t actual, std::int32_t expected, const Message& message) {
    throw AssertionException(message.value_or("Assertion exception.\nExpected: '" + std::to_string(expected) +
                                              "'\nBut was: '" + std::to_string(actual) + "'"));
}

}  // namespace Modules::Trellis::Assertions
