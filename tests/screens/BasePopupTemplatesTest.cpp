/*
 * Opens popups from the game's own templates and closes them through real taps on their buttons.
 * The first test goes through the plain popups and compares their labels with the English table;
 * the second checks that closing a story popup clears that story's flag for good. Both follow one
 * path: show the popup, let it settle, look at it, tap, settle again and look at what is left.
 */
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "framework/CustomPrefs.h"
#include "guikit/LocalisationManager.h"
#include "guikit/text/SpriteTextMesh.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/UIItem.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "progression/StatisticsManager.h"
#include "screens/HistoryPopup.h"
#include "support/GuiInput.h"
#include "tests/screens/GuiFixture.h"

namespace {

// The game's own templates of the popups that carry only the base behaviour.
class BasePopupTemplatesTest : public screenstest::GuiFixture {
protected:
    void SetUp() override {
        // Has to come first: the popup manager used below belongs to the base fixture.
        GuiFixture::SetUp();
        // Points resource loading at the assets in the source tree, so the real templates and the
        // real table are tested.
        engine::Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
        popups->popupTemplates.clear();
        for (const char* name :
             {"NoInternetPopup", "NoVideoPopup", "RestorePurchasesPopup", "ErrorMessagePopup", "TxtPopup"}) {
            popups->popupTemplates.emplace_back(std::string("GUI/Popups/") + name);
        }
        screenstest::MakeEnglishLocalisation();
    }
};

TEST_F(BasePopupTemplatesTest, EachOpensWithLocalisedTextsAndClosesByItsButton) {
    // The raw table, used to look up keys; a key is recognised by the two commas that follow it.
    const std::string table = engine::Resources::Load<engine::TextAsset>("localization_english")->text();
    for (GUIPopupType type : {GUIPopupType::NoInternet, GUIPopupType::NoVideo, GUIPopupType::RestorePurchases,
                              GUIPopupType::ErrorMessage, GUIPopupType::txt}) {
        SCOPED_TRACE(engine::EnumToString(type));
        popups->ShowPopup(type, nullptr, true, true, false);
        Settle();
        ASSERT_TRUE(popups->IsPopupActive(type));
        // Just one popup is open at this point, so the last in the list is the one shown above.
        GUIPopup* popup = popups->ActivePopups().back().get();
        const auto labels = popup->GetComponentsInChildren<SpriteTextMesh>();
        EXPECT_FALSE(labels.empty());
        for (SpriteTextMesh* label : labels) {
            // Each label holds a key of the table and shows its English text, not the key.
            EXPECT_NE(table.find(label->Text() + ",,"), std::string::npos) << label->Text();
            const std::string shown = label->FormattedText().ToUtf8();
            // This alone would also hold if both sides fell back to the key, which the next check
            // rules out.
            EXPECT_EQ(shown, LocalisationManager::LocalizedStringOrSource(label->Text()));
            EXPECT_NE(shown, label->Text());
        }
        ASSERT_NE(popup->closeButton, nullptr);
        EXPECT_EQ(popup->closeButton->uiSoundType, engine::UISoundType::Button);
        // A reference that turns null once the popup is destroyed. The plain pointer must not be
        // used after the tap.
        const engine::Ref<GUIPopup> watched(popup);
        ASSERT_TRUE(testsupport::TapItem(*engine, popup->closeButton.get()));
        Settle();
        EXPECT_FALSE(popups->IsAnyPopupActive());
        EXPECT_EQ(watched, nullptr);
        // Input left disabled by the closing popup would lock the player out of the whole screen.
        EXPECT_TRUE(engine::UIManager::InputEnabled());
    }
}

}  // namespace

namespace {

// Each story is seen once: hiding its popup, however early, clears its flag.
TEST_F(BasePopupTemplatesTest, HidingAStoryPopupClearsItsFlag) {
    // The flags live in this component, and the popup clears them there, so it has to exist before
    // a popup is shown.
    auto* statistics = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
    popups->popupTemplates.emplace_back("GUI/Popups/HistoryPopup");
    popups->popupTemplates.emplace_back("GUI/Popups/ResultHistoryPopup");
    const struct {
        GUIPopupType type;
        HistoryType story;
        // Names the getter of each story's flag, so one loop can check both.
        bool (StatisticsManager::*flag)() const;
    } cases[] = {
        {GUIPopupType::History, HistoryType::BeginHistory, &StatisticsManager::IsHistoryAvailable},
        {GUIPopupType::ResultHistory, HistoryType::ResultHistory, &StatisticsManager::IsResultHistoryAvailable},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(engine::EnumToString(c.type));
        // Still set from the start, which also shows that closing the first story leaves the
        // second one's flag alone.
        EXPECT_TRUE((statistics->*c.flag)());
        popups->ShowPopup(c.type, nullptr, true, true, false);
        Settle();
        auto* popup = dynamic_cast<HistoryPopup*>(popups->ActivePopups().back().get());
        ASSERT_NE(popup, nullptr);
        // Both templates use the same class, so the story type is what tells them apart.
        EXPECT_EQ(popup->historyType, c.story);
        // Showing the popup does not clear the flag yet; that happens when it is hidden.
        EXPECT_TRUE((statistics->*c.flag)());
        ASSERT_TRUE(testsupport::TapItem(*engine, popup->closeButton.get()));
        Settle();
        EXPECT_FALSE(popups->IsAnyPopupActive());
        // The stored value is read below with a default of true, so a false there can only come
        // from storage.
        EXPECT_FALSE((statistics->*c.flag)());
    }
    // Stored: a new start does not offer them again.
    EXPECT_FALSE(CustomPrefs::GetBool("is_history_available", true));
}

}  // namespace
