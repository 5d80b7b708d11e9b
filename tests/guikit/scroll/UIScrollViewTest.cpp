/*
 * Drives a scroll view with simulated presses and checks where its content ends up. Drags and taps
 * go through the GUI camera to the background item, whose events the view turns into a content
 * offset. After the release the view goes on by itself in later frames: it springs back to its
 * limit or eases to a child, then reports that it has finished. Tests therefore run frames before
 * reading the final offset. The last test connects a scroll bar that follows the offset.
 */
#include <cmath>
#include <vector>

#include "guikit/scroll/SimpleScrollBar.h"
#include "guikit/scroll/UIScrollView.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/UICamera.h"
#include "platform/input/UIItem.h"
#include "platform/sprites/Sprite.h"
#include "support/EngineTest.h"
#include "support/GuiInput.h"

using namespace engine;

namespace {

class UIScrollViewTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Screen::SetResolution(1920, 1080);
        GameObject* cam = GameObject::Create("GUICamera");
        // The camera stands back from the content at z 0, so that presses can hit the colliders
        // there.
        cam->transform()->SetPosition({0, 0, -100});
        cam->AddComponent<Camera>();
        cam->AddComponent<UICamera>();
    }

    // A vertical list with children every 150 down the content.
    UIScrollView* Make(float contentLength, ScrollDirection direction = ScrollDirection::Vertical) {
        GameObject* go = GameObject::Create("Scroll");
        // Inactive until the content, the background item and the length are assigned, so the view
        // starts with its fields set.
        go->SetActive(false);
        GameObject* background = GameObject::Create("Background");
        background->transform()->SetParent(go->transform());
        background->AddComponent<BoxCollider>()->size = {1800, 1000, 1};
        auto* item = background->AddComponent<UIItem>();
        GameObject* content = GameObject::Create("Content");
        content->transform()->SetParent(go->transform());
        // The rows lie at 0, -150, -300 and -450, so an offset of 150 * i brings row i to the
        // origin and a content length of 450 just reaches the last one.
        for (int i = 0; i < 4; ++i) {
            GameObject* child = GameObject::Create("Row" + std::to_string(i));
            child->transform()->SetParent(content->transform());
            child->transform()->SetLocalPosition({0, -150.0f * static_cast<float>(i), 0});
        }
        auto* view = go->AddComponent<UIScrollView>();
        view->contentContainer = content->transform();
        view->backgroundBtn = item;
        view->contentLength = contentLength;
        view->scrollDirection = direction;
        go->SetActive(true);
        return view;
    }
};

TEST_F(UIScrollViewTest, WithoutContentLengthPressesAreIgnored) {
    UIScrollView* view = Make(0);
    // The drag itself must succeed; otherwise an offset of 0 would prove nothing.
    ASSERT_TRUE(testsupport::DragItem(*engine, view->backgroundBtn.get(), {0, 200}));
    engine->RunFrames(30);
    EXPECT_EQ(view->ContentOffsetValue(), 0.0f);
    EXPECT_FALSE(view->IsInProgress());
}

TEST_F(UIScrollViewTest, ATapMovesNothingAndFinishesWithoutAnItem) {
    UIScrollView* view = Make(450);
    std::vector<Transform*> finished;
    view->OnFinishedSnap.Add([&](Transform* t) { finished.push_back(t); });
    ASSERT_TRUE(testsupport::TapItem(*engine, view->backgroundBtn.get()));
    engine->RunFrames(10);
    // Snapping is off, so there is no child to report, but listeners still get one call, with
    // null.
    EXPECT_EQ(finished, std::vector<Transform*>{nullptr});
    EXPECT_EQ(view->ContentOffsetValue(), 0.0f);
}

TEST_F(UIScrollViewTest, ADragPastTheLimitSpringsBackOntoIt) {
    UIScrollView* view = Make(100);
    bool sawBeyond = false;
    // Noted during the drag, because the overshoot is gone again once the view has settled.
    view->OnContentPositionChange.Add([&] { sawBeyond = sawBeyond || view->ContentOffsetValue() > 100.0f; });
    ASSERT_TRUE(testsupport::DragItem(*engine, view->backgroundBtn.get(), {0, 400}, 8));
    EXPECT_TRUE(sawBeyond);  // the rubber band lets it past while held
    engine->RunFrames(120);
    EXPECT_FALSE(view->IsInProgress());
    // Compared without a tolerance: the spring has to end on the limit itself and not merely close
    // to it.
    EXPECT_EQ(view->ContentOffsetValue(), 100.0f);  // exactly on the limit
}

