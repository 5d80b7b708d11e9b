/*
 * Logs through CustomDebug and reads the captured log back by level, checking the text and where
 * it landed. Values and formats are tried first, then the same calls with the debug-build flag
 * off, when nothing may be recorded. The fixture adds nothing to EngineTest, which supplies the
 * capture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/CustomDebug.h"
#include "platform/core/Exceptions.h"
#include "support/EngineTest.h"

using engine::LogType;

namespace {

class CustomDebugTest : public testsupport::EngineTest {};

TEST_F(CustomDebugTest, ValuesOfAnyPrintableTypeAreLoggedAsTheirText) {
    const int count = 3;
    CustomDebug::Log(42);
    CustomDebug::Log(2.5f);
    CustomDebug::Log(true);
    // A non-null pointer is logged as the value it points at, giving "3", not as an address.
    CustomDebug::Log(&count);
    CustomDebug::Log(static_cast<const int*>(nullptr));
    CustomDebug::LogWarning(-0.125);
    CustomDebug::LogError(7u);
    EXPECT_EQ(log->messages(LogType::Log), (std::vector<std::string>{"42", "2.5", "True", "3", "Null"}));
    EXPECT_EQ(log->messages(LogType::Warning), std::vector<std::string>{"-0.125"});
    EXPECT_EQ(log->messages(LogType::Error), std::vector<std::string>{"7"});
}

TEST_F(CustomDebugTest, FormatsGoToTheirLevelsThroughTheInvariantFormat) {
    CustomDebug::LogFormat("{0} has {1:D3} coins", "Bear", 7);
    CustomDebug::LogWarningFormat("{0:F2} {1}", 1234.5, false);
    // Doubled braces shrink to single ones even without arguments, so the text still goes through
    // the formatter.
    CustomDebug::LogErrorFormat("no arguments {{kept}}");
    EXPECT_EQ(log->messages(LogType::Log), std::vector<std::string>{"Bear has 007 coins"});
    EXPECT_EQ(log->messages(LogType::Warning), std::vector<std::string>{"1234.50 False"});
    EXPECT_EQ(log->messages(LogType::Error), std::vector<std::string>{"no arguments {kept}"});
    // One argument fills only index 0, so index 1 is out of range and throws to the caller.
    EXPECT_THROW(CustomDebug::LogFormat("{1}", 0), engine::FormatException);
}

TEST_F(CustomDebugTest, AReleaseBuildLogsAndFormatsNothing) {
    engine::Debug::SetDebugBuild(false);
    CustomDebug::Log(1);
    CustomDebug::LogFormat("{0}", 1);
    CustomDebug::LogWarningFormat("{0}", 1);
    // The pattern is not even read.
    EXPECT_NO_THROW(CustomDebug::LogErrorFormat("{5}"));
    engine::Debug::SetDebugBuild(true);
    EXPECT_TRUE(log->entries().empty());
}

}  // namespace
