/*
 * Runs the Gradle and manifest helpers on real files in a temporary project. Insertions look for a
 * marker in a template and put text in front of it; running them again must change nothing, and a
 * path that leads out of the data folder is refused before any write. SetUp writes two templates
 * that the insertion and file-search tests rely on. Manifest values are changed in place and then
 * filled into a format with numbered placeholders.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "framework/androidbuild/AndroidSettingUtils.h"
#include "framework/androidbuild/GradleBuldSettings.h"
#include "platform/core/Exceptions.h"
#include "support/EngineTest.h"

using namespace Modules::General::Android;
namespace fs = std::filesystem;

namespace {

class AndroidSettingUtilsTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The data folder sits one level below the test's own directory, which leaves room outside
        // it for files that must stay untouched.
        data = (fs::path(dataDir()) / "Assets").string();
        Write("Plugins/Android/mainTemplate.gradle", "dependencies {\n**CUSTOMDEPENDENCIES**\n}\n");
        Write("Plugins/Android/baseProjectTemplate.gradle", "repositories {\n}\n");
    }
    void Write(const std::string& file, const std::string& text) {
        fs::path p = fs::path(data) / file;
        // An output stream does not create missing folders; without this the write would fail
        // silently.
        fs::create_directories(p.parent_path());
        // The temporary stream closes at the end of the statement, so the text is in the file
        // before the next call reads it.
        std::ofstream(p) << text;
    }
    std::string Read(const std::string& file) {
        // A file that cannot be opened reads as empty text, not as an error.
        std::ifstream in(fs::path(data) / file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    std::string data;
};

TEST_F(AndroidSettingUtilsTest, InsertionsLandBeforeTheMarkerOnceAndOnlyWhereItIs) {
    struct Case {
        const char* content;
        const char* expected;
    };
    // Each marker gets the line and a line break in front of it, so content with two markers ends
    // up with two copies. Content that already has the line comes back unchanged.
    const Case cases[] = {
        {"a\n**M**\nb", "a\nline\n**M**\nb"},
        {"**M** and **M**", "line\n**M** and line\n**M**"},
        {"no marker", "no marker"},
        {"line\n**M**", "line\n**M**"},  // already there
    };
    for (const auto& c : cases) EXPECT_EQ(AndroidSettingUtils::InsertAtTag(c.content, "**M**", "line"), c.expected);

    // The first entry has spaces round it that are gone in the file read back below. Each entry
    // goes directly before the marker, so the file keeps the order of the list: a:b:1, then c:d:2.
    std::vector<AndroidGradleElement> elements{{AndroidGradleTagType::Dependencies, "  implementation 'a:b:1'  "},
                                               {AndroidGradleTagType::Dependencies, "implementation 'c:d:2'"},
                                               {AndroidGradleTagType::Repositories, "mavenCentral()"},
                                               {static_cast<AndroidGradleTagType>(42), "x"}};
    AndroidSettingUtils::AddGradleElements(elements, data);
    AndroidSettingUtils::AddGradleElements(elements, data);  // twice changes nothing
    EXPECT_EQ(Read("Plugins/Android/mainTemplate.gradle"),
              "dependencies {\nimplementation 'a:b:1'\nimplementation 'c:d:2'\n**CUSTOMDEPENDENCIES**\n}\n");
    // This template has no marker, so nothing can be inserted into it.
    EXPECT_EQ(Read("Plugins/Android/baseProjectTemplate.gradle"), "repositories {\n}\n");
    // An unknown tag value is logged by its number and does not stop the other elements from going
    // in.
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "Tag 42 not found"));
}

TEST_F(AndroidSettingUtilsTest, FilesOutsideTheDataFolderAreRefused) {
    // A real file with a real marker, in the parent of the data folder, so that a refusal cannot
    // be mistaken for a missing file or marker.
    Write("../outside.gradle", "**M**");
    // A plain climb, an absolute path, a climb that starts inside, and no name at all. In the
    // third, Plugins/.. is the data folder again and the next .. leaves it.
    for (const char* file : {"../outside.gradle", "/etc/passwd", "Plugins/../../outside.gradle", ""}) {
        EXPECT_FALSE(AndroidSettingUtils::PutTextByTag("**M**", "x", file, data)) << file;
    }
    EXPECT_EQ(Read("../outside.gradle"), "**M**");
    // The link lies in the data folder and its name has no .. in it, so the text of the path does
    // not give it away; links have to be resolved before the folders are compared.
    fs::create_symlink(fs::path(data) / ".." / "outside.gradle", fs::path(data) / "link.gradle");
    EXPECT_FALSE(AndroidSettingUtils::PutTextByTag("**M**", "x", "link.gradle", data));
    EXPECT_EQ(Read("../outside.gradle"), "**M**");
    // A linked folder along the way leads outside too.
    fs::create_symlink(fs::path(data) / "..", fs::path(data) / "up");
    EXPECT_FALSE(AndroidSettingUtils::PutTextByTag("**M**", "x", "up/outside.gradle", data));
    EXPECT_EQ(Read("../outside.gradle"), "**M**");
    // The test never writes this file: being inside is judged by the path, not by whether the file
    // exists.
    EXPECT_TRUE(AndroidSettingUtils::IsInsideFolder("Plugins/Android/a.gradle"));
    // Each refusal names the file as it was given.
    EXPECT_EQ(log->messages(engine::LogType::Error),
              (std::vector<std::string>{
                  "File ../outside.gradle is outside the data folder", "File /etc/passwd is outside the data folder",
                  "File Plugins/../../outside.gradle is outside the data folder", "File  is outside the data folder",
                  "File link.gradle is outside the data folder", "File up/outside.gradle is outside the data folder"}));
}

TEST_F(AndroidSettingUtilsTest, ManifestDigitValuesAreEscapedAndFilledIn) {
    AndroidManifestElement element;
    element.contentFormat = "<meta-data android:name=\"{0}\" android:value=\"{1}\"/>";
    // With no values set, the format is returned with its placeholders still in it.
    EXPECT_EQ(element.Content(), element.contentFormat);
    std::vector<std::string> values{"app.id", "2020"};
    element.SetValues(&values);
    EXPECT_EQ(values[1], "\\u0032\\u0030\\u0032\\u0030");
    EXPECT_EQ(values[0], "app.id");
    EXPECT_EQ(element.Content(), "<meta-data android:name=\"app.id\" android:value=\"\\u0032\\u0030\\u0032\\u0030\"/>");
    struct Case {
        const char* value;
        const char* escaped;
    };
    // A value is escaped when it consists wholly of digits. One letter or a minus sign leaves all
    // of it alone, digits included.
    for (Case c : {Case{"12", "\\u0031\\u0032"}, Case{"1a", "1a"}, Case{"-1", "-1"}, Case{"", ""}}) {
        EXPECT_EQ(AndroidManifestElement::EscapeDigits(c.value), c.escaped);
    }

    std::vector<std::string> none;
    // An empty list and a null one are each logged as an error, which makes the count 2; neither
    // throws.
    element.SetValues(&none);
    element.SetValues(nullptr);
    EXPECT_EQ(log->messages(engine::LogType::Error).size(), 2u);
    // {2} asks for a third value where one is given, so formatting throws instead of leaving a
    // gap.
    EXPECT_THROW(AndroidManifestElement::Format("{2}", {"a"}), engine::FormatException);
    // A doubled brace stands for one literal brace: {{ gives {, {0} gives a, and }} gives }.
    EXPECT_EQ(AndroidManifestElement::Format("{{{0}}}", {"a"}), "{a}");
}

TEST_F(AndroidSettingUtilsTest, SettingsListsAndFileSearch) {
    EXPECT_EQ(GradleBuldSettings::DependenciesGradleElements().size(), 5u);
    EXPECT_EQ(KXGPGSSettings::DependenciesGradleElements().size(), 3u);
    EXPECT_EQ(GradleBuldSettings::GetTagByType(AndroidGradleTagType::PluginsBelow), "**CUSTOMPLUGINSBELOW**");
    EXPECT_EQ(AndroidGradleUtilities::FilePathByTagType(AndroidGradleTagType::BuildScriptRepositories),
              "Plugins/Android/baseProjectTemplate.gradle");
    // Two tabs in a row keep the empty piece between them.
    EXPECT_EQ(AndroidSettingUtils::SplitString("a\t\tb"), (std::vector<std::string>{"a", "", "b"}));

    // a and b are separate vectors with equal content, so the comparison goes by elements. Two
    // nulls are equal; a null and a list are not.
    std::vector<std::string> a{"x"}, b{"x"}, c{"y"};
    EXPECT_TRUE(AndroidSettingUtils::IsArraysEquals(nullptr, nullptr));
    EXPECT_FALSE(AndroidSettingUtils::IsArraysEquals(&a, nullptr));
    EXPECT_TRUE(AndroidSettingUtils::IsArraysEquals(&a, &b));
    EXPECT_FALSE(AndroidSettingUtils::IsArraysEquals(&a, &c));

    Write("top.gradle", "");
    Write("notes.txt", "");
    auto files = AndroidSettingUtils::GetAllFilesInDirectory(data, "*.gradle");
    // The two templates from SetUp and top.gradle match the pattern, and notes.txt does not. It is
    // an assertion because back() below needs a list that is not empty.
    ASSERT_EQ(files.size(), 3u);
    EXPECT_EQ(fs::path(files.back()).filename(), "top.gradle");  // the folder's own files come last
    for (const auto& f : files) EXPECT_EQ(fs::path(f).extension(), ".gradle");

    AndroidBuildSettings settings;
    settings.AddGradleElements(AndroidGradleTagType::PluginsAbove, {"a", "b"});
    EXPECT_EQ(settings.AndroidGradleElements().size(), 2u);
    settings.Reset();
    EXPECT_TRUE(settings.AndroidGradleElements().empty());
}

}  // namespace
