/*
 * Plays animations on small skeletons loaded from test data and compares the bones' world rotation
 * and position with values worked out from the keys. Time moves either through anim->Update with a
 * step in seconds or through engine frames of a fixed length, and bone poses are read after that.
 * The two Parse tests need no engine: they hand JSON text to SkeletonData::Parse and look at the
 * error text or at the resulting timelines.
 */
#include <cmath>
#include <string>

#include "SourcePaths.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/math/Mathf.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

// The "arm" skeleton: shoulder (setup rotation 10) -> arm -> hand -> tip, so a
// bone's world rotation is 10 plus the keyed rotations above it.
class BoneTimelineTest : public testsupport::EngineTest {
protected:
    // The order matters: the base class sets up first, and the data path and skeleton name must be
    // in place before Initialize loads the skeleton. If the ASSERT fails, GoogleTest skips the
    // test body, so no test runs with a null state.
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(GAME_TEST_DATA_DIR "/platform/anim/data");
        anim = GameObject::Create("Arm")->AddComponent<SkeletonAnimation>();
        anim->skeletonName = "arm";
        ASSERT_TRUE(anim->Initialize());
        state = anim->state();
    }
    // The bone is used without a null check, so the name has to exist in the "arm" skeleton.
    float WorldRotation(const char* bone) const { return anim->skeleton()->FindBone(bone)->worldRotation(); }
    Vector2 WorldPosition(const char* bone) const { return anim->skeleton()->FindBone(bone)->worldPosition(); }

    SkeletonAnimation* anim = nullptr;
    AnimationState* state = nullptr;
};

TEST_F(BoneTimelineTest, WorldRotationFollowsTheKeysLinearlyAndSteppedKeysHold) {
    // Expected world rotations at absolute times. At 0.5 the arm is 10 + 90 = 100 and the hand,
    // keyed to 30, is 100 + 30 = 130. At 0.75 the arm is half way back, 10 + 45 = 55, and the hand
    // 55 + 30 = 85.
    struct Case {
        float time;
        float arm;
        float hand;
    } cases[] = {
        {0.0f, 10, 10},                    // first keys
        {0.25f, 55, 55},                   // arm half way to 90; the hand's stepped key still holds 0
        {0.5f, 100, 130},                  // the arm's peak; the hand reaches its key
        {0.75f, 55, 85},                   // the hand's last key holds after it
        {1.0f, 10, 40},   {3.0f, 10, 40},  // a finished entry holds its last pose
    };
    state->SetAnimation(0, "swing", false);
    float at = 0.0f;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.time);
        // Update takes the time since the last call, so the table's absolute times are turned into
        // steps. The last step, from 1 to 3 seconds, runs well past the end of the animation.
        anim->Update(c.time - at);
        at = c.time;
        EXPECT_NEAR(WorldRotation("arm"), c.arm, 1e-3f);
        EXPECT_NEAR(WorldRotation("hand"), c.hand, 1e-3f);
        EXPECT_NEAR(WorldRotation("shoulder"), 10.0f, 1e-3f);  // not keyed
    }
}

TEST_F(BoneTimelineTest, LoopingStartsThePoseOverAtEveryLoop) {
    int completes = 0;
    state->Complete += [&](TrackEntry*) { ++completes; };
    state->SetAnimation(0, "swing", true);
    // 0.125 is exact in binary, so ten steps add up to exactly 1.25 seconds and the loop boundary
    // is not blurred by rounding.
    engine->SetFixedStep(0.125);
    engine->RunFrames(10);  // 1.25 s: a quarter into the second loop
    EXPECT_EQ(completes, 1);
    EXPECT_NEAR(WorldRotation("arm"), 55.0f, 1e-3f);
    EXPECT_NEAR(WorldRotation("hand"), 55.0f, 1e-3f);  // the stepped key holds again
    engine->RunFrames(10);                             // 2.5 s
    EXPECT_EQ(completes, 2);
    // At 2.5 seconds two loops of one second are done and the third is at 0.5, the arm's peak: 10
    // + 90 = 100.
    EXPECT_NEAR(WorldRotation("arm"), 100.0f, 1e-3f);
}

TEST_F(BoneTimelineTest, PositionKeysAddToTheSetupPoseAndScaleKeysMultiplyIt) {
    state->SetAnimation(0, "stretch", false);
    anim->Update(0.5f);
    EXPECT_NEAR(WorldPosition("shoulder").x, 5.0f, 1e-4f);
    EXPECT_NEAR(WorldPosition("shoulder").y, 10.0f, 1e-4f);
    // The hand is twice as long in x: the tip sits 5 + 4 + 2 x 2 along the shoulder's 10 degrees.
    const float r = 10.0f * Mathf::Deg2Rad;
    // 13 is 5 + 4 + 4. Without the scale key the hand would add only 2 and the sum would be 11, so
    // this value shows that the scale reaches the child bone.
    EXPECT_NEAR(WorldPosition("tip").x, 5.0f + 13.0f * std::cos(r), 1e-3f);
    EXPECT_NEAR(WorldPosition("tip").y, 10.0f + 13.0f * std::sin(r), 1e-3f);
}

TEST_F(BoneTimelineTest, KeyedBonesReturnToSetupWhileBonesMovedByCodeStay) {
    state->SetAnimation(0, "swing", false);
    anim->Update(0.5f);
    ASSERT_NEAR(WorldRotation("arm"), 100.0f, 1e-3f);
    // No animation keys the shoulder's rotation: code owns it.
    anim->skeleton()->FindBone("shoulder")->SetLocalRotation(20.0f);
    state->SetAnimation(0, "still", true);
    // A step of zero applies the new animation without moving time on.
    anim->Update(0.0f);
    EXPECT_NEAR(WorldRotation("shoulder"), 20.0f, 1e-3f);
    // The arm's 90 and the hand's 30 from "swing" are gone, so both show just the 20 inherited
    // from the shoulder.
    EXPECT_NEAR(WorldRotation("arm"), 20.0f, 1e-3f);
    EXPECT_NEAR(WorldRotation("hand"), 20.0f, 1e-3f);
}

