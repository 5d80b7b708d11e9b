#include <string>
#include <vector>

#include "guikit/LocalisationManager.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/input/UIItem.h"
#include "platform/resources/Resources.h"
#include "platform/resources/TextAsset.h"
#include "platform/text/TextMesh.h"
#include "support/GuiInput.h"
#include "tests/screens/GuiFixture.h"

namespace {

// The game's own templates of the popups that carry only the base behaviour.
class BasePopupTemplatesTest : public screenstest::GuiFixture {
protected:
    void SetUp() override {
        GuiFixture::SetUp();
        engine::Application::SetDataPath(std::string(GAME_SOURCE_DIR) + "/assets");
        popups->popupTemplates.clear();
        for (const char* name :
             {"NoInternetPopup", "NoVideoPopup", "RestorePurchasesPopup", "ErrorMessagePopup", "TxtPopup"}) {
            popups->popupTemplates.emplace_back(std::string("GUI/Popups/") + name);
        }
    }
};

TEST_F(BasePopupTemplatesTest, EachOpensWithLocalisedTextsAndClosesByItsButton) {
    const std::string table = engine::Resources::Load<engine::TextAsset>("localization_english")->text();
    for (GUIPopupType type : {GUIPopupType::NoInternet, GUIPopupType::NoVideo, GUIPopupType::RestorePurchases,
                              GUIPopupType::ErrorMessage, GUIPopupType::txt}) {
        SCOPED_TRACE(engine::EnumToString(type));
        popups->ShowPopup(type, nullptr, true, true, false);
        Settle();
        ASSERT_TRUE(popups->IsPopupActive(type));
        GUIPopup* popup = popups->ActivePopups().back().get();
        for (engine::TextMesh* label : popup->GetComponentsInChildren<engine::TextMesh>()) {
            EXPECT_NE(table.find(label->text() + ",,"), std::string::npos) << label->text();
        }
        ASSERT_NE(popup->closeButton, nullptr);
        EXPECT_EQ(popup->closeButton->uiSoundType, engine::UISoundType::Button);
        const engine::Ref<GUIPopup> watched(popup);
        ASSERT_TRUE(testsupport::TapItem(*engine, popup->closeButton.get()));
        Settle();
        EXPECT_FALSE(popups->IsAnyPopupActive());
        EXPECT_EQ(watched, nullptr);
        EXPECT_TRUE(engine::UIManager::InputEnabled());
    }
}

}  // namespace
