/*
 * Checks the messages of the Assert functions and the stack trace carried by AssertionException. A
 * table pairs each failing call with its expected text. The trace test fails from a function
 * placed in its own linker section, so that the address range of that function is known and the
 * first visible frame can be matched against it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/Assertions/Assert.h"
#include "platform/core/Object.h"

extern "C" {
// ELF linkers such as GNU ld define these two bounds for a section whose name is a valid C
// identifier. Only their addresses are used, and renaming the section means renaming both symbols.
extern const char __start_assert_test_caller[];
extern const char __stop_assert_test_caller[];
}

namespace AssertFixture {
// Has a ToString, which the message uses for the value; Plain below lacks one and appears by its
// type name.
struct Named {
    std::string ToString() const { return "named thing"; }
};
struct Plain {};
}  // namespace AssertFixture

namespace {

using Modules::Trellis::Assertions::Assert;
using Modules::Trellis::Assertions::AssertionException;
using Modules::Trellis::Assertions::StackFrames;
namespace ExceptionExtensions = Modules::Trellis::Assertions::ExceptionExtensions;

// A caller with a known address range, to find it in a trace.
__attribute__((noinline, section("assert_test_caller"))) void FailFromKnownCaller() { Assert::IsTrue(false); }

// A return address points behind the call. Stepping back one byte lands inside the call
// instruction, which keeps a call at the very end of the section within the half-open range.
bool InKnownCaller(const void* returnAddress) {
    const char* pc = static_cast<const char*>(returnAddress) - 1;
    return pc >= __start_assert_test_caller && pc < __stop_assert_test_caller;
}

// Returns a marker for a check that passes, because an empty string is a valid message of a
// failing one. Exceptions of other types go through and fail the test.
std::string MessageOf(const std::function<void()>& check) {
    try {
        check();
    } catch (const AssertionException& e) {
        return e.what();
    }
    return "<passed>";
}

TEST(AssertTest, FailingChecksCarryTheirTexts) {
    auto present = std::make_shared<AssertFixture::Named>();
    std::optional<int> number = 5;
    const AssertFixture::Plain plain;
    const AssertFixture::Plain* plainPtr = &plain;
    std::shared_ptr<int> none;
    struct Row {
        const char* label;
        std::function<void()> check;
        const char* message;
    };
    // In AreEquals the first argument is the actual value and the second the expected one, so (2,
    // 3) reports 3 as expected. A message given by the caller replaces the whole default text,
    // even when it is empty.
    const std::vector<Row> rows = {
        {"IsTrue", [] { Assert::IsTrue(false); }, "Assertion exception.\nExpected: 'true'\nBut was: 'false'"},
        {"IsTrue empty message", [] { Assert::IsTrue(false, ""); }, ""},
        {"IsTrue message", [] { Assert::IsTrue(false, "custom"); }, "custom"},
        {"IsNull ToString", [&] { Assert::IsNull(present); },
         "Assertion exception.\nExpected: 'null'\nBut was: 'named thing'"},
        {"IsNull number", [&] { Assert::IsNull(number); }, "Assertion exception.\nExpected: 'null'\nBut was: '5'"},
        {"IsNull type name", [&] { Assert::IsNull(plainPtr); },
         "Assertion exception.\nExpected: 'null'\nBut was: 'AssertFixture.Plain'"},
        {"IsNotNull", [&] { Assert::IsNotNull(none); }, "Assertion exception.\nExpected: 'not null'\nBut was: 'null'"},
        {"IsNotNull nullptr", [] { Assert::IsNotNull(nullptr, "given"); }, "given"},
        {"AreEquals", [] { Assert::AreEquals(2, 3); }, "Assertion exception.\nExpected: '3'\nBut was: '2'"},
        {"Throw", [] { Assert::Throw(); }, "Assertion exception was thrown explicitly."},
        {"Throw message", [] { Assert::Throw("stop"); }, "stop"},
        {"passing checks",
         [&] {
             Assert::IsTrue(true);
             Assert::IsNull(none);
             Assert::IsNull(nullptr);
             Assert::IsNotNull(present);
             Assert::AreEquals(3, 3, "unused");
         },
         "<passed>"},
    };
    // The label names the row when a comparison fails, since the loop shares one source line.
    for (const auto& row : rows) EXPECT_EQ(MessageOf(row.check), row.message) << row.label;
}

TEST(AssertTest, TheTraceStartsAtTheCallerAndIsRenderedOnce) {
    try {
        FailFromKnownCaller();
        FAIL();
    } catch (const AssertionException& e) {
        const auto& raw = e.Frames().Frames();
        ASSERT_FALSE(raw.empty());
        EXPECT_TRUE(StackFrames::IsHidden(raw.front()));  // the capture itself
        const auto kept = e.Frames().WithoutHidden();
        ASSERT_FALSE(kept.empty());
        // With the hidden frames gone, the trace must begin at the code that called Assert and not
        // inside the assertion machinery.
        EXPECT_TRUE(InKnownCaller(kept.front()));
        EXPECT_LT(kept.size(), raw.size());

        const std::string& trace = e.StackTrace();
        // The same address on the second call means the text is built once and stored.
        EXPECT_EQ(&trace, &e.StackTrace());
        // Each kept frame is rendered as one line that ends in a newline.
        EXPECT_EQ(std::count(trace.begin(), trace.end(), '\n'), static_cast<long>(kept.size()));
        EXPECT_EQ(trace, ExceptionExtensions::GetStackTraceWithoutHiddenMethods(e));
        AssertionException copy = e;
        // A copy shares the rendered text with the original and does not build its own.
        EXPECT_EQ(&copy.StackTrace(), &trace);
    }
    // An exception that is no AssertionException carries no frames, so the result is empty text
    // and not an error.
    EXPECT_EQ(ExceptionExtensions::GetStackTraceWithoutHiddenMethods(std::runtime_error("plain")), "");
}

}  // namespace