TEST_F(BoneTimelineTest, AHigherTrackPosesTheBonesItKeysOverTrackZero) {
    state->SetAnimation(0, "swing", true);
    state->SetAnimation(1, "lift", true);
    anim->Update(0.5f);
    // 10 - 45 = -35 for the arm. The hand hangs below it, so its 30 from track 0 gives -35 + 30 =
    // -5.
    EXPECT_NEAR(WorldRotation("arm"), -35.0f, 1e-3f);  // lift's -45, not swing's 90
    EXPECT_NEAR(WorldRotation("hand"), -5.0f, 1e-3f);  // swing still keys the hand
    state->ClearTrack(1);
    // Clearing a track alone is not enough for the check: the pose is worked out again by this
    // update. Track 0 is still at 0.5 seconds, so the arm returns to 10 + 90.
    anim->Update(0.0f);
    EXPECT_NEAR(WorldRotation("arm"), 100.0f, 1e-3f);
}

TEST_F(BoneTimelineTest, ABadKeyIsReportedOnceAndTheSkeletonStaysUnloaded) {
    auto* bad = GameObject::Create("Bad")->AddComponent<SkeletonAnimation>();
    bad->skeletonName = "badkey";
    EXPECT_FALSE(bad->Initialize());
    // Frames after the failed load must not report the error a second time.
    engine->RunFrames(5);
    const auto errors = log->messages(LogType::Error);
    ASSERT_EQ(errors.size(), 1u);
    // Matched by part of the text, because the message begins with a path that depends on where
    // the test data lives.
    EXPECT_NE(errors[0].find("/skeletons/badkey.json' at 'animations.swing.bones.arm.rotation[1].time': keys must "
                             "come in time order"),
              std::string::npos)
        << errors[0];
}

TEST(BoneTimelineParse, BadKeysNameTheirField) {
    struct Case {
        const char* bones;
        const char* expected;
    } cases[] = {
        {R"({"leg": {"rotation": [{"time": 0, "value": 1}]}})", "at 'animations.a.bones.leg': no bone named 'leg'"},
        {R"({"b": {"rotation": [{"value": 1}]}})", "at 'animations.a.bones.b.rotation[0].time': missing"},
        {R"({"b": {"position": [{"time": 0}]}})", "at 'animations.a.bones.b.position[0].value': missing"},
        {R"({"b": {"scale": [{"time": 2, "value": [1, 1]}]}})",
         "at 'animations.a.bones.b.scale[0].time': must lie within the animation's duration"},
        {R"({"b": {"rotation": [{"time": 0, "value": "NaN"}]}})",
         "at 'animations.a.bones.b.rotation[0].value': expected a finite number"},
        {R"({"b": {"position": [{"time": 0, "value": 1}]}})",
         "at 'animations.a.bones.b.position[0].value': expected a list of 2 numbers"},
        {R"({"b": {"rotate": []}})", "at 'animations.a.bones.b': unknown field 'rotate'"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bones);
        // Puts each fragment into a skeleton whose one bone is "b" and whose one animation "a"
        // lasts 1 second. That is why "leg" is unknown and a key at time 2 falls outside.
        const std::string json =
            std::string(R"({"bones": [{"name": "b"}], "animations": {"a": {"duration": 1, "bones": )") + c.bones +
            "}}}";
        std::string error;
        // A failed parse returns null and puts the reason in error.
        EXPECT_EQ(SkeletonData::Parse(json, "test.json", error), nullptr);
        EXPECT_NE(error.find(std::string("Data error in 'test.json' ") + c.expected), std::string::npos) << error;
    }
}

TEST(BoneTimelineParse, KeysOfEqualTimeJumpAndOnlyKeyedPropertiesCountAsAnimated) {
    std::string error;
    auto data = SkeletonData::Parse(
        R"({"bones": [{"name": "b"}, {"name": "c", "parent": "b"}],
            "animations": {"a": {"duration": 1, "bones": {"b": {"position": [
              {"time": 0, "value": [0, 0]}, {"time": 0.5, "value": [2, 0]}, {"time": 0.5, "value": [8, 0]},
              {"time": 1, "value": [10, 0]}]}}}}})",
        "test.json", error);
    ASSERT_TRUE(data) << error;
    // This refers into data, which must stay alive as long as t is used.
    const BoneTimeline& t = data->FindAnimation("a")->boneTimelines().at(0);
    // Half way from 0 to 2 gives 1. At exactly 0.5 the later of the two equal-time keys counts, so
    // the value is 8, and at 0.75 it is half way from 8 to 10, which is 9.
    EXPECT_FLOAT_EQ(t.ValueAt(0.25f).x, 1.0f);
    EXPECT_FLOAT_EQ(t.ValueAt(0.5f).x, 8.0f);
    EXPECT_FLOAT_EQ(t.ValueAt(0.75f).x, 9.0f);
    const BoneData& b = *data->FindBone("b");
    EXPECT_TRUE(b.IsAnimated(BoneProperty::Position));
    EXPECT_FALSE(b.IsAnimated(BoneProperty::Rotation));
    // Bone "c" moves along with its parent "b", but having no keys of its own it does not count as
    // animated.
    EXPECT_EQ(data->FindBone("c")->animatedProperties, 0);
}

}  // namespace
