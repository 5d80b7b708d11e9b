/*
 * Moves an object by hand, one frame per position, and checks which points its trail keeps. A
 * point is laid when the object is far enough from the last one and is dropped once it reaches the
 * trail's time. The order matters: the position is set first, and the frame that follows samples
 * it.
 */
#include "platform/particles/TrailRenderer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class TrailRendererTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine->SetFixedStep(0.25);
        go = GameObject::Create("Trail");
        trail = go->AddComponent<TrailRenderer>();
        trail->time = 1.0f;
        trail->minVertexDistance = 0.5f;
    }
    void MoveAndRun(float x) {
        go->transform()->SetPosition({x, 0, 0});
        engine->RunFrames(1);
    }
    GameObject* go = nullptr;
    TrailRenderer* trail = nullptr;
};

TEST_F(TrailRendererTest, LaysPointsAsItMovesAndDropsThemAfterTheirTime) {
    MoveAndRun(0.0f);
    MoveAndRun(0.2f);  // closer than minVertexDistance: no point
    MoveAndRun(1.0f);
    MoveAndRun(2.0f);
    ASSERT_EQ(trail->positionCount(), 3);
    EXPECT_EQ(trail->GetPosition(0), Vector3(0, 0, 0));
    EXPECT_EQ(trail->GetPosition(2), Vector3(2, 0, 0));

    // Stops new points while the old ones go on ageing.
    trail->emitting = false;
    engine->RunFrames(2);  // the first point is 1 s old now
    EXPECT_EQ(trail->positionCount(), 2);
    EXPECT_EQ(trail->GetPosition(0), Vector3(1, 0, 0));
    // The newest point was laid in the fourth frame, so in the eighth it is 4 x 0.25 = 1 s old and
    // goes too.
    engine->RunFrames(2);
    EXPECT_EQ(trail->positionCount(), 0);
}

TEST_F(TrailRendererTest, ClearAndReactivationStartAFreshTrail) {
    MoveAndRun(0.0f);
    MoveAndRun(1.0f);
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0);
    MoveAndRun(2.0f);
    go->SetActive(false);
    // Moved while inactive, so the new trail must begin at 50 with no point left from x = 2.
    go->transform()->SetPosition({50, 0, 0});
    go->SetActive(true);
    EXPECT_EQ(trail->positionCount(), 0);
    engine->RunFrames(1);
    ASSERT_EQ(trail->positionCount(), 1);
    EXPECT_EQ(trail->GetPosition(0), Vector3(50, 0, 0));
}

}  // namespace
