/*
 * Exercises the slots of the menu's upgrade panel at two levels. Two tests wire a bare slot by
 * hand and call Initialize themselves, to watch the steps around showing and the speed of a tween.
 * The rest show the menu through the fixture, take a slot out of its list of moving controls and
 * drive it by taps, direct calls or static events such as a received reward. Levels, coins and
 * labels are then read back, so a value needed for comparison is stored before the trigger fires.
 */
#include <vector>

#include "framework/CustomPrefs.h"
#include "guikit/control/GUIControl.h"
#include "guikit/tweens/SceneTweens.h"
#include "guikit/tweens/TransformTweens.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "progression/InviteManager.h"
#include "progression/ProposalManager.h"
#include "progression/ShopItemSubscription.h"
#include "progression/UpgradeInfo.h"
#include "progression/UpgradeManager.h"
#include "screens/GUIMovingMenuControl.h"
#include "screens/GUIUpgradeControl.h"
#include "support/GuiInput.h"
#include "tests/screens/MenuOffersFixture.h"
#include "world/ParticleSystemHandler.h"

namespace {

// A slot that counts the steps around its visibility changes.
class CountingSlot : public GUIMovingMenuControl {
public:
    // Replaces the base step without calling it, so for this slot the step leaves a count and
    // nothing else.
    void UpdateShowControl(bool) override { ++updates; }
    int updates = 0;
};

class MenuPanelSlotTest : public screenstest::MenuOffersFixture {
protected:
    // Gives null when the control at i is not an upgrade slot, and at() throws past the end of the
    // list, so a wrong index cannot yield a stray control.
    GUIUpgradeControl* Slot(MenuScreen* menu, std::size_t i) const {
        return dynamic_cast<GUIUpgradeControl*>(menu->MovingMenuControls().at(i).get());
    }
    static bool Active(const engine::Ref<engine::GameObject>& object) { return object->activeSelf(); }
};

TEST_F(MenuPanelSlotTest, MarkingTheStateTheSlotIsInDoesNothing) {
    engine::GameObject* root = engine::GameObject::Create("Slot");
    auto* slot = root->AddComponent<CountingSlot>();
    engine::GameObject* part = engine::GameObject::Create("Visible");
    part->transform()->SetParent(root->transform());
    auto* visible = part->AddComponent<GUIControl>();
    GUIControl::TweenData scale;
    scale.tween = part->AddComponent<Modules::Legacy::Tweens::TweenScale>();
    visible->tweensData.push_back(scale);
    // Attached before Initialize, which leaves this control hidden, as the assertion below
    // confirms. The first MarkVisible therefore asks for the state the slot already has.
    slot->visibilityControl = visible;
    slot->Initialize(nullptr, 480.0f, 116.0f, 0.0f, false);
    ASSERT_TRUE(slot->visibilityControl->IsHidden());
    // Initialize may already have counted steps, so the checks compare with this reading and not
    // with 0.
    const int afterSetUp = slot->updates;
    slot->MarkVisible(false, true);
    EXPECT_EQ(slot->updates, afterSetUp);

    slot->MarkVisible(true, false);
    // The show runs over several frames, and the second check for a repeated state needs a control
    // that has fully arrived.
    engine->RunFrames(kSettleFrames);
    ASSERT_TRUE(slot->visibilityControl->IsShown());
    EXPECT_TRUE(slot->IsVisible());
    const int afterShow = slot->updates;
    EXPECT_GT(afterShow, afterSetUp);
    slot->MarkVisible(true, true);
    EXPECT_EQ(slot->updates, afterShow);
}

TEST_F(MenuPanelSlotTest, DescriptionWidthMovesAtTheSlotsSpeed) {
    engine::GameObject* root = engine::GameObject::Create("Slot");
    auto* slot = root->AddComponent<GUIMovingMenuControl>();
    slot->showHideDuration = 0.4f;
    auto* description =
        engine::GameObject::Create("Description")->AddComponent<Modules::Legacy::Tweens::TweenGUICellSize>();
    description->beginSize = 100.0f;
    description->endSize = 282.0f;
    slot->descriptionCellTween = description;
    slot->Initialize(nullptr, 480.0f, 116.0f, 0.0f, false);
    // The cell grows by 282 - 100 = 182 while the slot travels 480 - 116 = 364, so the tween gets
    // 182 / 364 of the slot's 0.4 s, which is 0.2 s. Initialize sets this, so the sizes and
    // showHideDuration have to be in place before it runs.
    EXPECT_FLOAT_EQ(description->duration, 0.4f * 182.0f / 364.0f);
}

TEST_F(MenuPanelSlotTest, AGrantedLevelPlaysTheEffectsAndThePulseAndDropsThePointer) {
    statistics->SetCoins(100000.0f);
    MenuScreen* menu = ShowMenu();
    GUIUpgradeControl* slot = Slot(menu, 0);
    // Switched on by hand so that the last check sees it go off as a result of the purchase.
    slot->iconTutorialAnimationObject->SetActive(true);
    ASSERT_TRUE(testsupport::TapItem(*engine, slot->upgradeButton.get()));
    ASSERT_NE(slot->IconEffect(), nullptr);
    ASSERT_NE(slot->ButtonEffect(), nullptr);
    EXPECT_TRUE(slot->IconEffect()->IsPlaying());
    EXPECT_TRUE(slot->ButtonEffect()->IsPlaying());
    EXPECT_TRUE(slot->upgradeIconTweenScale->enabled());
    EXPECT_FALSE(Active(slot->iconTutorialAnimationObject));
}

TEST_F(MenuPanelSlotTest, TutorialPointersShowTheBuyButtonOfTheOpenSlotAndTheIconOfAClosedOne) {
    MenuScreen* menu = ShowMenu();
    // Slot 0 is the open one in a freshly shown menu and slot 1 is closed. In either case exactly
    // one of the two pointers may be active.
    const struct {
        std::size_t slot;
        bool open;
    } cases[] = {{0, true}, {1, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.slot);
        GUIUpgradeControl* slot = Slot(menu, c.slot);
        ASSERT_EQ(slot->IsVisible(), c.open);
        // Passing the slot's own type makes it the target of the tutorial; a slot given another
        // type is locked instead.
        slot->EnableTutorialMode(true, slot->CurrentUpgradeInfo()->Type());
        EXPECT_EQ(Active(slot->buyButtonTutorialAnimationObject), c.open);
        EXPECT_EQ(Active(slot->iconTutorialAnimationObject), !c.open);
        slot->EnableTutorialMode(false, slot->CurrentUpgradeInfo()->Type());
        EXPECT_FALSE(Active(slot->buyButtonTutorialAnimationObject));
        EXPECT_FALSE(Active(slot->iconTutorialAnimationObject));
    }
}

TEST_F(MenuPanelSlotTest, AnInviteRewardLevelsOnlyTheSocialUpgradeForFree) {
    statistics->SetCoins(5.0f);
    MenuScreen* menu = ShowMenu();
    GUIUpgradeControl* social = Slot(menu, 1);
    GUIUpgradeControl* other = Slot(menu, 0);
    // Decides which upgrade the reward goes to. Slot 0 holds another type and serves as the
    // comparison.
    proposals->SetCurrentSocialUpgradeType(social->CurrentUpgradeInfo()->Type());
    const int socialLevel = social->CurrentUpgradeInfo()->Level();
    const int otherLevel = other->CurrentUpgradeInfo()->Level();
    std::vector<UpgradeType> bought;
    GUIUpgradeControl::OnUpgradeBought() += [&](UpgradeType type) { bought.push_back(type); };

    InviteManager::OnRewardReceived().Invoke();
    EXPECT_EQ(social->CurrentUpgradeInfo()->Level(), socialLevel + 1);
    EXPECT_EQ(other->CurrentUpgradeInfo()->Level(), otherLevel);
    EXPECT_FLOAT_EQ(statistics->Coins(), 5.0f);
    // A single entry shows that one slot answered the event, although the menu holds several.
    EXPECT_EQ(bought, (std::vector<UpgradeType>{social->CurrentUpgradeInfo()->Type()}));
    ASSERT_NE(social->IconEffect(), nullptr);
    EXPECT_TRUE(social->IconEffect()->IsPlaying());
}

// A free level is taken once per level granted: a second press with none
// left neither levels the upgrade nor stores a count below 0.
TEST_F(MenuPanelSlotTest, TheFreeButtonTakesOnlyTheLevelsThatAreLeft) {
    statistics->SetCoins(0.0f);
    MenuScreen* menu = ShowMenu();
    GUIUpgradeControl* slot = Slot(menu, 0);
    const UpgradeType type = slot->CurrentUpgradeInfo()->Type();
    upgrades->IncrementFreeUpgrade(type);
    const int level = slot->CurrentUpgradeInfo()->Level();
    slot->freeButton->OnClick.Invoke();
    slot->freeButton->OnClick.Invoke();
    EXPECT_EQ(slot->CurrentUpgradeInfo()->Level(), level + 1);
    EXPECT_FALSE(upgrades->IsFreeUpgradeAvailable(type));
    // The fallback of -7 tells a missing key from a stored 0, so the check passes only if the
    // count was really written.
    EXPECT_EQ(CustomPrefs::GetInt("free_upgrade_" + std::string(engine::EnumToString(type)), -7), 0);
}

TEST_F(MenuPanelSlotTest, ASubscriptionPurchaseRefreshesTheSlots) {
    MenuScreen* menu = ShowMenu();
    GUIUpgradeControl* slot = Slot(menu, 0);
    UpgradeInfo* info = slot->CurrentUpgradeInfo();
    info->isUseCurveForPrice = false;
    // Changes the table without telling the slot. At level 1 the price is prices[1], here 77, but
    // the label keeps its old text until an event refreshes it.
    info->prices = {0.0f, 77.0f, 80.0f, 90.0f};
    ASSERT_NE(slot->priceLabels.front()->Text(), "77");
    ShopItemSubscription::OnSubscriptionActive().Invoke();
    EXPECT_EQ(slot->priceLabels.front()->Text(), "77");
}

}  // namespace
