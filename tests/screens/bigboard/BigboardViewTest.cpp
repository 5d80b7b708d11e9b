/*
 * Checks the geometry of the map strip, its pans and its side masks against a window whose edges
 * are worked out by hand. The strip's origin is its right end, so moving the strip right brings
 * parts further left into view. Pans are started through MoveToLeagueCup and advance as the engine
 * runs frames; their end is seen both through the OnMoveEnd event and through the callback given
 * to the call. The layout has to be calculated before a pan, as its limits depend on the strip's
 * width.
 */
#include <gtest/gtest.h>

#include "guikit/sprites/UIMask.h"
#include "screens/BigboardFixture.h"
#include "screens/bigboard/BigboardMaskController.h"

using namespace engine;

namespace screenstest {
namespace {

using BigboardViewTest = BigboardFixture;

// The window is 400 wide around x 100, so its edges are at -100 and 300. The strip jumps from x
// -900 to the right edge but keeps its own y and z.
TEST_F(BigboardViewTest, TheStripRunsLeftwardsFromTheWindowsRightEdge) {
    GameObject* view = GameObject::Create("View");
    view->transform()->SetPosition({100, 20, 0});
    auto* rect = view->AddComponent<BigboardMainViewRect>();
    rect->size = {400, 300};
    GameObject* strip = GameObject::Create("Strip");
    strip->transform()->SetPosition({-900, 5, 2});
    auto* layout = strip->AddComponent<BigboardSpritesPositionizer>();
    layout->mainViewRect = rect;
    for (float width : {100.0f, 200.0f, 100.0f})
        layout->sprites.emplace_back(AddSliced(strip->transform(), "Bg", {width, 80}, SpriteAnchor::MiddleCenter));
    layout->RecalculateSpritesPositions();

    const Vector3 origin = strip->transform()->position();
    EXPECT_EQ(origin, (Vector3{300, 5, 2}));
    // Neighbours overlap by 3 units. The first sprite spans 0 to -100, the second -97 to -297 and
    // the third -294 to -394, which gives these centres and a total width of 400 - 2 * 3 = 394.
    const float expected[] = {-50.0f, -197.0f, -344.0f};
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(layout->sprites[i]->transform()->position().x, origin.x + expected[i], 0.01f) << i;
        EXPECT_FLOAT_EQ(layout->sprites[i]->transform()->position().y, 5.0f);
    }
    // The sliced sprites after the first take the window's height.
    EXPECT_FLOAT_EQ(static_cast<SlicedSprite*>(layout->sprites[0].get())->dimensions().y, 80.0f);
    EXPECT_FLOAT_EQ(static_cast<SlicedSprite*>(layout->sprites[1].get())->dimensions().y, 300.0f);
    const Rect box = layout->MapRect();
    EXPECT_NEAR(box.xMax(), 300.0f, 0.01f);
    EXPECT_NEAR(box.xMin(), 300.0f - 394.0f, 0.01f);

    layout->ClampMapPosition(true);  // the far end at the window's left edge
    // The left edge is at -100, so an origin at -100 + 394 = 294 puts the strip's far end exactly
    // on it.
    EXPECT_NEAR(strip->transform()->position().x, 100.0f - 200.0f + 394.0f, 0.01f);
}

class BigboardPanTest : public BigboardFixture {
protected:
    void SetUp() override {
        BigboardFixture::SetUp();
        MakeMap(true, 500.0f);
        for (auto& [name, checkpoint] : checkpoints) checkpoint->Initialize();
        positionizer->RecalculateSpritesPositions();  // strip at x 400, 1991 wide
        positionizer->OnMoveEnd += {this, &BigboardPanTest::OnMoveEnd};
    }
    void OnMoveEnd() { ++moveEnds; }
    float StripX() const { return positionizer->transform()->position().x; }
    void Pan(const char* from, float fromProgress, const char* to, float toProgress, float velocity = 1000.0f) {
        positionizer->MoveToLeagueCup(
            checkpoints.at(from), checkpoints.at(to), fromProgress, toProgress, [this] { ++callbacks; }, velocity);
    }
    // callbacks is never set back within a test, so count is the running total: a second pan waits
    // for 2, a third for 3. The limit of 3600 frames is a minute of game time.
    bool RunUntilEnded(int count = 1) {
        return engine->RunUntil([&] { return callbacks >= count; }, 3600);
    }