TEST_F(UIScrollViewTest, ThrowsAtFrameTimeZeroStillEnd) {
    UIScrollView* view = Make(450);
    // A frame time of zero would turn any division by it into infinity or NaN, and a throw towards
    // such a destination would never arrive.
    const float dest = view->CalculateDestinationValue(30.0f, 0, 450);  // no frame has run: no frame time
    EXPECT_TRUE(std::isfinite(dest));
    EXPECT_GT(dest, 0.0f);
}

TEST_F(UIScrollViewTest, SnappingEasesToTheNearestChild) {
    UIScrollView* view = Make(450);
    view->snap = true;
    Transform* started = nullptr;
    Transform* finished = nullptr;
    view->OnStartSnap.Add([&](Transform* t) { started = t; });
    view->OnFinishedSnap.Add([&](Transform* t) { finished = t; });
    // A drag of 160 ends between two rows. The test does not fix which row wins, only that the
    // view settles exactly on one.
    ASSERT_TRUE(testsupport::DragItem(*engine, view->backgroundBtn.get(), {0, 160}, 4));
    engine->RunFrames(120);
    ASSERT_NE(finished, nullptr);
    // The child announced at the start has to be the one reached at the end.
    EXPECT_EQ(started, finished);
    // Offset and row position have opposite signs: the row at -150 needs an offset of 150.
    EXPECT_FLOAT_EQ(view->ContentOffsetValue(), -finished->localPosition().y);
    // IsSnap tells whether an easing is running, not whether snapping is enabled; the snap field
    // is still true here.
    EXPECT_FALSE(view->IsSnap());

    // The first row lies at 0, so scrolling to it brings the content back to its starting offset.
    view->ScrollTo(view->contentContainer->GetChild(0), 10);
    engine->RunFrames(120);
    EXPECT_EQ(view->ContentOffsetValue(), 0.0f);
}

TEST_F(UIScrollViewTest, ByZMovesTheContainerInDepth) {
    UIScrollView* view = Make(500, ScrollDirection::ByZ);
    EXPECT_EQ(view->AxisZ(), 1);
    // The pointer still moves vertically; the direction only changes which axis of the container
    // takes the movement.
    ASSERT_TRUE(testsupport::DragItem(*engine, view->backgroundBtn.get(), {0, 200}, 5));
    EXPECT_GT(view->contentContainer->localPosition().z, 0.0f);
    EXPECT_EQ(view->contentContainer->localPosition().y, 0.0f);
}

TEST_F(UIScrollViewTest, TheBarFollowsTheContent) {
    UIScrollView* view = Make(100);
    view->isInverse = true;  // offset = -y: the bar reads -y
    // The bar travels between these two points, from y 0 to y -200.
    GameObject* begin = GameObject::Create("Begin");
    GameObject* end = GameObject::Create("End");
    end->transform()->SetPosition({0, -200, 0});
    GameObject* barGo = GameObject::Create("Bar");
    auto* bar = barGo->AddComponent<SimpleScrollBar>();
    bar->scrollView = view;
    bar->beginTransform = begin->transform();
    bar->endTransform = end->transform();
    bar->barSprite = barGo->AddComponent<Sprite>();
    // The bar became active when it was added, before it knew its view. Switching it off and on
    // lets it subscribe again.
    barGo->SetActive(false);
    barGo->SetActive(true);  // subscribes with its fields set
    bar->RepositionForCell({GUILayouterType::Vertical, AnchorType::Center, {0, 0, 10, 200}});
    // Half of the content length of 100, so the bar stands halfway, at -100.
    view->SetContentOffsetValue(50);
    EXPECT_NEAR(barGo->transform()->position().y, -100.0f, 1e-3f);
    // Five times the content length; the bar's position is clamped to its end point.
    view->SetContentOffsetValue(500);
    EXPECT_NEAR(barGo->transform()->position().y, -200.0f, 1e-3f);
    // An empty content has no ratio to compute. The bar must rest at its beginning and not divide
    // by zero.
    view->contentLength = 0;
    view->SetContentOffsetValue(10);
    EXPECT_NEAR(barGo->transform()->position().y, 0.0f, 1e-3f);
}

}  // namespace
