/*
 * Feeds touches, mouse buttons and keys, then steps the engine to see in which frame each change
 * shows. Fed events wait in a queue until a frame takes them, and a press and its release never
 * share a frame, so quick taps are not lost.
 */
#include "platform/input/Input.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class InputTest : public testsupport::EngineTest {};

TEST_F(InputTest, FedEventsReachTheNextFramesInOrderOneChangePerFrame) {
    Input::FeedTap(7, {10, 20});
    EXPECT_EQ(Input::touchCount(), 0);  // not before the next frame

    struct Step {
        int count;
        TouchPhase phase;
    };
    // A tap needs two frames and is gone in the third. The phase in the last step is a filler,
    // because with no touch GetTouch is not called.
    const Step steps[] = {{1, TouchPhase::Began}, {1, TouchPhase::Ended}, {0, TouchPhase::Began}};
    for (const auto& s : steps) {
        engine->RunFrame();
        ASSERT_EQ(Input::touchCount(), s.count);
        if (s.count) {
            EXPECT_EQ(Input::GetTouch(0).phase, s.phase);
            EXPECT_EQ(Input::GetTouch(0).fingerId, 7);
            EXPECT_EQ(Input::GetTouch(0).position, (Vector2{10, 20}));
        }
    }

    Input::FeedTouchBegin(1, {0, 0});
    Input::FeedTouchMove(1, {5, 0});
    Input::FeedTouchMove(1, {8, 2});
    engine->RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);  // moves coalesce into the begin
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{8, 2}));
    engine->RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::FeedTouchMove(1, {10, 2});
    engine->RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // The delta is measured from the position of the frame before: (10, 2) less (8, 2).
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{2, 0}));
    Input::FeedTouchCancel(1);
    engine->RunFrame();
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Canceled);
}

TEST_F(InputTest, ButtonsAndKeysReportDownAndUpForOneFrame) {
    // The button goes down and up before any frame has run, so the release is held back to the
    // second frame. The key gets no release and stays held.
    Input::FeedMouseButton(1, true);
    Input::FeedMouseButton(1, false);
    Input::FeedKey(KeyCode::Escape, true);
    engine->RunFrame();
    EXPECT_TRUE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButton(1));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_EQ(static_cast<int>(KeyCode::Escape), 27);
    engine->RunFrame();
    EXPECT_FALSE(Input::GetMouseButtonDown(1));
    EXPECT_TRUE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
    // Clears at once, without a frame, both the release reported in this frame and the key still
    // held.
    Input::ResetInputAxes();
    EXPECT_FALSE(Input::GetMouseButtonUp(1));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    Input::FeedMouseButton(7, true);  // no such button: ignored
    engine->RunFrame();
    EXPECT_FALSE(Input::GetMouseButton(7));
}

// Input state belongs to the process; a new engine keeps reading it once fed.
TEST_F(InputTest, ANewEngineGetsTheFrameStepAgain) {
    Input::FeedTouchBegin(0, {1, 1});
    engine->RunFrame();
    // The old engine is destroyed first; assigning directly would build the new one while the old
    // one still existed.
    engine.reset();
    engine = std::make_unique<Engine>();
    Input::FeedTouchEnd(0, {1, 1});
    engine->RunFrame();
    ASSERT_EQ(Input::touchCount(), 1);
    // An end counts only for a touch that has begun, so the touch begun under the first engine has
    // survived the change.
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
}

}  // namespace
