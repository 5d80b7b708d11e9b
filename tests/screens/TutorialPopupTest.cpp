/*
 * Opens the tutorial popup through the TutorialManager and follows its animation list frame by
 * frame. Open returns the topmost active popup, Shown finds the one active animation info in it,
 * and the cycles list collects the types reported by the static cycle-ended event. The tests read
 * progress from the info's current index and name, and take the scale of the claim button as the
 * sign that the popup can be closed.
 */
#include <set>
#include <string>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "progression/TutorialManager.h"
#include "screens/TutorialPopup.h"
#include "screens/TutorialPopupAnimationInfo.h"
#include "support/GuiInput.h"
#include "tests/screens/GameGuiFixture.h"

namespace {

// The game's tutorial popup opened by the tutorial manager.
class TutorialPopupTest : public screenstest::GameGuiFixture {
protected:
    void SetUp() override {
        GameGuiFixture::SetUp();
        UsePopups({"GUI/Popups/TutorialPopup"});
        tutorials = engine::GameObject::Create("Tutorials")->AddComponent<TutorialManager>();
        // The event carries the tutorial type, so the list shows both how often a cycle was
        // reported and for which tutorial.
        TutorialPopupAnimationInfo::OnAnimationCycleEnded() += [this](TutorialType type) { cycles.push_back(type); };
    }

    TutorialPopup* Open(TutorialType type) {
        tutorials->ShowAnimationPopupByType(type);
        Settle();
        // back() is the popup opened last. The cast gives null for a popup of another class, so
        // callers assert on the result before using it.
        auto* popup = popups->ActivePopups().empty()
                          ? nullptr
                          : dynamic_cast<TutorialPopup*>(popups->ActivePopups().back().get());
        EXPECT_NE(popup, nullptr);
        return popup;
    }

    // Looks at each object's own active flag. A second active entry fails the check, and with none
    // active the result is null.
    static TutorialPopupAnimationInfo* Shown(TutorialPopup* popup) {
        TutorialPopupAnimationInfo* shown = nullptr;
        for (const auto& info : popup->tutorialsAnimations) {
            if (info && info->gameObject()->activeSelf()) {
                EXPECT_EQ(shown, nullptr) << "one animation at a time";
                shown = info.get();
            }
        }
        return shown;
    }

    static float ClaimScale(TutorialPopup* popup) { return popup->claimButton->transform()->localScale().x; }

    TutorialManager* tutorials = nullptr;
    std::vector<TutorialType> cycles;
};

TEST_F(TutorialPopupTest, EveryTutorialTypeHasItsAnimations) {
    std::set<TutorialType> types;
    TutorialPopup* popup = Open(TutorialType::Elk);
    ASSERT_NE(popup, nullptr);
    for (const auto& info : popup->tutorialsAnimations) {
        ASSERT_NE(info, nullptr);
        EXPECT_FALSE(info->animationsNames.empty());
        types.insert(info->Type());
    }
    // Comparing sets ignores order and allows several entries of one type, but a missing or an
    // extra type fails.
    EXPECT_EQ(types, (std::set<TutorialType>{TutorialType::Elk, TutorialType::Mushroom, TutorialType::KillerWhale,
                                             TutorialType::Snowman, TutorialType::Archer, TutorialType::WalrusSeal}));
    EXPECT_NE(popup->gameObject()->transform()->Find("Panel/ClaimButton"), nullptr);
}

// The list plays through in order and loops; the claim button pops in and
// the cycle is reported once, after the first cycle; a completion of an
// older entry changes nothing.
TEST_F(TutorialPopupTest, TheListLoopsAndItsFirstCycleIsReportedOnce) {
    TutorialPopup* popup = Open(TutorialType::Elk);
    ASSERT_NE(popup, nullptr);
    TutorialPopupAnimationInfo* info = Shown(popup);
    ASSERT_NE(info, nullptr);
    ASSERT_EQ(info->Type(), TutorialType::Elk);
    EXPECT_EQ(ClaimScale(popup), 0.0f);

    const std::vector<std::string>& names = info->animationsNames;
    // Steps are recognised by a change of index, so a list of one animation would never show any.
    ASSERT_GE(names.size(), 2u);
    // Twice through the list and into a third round.
    const std::size_t rounds = 2 * names.size() + 1;
    std::vector<std::string> expected;
    // With three names, rounds is 7 and the expected indices are 0, 1, 2, 0, 1, 2, 0.
    for (std::size_t i = 0; i < rounds; ++i) expected.push_back(names[i % names.size()]);
    std::vector<std::string> played{info->CurrentAnimationName()};
    int last = info->CurrentAnimationIndex();
    // The frame limit ends the loop if the list stalls; the comparison with the expected names
    // then fails.
    for (int frame = 0; frame < 3000 && played.size() < rounds; ++frame) {
        engine->RunFrame();
        if (info->CurrentAnimationIndex() == last) continue;
        last = info->CurrentAnimationIndex();
        played.push_back(info->CurrentAnimationName());
        // With three names the count stays 0 up to the third entry. The fourth is the wrap to the
        // start, where the first cycle has been reported; the wrap at the seventh must not add
        // another.
        EXPECT_EQ(cycles.size(), played.size() > names.size() ? 1u : 0u) << played.size();
    }
    EXPECT_EQ(played, expected);
    EXPECT_EQ(cycles, (std::vector<TutorialType>{TutorialType::Elk}));
    Settle();
    EXPECT_EQ(ClaimScale(popup), 1.0f);

    // An entry that has given way to the next animation completes late.
    std::shared_ptr<engine::TrackEntry> stale = info->skeletonAnimation->state()->GetCurrent(0);
    const int staleIndex = info->CurrentAnimationIndex();
    for (int frame = 0; frame < 600 && info->CurrentAnimationIndex() == staleIndex; ++frame) engine->RunFrame();
    const int index = info->CurrentAnimationIndex();
    // The late completion only tests something if the old entry's animation differs from the one
    // now playing.
    ASSERT_NE(stale->animation()->name(), info->CurrentAnimationName());
    // Calls the completion handler directly with the old entry; the shared pointer keeps that
    // entry alive after the state has moved on.
    info->SkeletonAnimation_State_Complete(stale.get());
    EXPECT_EQ(info->CurrentAnimationIndex(), index);
    EXPECT_EQ(cycles.size(), 1u);

    // A real tap on the claim button closes the popup, so the button must react to input as well
    // as be visible.
    ASSERT_TRUE(testsupport::TapItem(*engine, popup->claimButton.get()));
    Settle();
    EXPECT_FALSE(popups->IsAnyPopupActive());
}

// Without an entry the popup could never close: it says so, and the claim
// button comes at once.
TEST_F(TutorialPopupTest, ATypeWithoutAnimationsStillLetsThePopupClose) {
    TutorialPopup* popup = Open(TutorialType::Elk);
    ASSERT_NE(popup, nullptr);
    // Opening has already activated the Elk entry. Switching them all off lets the last check show
    // that the request for None activated nothing.
    for (auto& info : popup->tutorialsAnimations) info->gameObject()->SetActive(false);
    bool finished = false;
    popup->ShowAnimationByType(TutorialType::None, [&] { finished = true; });
    // No frame runs in between, so the finish callback must have been called inside
    // ShowAnimationByType.
    EXPECT_TRUE(finished);
    EXPECT_TRUE(log->Contains(engine::LogType::Error, "No tutorial animation for type : None"));
    EXPECT_EQ(Shown(popup), nullptr);
}

}  // namespace
