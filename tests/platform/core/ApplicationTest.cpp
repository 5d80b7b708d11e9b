// The stand-in device's language, product name and model.
#include <gtest/gtest.h>

#include "platform/core/Application.h"
#include "platform/device/SystemInfo.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class ApplicationTest : public testsupport::EngineTest {};

// The defaults are checked first because the checks after the reset would prove little if the
// setters had changed nothing.
TEST_F(ApplicationTest, FactsAreSettableAndComeBackAfterAReset) {
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    EXPECT_EQ(Application::productName(), "Penguin Launch");
    EXPECT_EQ(SystemInfo::deviceModel(), "Linux PC");
    Application::SetSystemLanguage(SystemLanguage::ChineseSimplified);
    Application::SetProductName("Other");
    SystemInfo::SetDeviceModel("Phone 1");
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::ChineseSimplified);
    EXPECT_EQ(Application::productName(), "Other");
    EXPECT_EQ(SystemInfo::deviceModel(), "Phone 1");
    // All three facts hold changed values at this point, so the checks below pass only if the
    // reset restores each of them.
    testsupport::ResetWorld();
    EXPECT_EQ(Application::systemLanguage(), SystemLanguage::English);
    EXPECT_EQ(Application::productName(), "Penguin Launch");
    EXPECT_EQ(SystemInfo::deviceModel(), "Linux PC");
}

TEST_F(ApplicationTest, LanguagesGoByTheirNames) {
    struct Case {
        SystemLanguage language;
        const char* name;
    };
    // Every pair is checked in both directions, so a name that prints correctly but does not parse
    // back still fails.
    for (const Case& c :
         {Case{SystemLanguage::Chinese, "Chinese"}, Case{SystemLanguage::English, "English"},
          Case{SystemLanguage::ChineseSimplified, "ChineseSimplified"},
          Case{SystemLanguage::ChineseTraditional, "ChineseTraditional"}, Case{SystemLanguage::Unknown, "Unknown"}}) {
        EXPECT_STREQ(ToString(c.language), c.name);
        EXPECT_EQ(EnumFromString<SystemLanguage>(c.name), c.language);
    }
    // Text that matches no member gives nullopt, not SystemLanguage::Unknown, which has a
    // parseable name of its own.
    EXPECT_EQ(EnumFromString<SystemLanguage>("Klingon"), std::nullopt);
    // Each member has one name, and the table covers every value up to Unknown.
    EXPECT_EQ(EnumNameTable<SystemLanguage>().size(), static_cast<std::size_t>(SystemLanguage::Unknown) + 1);
}

}  // namespace