    int moveEnds = 0;
    int callbacks = 0;
};

// The last frame of a pan does not move the strip: it stops within one
// frame's travel (1000 / 60) of its end.
TEST_F(BigboardPanTest, APanCentresItsPointOrStopsAtTheMapsEnds) {
    constexpr float kFrameTravel = 17.0f;
    Pan("default_legue", 0.0f, "bronze_1_key", 0.5f);
    ASSERT_TRUE(RunUntilEnded());
    // The strip travels from 400 to 800, which takes 0.4 s at the default velocity of 1000 units a
    // second.
    EXPECT_NEAR(StripX(), 800.0f, kFrameTravel);
    EXPECT_NEAR(checkpoints.at("bronze_1_key")->PositionWithProgress(0.5f).x, 0.0f, kFrameTravel);  // the centre
    EXPECT_EQ(moveEnds, 1);

    Pan("bronze_1_key", 0.5f, "silver_1_key", 1.0f);
    ASSERT_TRUE(RunUntilEnded(2));
    // Centring this point would pull the map's left end inside the window, so the pan stops at the
    // limit: 1991 - 400 = 1591 for the strip's x.
    EXPECT_NEAR(StripX() - positionizer->MapRect().width, -400.0f, kFrameTravel);  // left end on the left edge

    Pan("silver_1_key", 1.0f, "default_legue", 0.0f);
    ASSERT_TRUE(RunUntilEnded(3));
    EXPECT_NEAR(StripX(), 400.0f, kFrameTravel);  // the start stays on the right edge
    EXPECT_GE(StripX(), 400.0f);
}

TEST_F(BigboardPanTest, APanToTheSamePointEndsOnTheNextFrame) {
    Pan("default_legue", 0.0f, "default_legue", 0.0f);
    // Even with no distance to cover the callback does not run inside the call; it comes with the
    // next frame, so callers can rely on it being deferred.
    EXPECT_EQ(callbacks, 0);
    engine->RunFrames(1);
    EXPECT_EQ(moveEnds, 1);
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(positionizer->IsMoving());
}

TEST_F(BigboardPanTest, AReachedLeaguePausesThePan) {
    Pan("default_legue", 0.0f, "bronze_1_key", 0.5f, 400.0f);  // 1 s
    engine->RunFrames(15);
    const float paused = StripX();
    BigboardCheckpointInfo::OnLeagueReachingProceed().Invoke(true);
    // 120 frames is twice the length of the whole pan, so a pan that merely kept its clock running
    // would have finished by now.
    engine->RunFrames(120);
    EXPECT_FLOAT_EQ(StripX(), paused);
    EXPECT_EQ(callbacks, 0);
    BigboardCheckpointInfo::OnLeagueReachingProceed().Invoke(false);
    // 15 frames before the pause and 40 after it make 55 of the 60 needed, so the callback must
    // still be outstanding: paused time does not count towards the pan.
    engine->RunFrames(40);
    EXPECT_EQ(callbacks, 0);
    ASSERT_TRUE(RunUntilEnded());
    EXPECT_NEAR(StripX(), 800.0f, 1.0f);
}

TEST_F(BigboardViewTest, TheMasksStandJustOutsideTheWindow) {
    GameObject* view = GameObject::Create("View");
    view->transform()->SetPosition({100, 20, 0});
    auto* rect = view->AddComponent<BigboardMainViewRect>();
    rect->size = {400, 300};
    auto* controller = GameObject::Create("Masks")->AddComponent<BigboardMaskController>();
    controller->mainViewRect = rect;
    GameObject* left = GameObject::Create("Left");
    left->transform()->SetPosition({0, 0, -3});
    controller->leftMask = left->AddComponent<UIMask>();
    controller->rightMask = GameObject::Create("Right")->AddComponent<UIMask>();
    controller->SetMaskWidthWithContentLength(1000.0f);
    EXPECT_FLOAT_EQ(controller->leftMask->size.x, 1000.0f);
    EXPECT_FLOAT_EQ(controller->leftMask->size.y, 360.0f);
    // Half the window is 200 and half a mask 500, so the centres are at x -600 and 800 and the
    // inner edges fall on -100 and 300, the window's own edges. Each mask keeps its z. The height
    // of 360 reaches 30 units past the window at top and bottom.
    EXPECT_EQ(left->transform()->position(), (Vector3{100 - 200 - 500, 20, -3}));
    EXPECT_EQ(controller->rightMask->transform()->position(), (Vector3{100 + 200 + 500, 20, 0}));
}

}  // namespace
}  // namespace screenstest
