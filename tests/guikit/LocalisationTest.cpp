/*
 * Checks the localisation manager first with small test tables and then with the game's real
 * English table. Make builds a manager whose key table and fonts follow the language, and the
 * later tests compare that table with keys found by scanning headers and templates on disk. Those
 * scans work both ways: a key in use must have a text, and a text must have a user. The last test
 * covers identifier prefixes and needs no manager.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <set>
#include <string>

#include "SourcePaths.h"
#include "framework/utilities/CSVReader.h"
#include "guikit/BundlePrefix.h"
#include "guikit/LocalisationManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "progression/NotificationManager.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The texts of the constants a key header declares, read from its source.
std::vector<std::string> KeysDeclaredIn(const std::string& header) {
    // A header that cannot be opened gives an empty source and so no keys, not an error; callers
    // need their own check that something was found.
    std::ifstream in(std::string(GAME_SOURCE_DIR) + "/" + header);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Matches a constant written with exactly this spelling and a single literal. Another form,
    // such as a string_view or a text split over two literals, would be passed over silently.
    const std::regex constant(R"re(static constexpr const char\*\s+\w+\s*=\s*"([^"]*)";)re");
    std::vector<std::string> keys;
    for (auto it = std::sregex_iterator(source.begin(), source.end(), constant); it != std::sregex_iterator(); ++it) {
        // Group 1 is the text between the quotes; group 0 would be the whole declaration.
        keys.push_back((*it)[1]);
    }
    return keys;
}

class LocalisationTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/guikit/data");
    }
    // A manager made the way a template makes it: fields first, then awake.
    LocalisationManager* Make(LanguageAsset english, std::vector<LanguageAsset> others = {}) {
        GameObject* go = GameObject::Create("Localisation");
        // Holds back the manager's awake, which would otherwise come before the fields below are
        // set.
        go->SetActive(false);
        auto* manager = go->AddComponent<LocalisationManager>();
        // Has to come before the next line, which moves english away.
        manager->keysFile = english.textAsset;
        manager->defaultLanguageAsset = std::move(english);
        manager->otherLanguagesAssets = std::move(others);
        // The English font rows pick the first two of these and the French rows pick Bold alone,
        // so a change of language is visible in the list.
        manager->fontsData = {"Arial data", "Bold data", "Other data"};
        go->SetActive(true);
        return manager;
    }
    static LanguageAsset English() { return {{SystemLanguage::English}, "fonts_test", "keys_test", "English"}; }
    // One asset can serve several languages; the second entry lets a test ask for Basque and get
    // this table.
    static LanguageAsset French() {
        return {{SystemLanguage::French, SystemLanguage::Basque}, "fonts_other", "keys_other", "Francais"};
    }
};

TEST_F(LocalisationTest, TheKeyTableGivesTextsByKey) {
    auto* manager = Make(English());
    const struct {
        const char* key;
        const char* text;
    } cases[] = {
        {"ui.popup.ok", "OK, go\nnow"}, {"ui.dup", "first"},  // the first row of a key wins
        {"ui.empty", "ui.empty"},                             // no text: the key shows
        {"ui.absent", "ui.absent"},     {"ui.last", "Last"},  // the last line counts without a line feed
    };
    for (const auto& c : cases) EXPECT_EQ(manager->GetTextByKey(c.key), c.text) << c.key;
    // The three are ui.popup.ok, ui.dup and ui.last: the repeated row and the row without text add
    // nothing.
    EXPECT_EQ(manager->AllTexts().size(), 3u);
    EXPECT_EQ(log->messages(LogType::Error), std::vector<std::string>{"KEY ALLREADY EXISTS = ui.dup"});
    EXPECT_TRUE(log->Contains(LogType::Warning, "Null ref in key : ui.empty"));
}

TEST_F(LocalisationTest, LabelsFallBackToTheirTextWithoutAManager) {
    EXPECT_EQ(LocalisationManager::LocalizedStringOrSource("ui.popup.ok"), "ui.popup.ok");
    // Asking for a text must not create a manager as a side effect.
    EXPECT_EQ(LocalisationManager::InstanceIfExist(), nullptr);  // none was made
    Make(English());
    EXPECT_EQ(LocalisationManager::LocalizedStringOrSource("ui.popup.ok"), "OK, go\nnow");
    EXPECT_EQ(LocalisationManager::LocalizedStringOrSource("plain text"), "plain text");
    EXPECT_EQ(LocalisationManager::LocalizedStringOrSource(""), "");
    log->messages(LogType::Error);
}

TEST_F(LocalisationTest, FontsFollowTheFontsAssetRows) {
    auto* manager = Make(English());
    EXPECT_EQ(manager->DefaultLanguageFonts(), (std::vector<std::string>{"Arial data", "Bold data"}));
    EXPECT_EQ(manager->CurrentLanguageFonts(), manager->DefaultLanguageFonts());
    EXPECT_EQ(manager->CurrentLanguageAssetLanguageName(), "English");
}

TEST_F(LocalisationTest, ChangingTheLanguageSwapsTableAndFonts) {
    auto* manager = Make(English(), {French()});
    EXPECT_EQ(manager->GetTextByKey("ui.popup.ok"), "OK, go\nnow");
    int changed = 0;
    LocalisationManager::OnLanguageChanged() += Action<>([&] { ++changed; });
    // Basque is the asset's second language, so this also shows that the whole list is searched.
    manager->ChangeLanguage(SystemLanguage::Basque);
    EXPECT_EQ(manager->KeysFile(), "keys_other");
    EXPECT_EQ(manager->GetTextByKey("ui.popup.ok"), "Bien");
    EXPECT_EQ(manager->CurrentLanguageFonts(), std::vector<std::string>{"Bold data"});
    EXPECT_EQ(manager->CurrentLanguageAssetLanguageName(), "Francais");
    manager->ChangeLanguage(SystemLanguage::Unknown);  // not served: back to the default
    EXPECT_EQ(manager->GetTextByKey("ui.popup.ok"), "OK, go\nnow");
    // The fallback to the default counts as a change too: one call for Basque, one for Unknown.
    EXPECT_EQ(changed, 2);
    log->messages(LogType::Error);
}

TEST_F(LocalisationTest, EveryKeyThatCodePicksHasAnEnglishText) {
    // Replaces the small test tables with the game's own assets before anything is loaded.
    Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
    const TextAsset* table = Resources::Load<TextAsset>("localization_english");
    ASSERT_NE(table, nullptr);
    ASSERT_NE(Resources::Load<TextAsset>("fonts_english"), nullptr);
    auto* manager = Make({{SystemLanguage::English}, "fonts_english", "localization_english", "English"});
    std::set<std::string> keys;
    for (const std::string& key : KeysDeclaredIn("progression/LocalizationKeys.h")) {
        keys.insert(key);
        const std::string text = manager->GetTextByKey(key);
        // A missing or empty entry returns the key itself, so a text equal to its key means there
        // is no translation.
        EXPECT_NE(text, key) << key;
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        EXPECT_EQ(key.rfind("ui.", 0), 0u) << key;
        EXPECT_FALSE(text.empty()) << key;
    }
    // Counts distinct keys, so adding or removing a constant in that header means updating this
    // number. It also catches a scan that found nothing.
    EXPECT_EQ(keys.size(), 101u);
    // The offers' price suffixes, the invite's share text and the reminders.
    std::vector<std::string> picked;
    for (const char* header : {"screens/SubscriptionPopups.h", "progression/InviteManager.h"}) {
        // These headers may hold other string constants, so the prefix picks out the keys.
        for (const std::string& key : KeysDeclaredIn(header))
            if (key.rfind("ui.", 0) == 0) picked.push_back(key);
    }
    const NotificationManager* schedule = GameObject::Create("Schedule")->AddComponent<NotificationManager>();
    for (const std::string& key : schedule->TextKeys()) picked.push_back(key);
    for (const std::string& key : picked) {
        // Keys already accounted for are collected here; the sweep at the end looks for the
        // remaining ones in the templates.
        keys.insert(key);
        EXPECT_NE(manager->GetTextByKey(key), key) << key;
    }
    // Every other text belongs to a label of some template.
    std::string templates;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(GAME_SOURCE_DIR) + "/assets/templates")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        templates.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    for (const auto& [key, text] : manager->AllTexts()) {
        if (!keys.count(key)) {
            // The quotes belong to the search, so a key that is merely the start of a longer one
            // does not count as used.
            EXPECT_NE(templates.find('"' + key + '"'), std::string::npos) << key;
        }
    }
}

// A key that a template names (a league, a booster, a roulette upgrade) and
// the table lacks shows raw on screen.
TEST_F(LocalisationTest, EveryKeyThatATemplateNamesHasAnEnglishText) {
    Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
    auto* manager = Make({{SystemLanguage::English}, "fonts_english", "localization_english", "English"});
    // Captures a quoted text that begins with ui. and runs to the closing quote in letters,
    // digits, underscores and dots.
    const std::regex key(R"re("(ui\.[A-Za-z0-9_.]+)")re");
    std::set<std::string> named;
    for (const auto& entry :
         std::filesystem::recursive_directory_iterator(std::string(GAME_SOURCE_DIR) + "/assets/templates")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        for (auto it = std::sregex_iterator(text.begin(), text.end(), key); it != std::sregex_iterator(); ++it) {
            named.insert((*it)[1]);
        }
    }
    // Guards against an empty scan, with which the loop below would pass without checking
    // anything.
    EXPECT_GT(named.size(), 20u);
    for (const std::string& k : named) {
        const std::string text = manager->GetTextByKey(k);
        EXPECT_NE(text, k) << k;
        EXPECT_FALSE(text.empty()) << k;
    }
}

// For com.maker.game.extra the second dot ends the company part and the rest, later dots included,
// is the app part. Without a second dot both parts are empty.
TEST(BundlePrefixTest, IdentifiersSplitAtTheirSecondDot) {
    const struct {
        const char* id;
        const char* company;
        const char* app;
    } cases[] = {
        {"com.maker.game.extra", "com.maker", "game.extra"},
        {"com.maker.app", "com.maker", "app"},
        {"single", "", ""},
        {"com.maker", "", ""},
        {".maker.app", "", ""},  // the first dot does not count
        {"", "", ""},
    };
    for (const auto& c : cases) {
        // Each case starts from a reset world, so the previous identifier cannot leak into it.
        testsupport::ResetWorld();
        Application::SetIdentifier(c.id);
        EXPECT_EQ(BundlePrefix::BundleCompanyID(), c.company) << c.id;
        EXPECT_EQ(BundlePrefix::BundleAppID(), c.app) << c.id;
        // The prefixes use the whole identifier and do not depend on the split: single still gives
        // single.iap., and an empty one gives .iap.
        EXPECT_EQ(BundlePrefix::PrefixInAppPurchaseID(), std::string(c.id) + ".iap.");
        EXPECT_EQ(BundlePrefix::PrefixLeaderboardID(), std::string(c.id) + ".gc.lb.");
        EXPECT_EQ(BundlePrefix::PrefixAchievementID(), std::string(c.id) + ".gc.ach.");
        EXPECT_EQ(BundlePrefix::PrefixBundleID(), std::string(c.id) + ".");
    }
    testsupport::ResetWorld();
    // With no identifier set after the reset, the default one shows.
    EXPECT_EQ(BundlePrefix::BundleID(), "com.polarbat.penguinlaunch");
}

}  // namespace
