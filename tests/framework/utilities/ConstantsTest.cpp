/*
 * Pins constants that text and data elsewhere may rely on: colour and localization tags, build
 * flags, and the keys and path of the build facts. Expected values are written out in full instead
 * of being built from the constants, so changing a constant fails here.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "framework/utilities/BuildInfo.h"
#include "framework/utilities/Constants.h"

namespace {

TEST(ConstantsTest, TextTagsAreTheSharedMarkup) {
    struct Case {
        // Holding both sides as std::string makes the comparison go by characters, not by pointer.
        std::string actual, expected;
    };
    using namespace Constants;
    const Case cases[] = {
        {TextColorTags::GRAY, "^C666666FF"},
        {TextColorTags::GREEN, "^C64B804FF"},
        {TextColorTags::BLUE, "^C0EB0EAFF"},
        {TextColorTags::YELLOW, "^CFFFF00FF"},
        {TextColorTags::LIGHT_GRAY, "^CBBBBBBFF"},
        {TextColorTags::LIGHT_GREEN, "^C439A04AA"},
        {TextColorTags::LIGHT_GRAY_SECOND_VERSION, "^C666666AA"},
        {TextColorTags::LIGHT_BLUE_SECOND_VERSION, "^C0EB0EAAA"},
        {TextColorTags::PERKS_DESK_GRAY, "^C5778A6FF"},
        {TextColorTags::WHITE, "^CFFFFFFFF"},
        {LocalizationTags::LINE, "%tag_line%"},
        {LocalizationTags::COMMA, "%tag_comma%"},
        {LocalizationTags::USER, "%tag_user%"},
        {LocalizationTags::TARGET, "%tag_target%"},
        {LocalizationTags::TYPE, "%tag_type%"},
        {LocalizationTags::KEY, "%tag_key%"},
        {LocalizationTags::NUMBER, "%tag_number%"},
        {LocalizationTags::START_COLOR, "%tag_start_color%"},
        {LocalizationTags::END_COLOR, "%tag_end_color%"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected);
}

TEST(BuildInfoTest, FlagsAreOffAndKeysAreFixed) {
    // The flags must be constant expressions, and turning one on stops this test from compiling
    // instead of failing at run time.
    static_assert(!BuildInfo::IsDebugBuild() && !BuildInfo::IsUaBuild() && !BuildInfo::IsChinaBuild());
    EXPECT_STREQ(BuildInfo::BuildNumberKey, "BuildNumber");
    EXPECT_STREQ(BuildInfo::BranchKey, "GitBranch");
    // The path carries no extension, although the resource on disk is a .json file.
    EXPECT_STREQ(BuildInfo::BuildInfoFileResourcePath, "jenkins_build_info");
}

}  // namespace
