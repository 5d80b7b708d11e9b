/*
 * Plays animations on the "hero" test skeleton and checks which callbacks arrive, in which frame
 * and in which order. The fixture's handlers write each callback as a line of text into one shared
 * list; a test sets or queues animations, lets frames pass and compares the list, and reading it
 * empties it for the next check. Later tests turn to bones, skins, part renderers, failed loads
 * and the hold on a sprite collection. The handlers sit on the state that exists at set-up, so a
 * test that initialises the component anew must ask it for its state again.
 */
#include <memory>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/sprites/SpriteCollectionData.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

using Calls = std::vector<std::string>;

// Frames of 1/8 s, so animation times of the fixture fall exactly on frames.
class SkeletonAnimationTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(GAME_TEST_DATA_DIR "/platform/anim/data");
        // 0.125 is a power of two, so adding up steps loses nothing to rounding: four frames make
        // exactly 0.5 s. With a step such as 0.1 a key could slip into a neighbouring frame and
        // change the expected numbers.
        engine->SetFixedStep(0.125);
        object = GameObject::Create("Hero");
        anim = object->AddComponent<SkeletonAnimation>();
        anim->skeletonName = "hero";
        anim->spriteCollection.clear();  // nothing drawn here
        ASSERT_TRUE(anim->Initialize());
        // Fetched after Initialize. Initialize(true) gives the component another state, after
        // which this pointer is no longer the one being played.
        state = anim->state();
        state->Start += [this](TrackEntry* e) { Note("start", e); };
        state->End += [this](TrackEntry* e) { Note("end", e); };
        state->Complete += [this](TrackEntry* e) { Note("complete", e); };
        state->Event += [this](TrackEntry* e, const SkeletonEvent* ev) {
            calls.push_back("event " + ev->name() + " " + e->animation()->name() + " @" +
                            std::to_string(Time::frameCount()));
        };
    }
    // Writes lines such as "start run @0". The number is the frame in which the callback came: 0
    // until the first RunFrames, and unchanged by an Update called by hand.
    void Note(const char* what, TrackEntry* e) {
        calls.push_back(std::string(what) + " " + e->animation()->name() + " @" + std::to_string(Time::frameCount()));
    }
    // Hands over the lines so far and leaves the list empty, so a check sees just what came since
    // the last call. Tests also call it to throw away the callbacks of their own preparation.
    Calls Take() { return std::exchange(calls, {}); }

    GameObject* object = nullptr;
    SkeletonAnimation* anim = nullptr;
    AnimationState* state = nullptr;
    Calls calls;
};

// Both callbacks come from inside SetAnimation, not from the next update: the first start is noted
// at frame 0, before a frame has run, and the change to jump is complete within frame 1.
TEST_F(SkeletonAnimationTest, SetReplacesEndingTheOldEntryBeforeStartingTheNew) {
    state->SetAnimation(0, "run", true);
    EXPECT_EQ(Take(), (Calls{"start run @0"}));
    engine->RunFrames(1);
    state->SetAnimation(0, "jump", false);
    EXPECT_EQ(Take(), (Calls{"end run @1", "start jump @1"}));
    EXPECT_EQ(anim->AnimationName(), "jump");
}

TEST_F(SkeletonAnimationTest, EventFiresInTheFrameItsTimeIsCrossedWithItsValues) {
    const SkeletonEvent* seen = nullptr;
    // A second handler beside the fixture's. It keeps the latest event, so after Step and Landing
    // it points at Landing.
    state->Event += [&](TrackEntry*, const SkeletonEvent* ev) { seen = ev; };
    state->SetAnimation(0, "idle", false);
    // A key at time 0 fires on the first update, even an update by 0.
    anim->Update(0.0f);
    EXPECT_EQ(Take(), (Calls{"start idle @0", "event Step idle @0"}));
    engine->RunFrames(3);  // 0.375 s: Landing at 0.5 not yet
    EXPECT_TRUE(Take().empty());
    engine->RunFrames(1);  // exactly 0.5 s
    EXPECT_EQ(Take(), (Calls{"event Landing idle @4"}));
    ASSERT_TRUE(seen);
    // The event leads back to the very definition in the skeleton data, so pointers can be
    // compared. Its int is the key's own 2, not the 7 of the definition.
    EXPECT_EQ(seen->data(), anim->skeletonData()->FindEvent("Landing"));
    EXPECT_EQ(seen->intValue(), 2);
    EXPECT_EQ(seen->stringValue(), "snow");
}

// A paused game holds game-time skeletons; one on real frame time plays on.
TEST_F(SkeletonAnimationTest, UnscaledTimePlaysWhileTheGameIsPaused) {
    state->SetAnimation(0, "idle", false);
    // Fires the Step key at time 0 now, so that Landing is the one event left to wait for.
    anim->Update(0.0f);
    Take();
    Time::SetTimeScale(0.0f);
    // Paused frames still count as frames. Four pass here with the animation standing at 0, then
    // four more carry it to 0.5 s, which is why Landing is noted at frame 8 and not 4.
    engine->RunFrames(4);
    EXPECT_TRUE(Take().empty());
    anim->unscaledTime = true;
    engine->RunFrames(4);  // 0.5 s of real time
    EXPECT_EQ(Take(), (Calls{"event Landing idle @8"}));
    Time::SetTimeScale(1.0f);
}

// One loop lasts 1 s, or 8 frames. On the boundary the finished loop reports complete before the
// new loop fires its key at time 0, so frame 8 gives "complete" and then "Step". The very first
// Step is noted at frame 1 because setting the animation fires no keys; the first update does.
TEST_F(SkeletonAnimationTest, LoopingEntryCompletesAtTheEndOfEveryLoopAndReplaysItsEvents) {
    state->SetAnimation(0, "idle", true);
    Take();
    engine->RunFrames(16);  // two loops of 1 s
    EXPECT_EQ(Take(), (Calls{"event Step idle @1", "event Landing idle @4", "complete idle @8", "event Step idle @8",
                             "event Landing idle @12", "complete idle @16", "event Step idle @16"}));
}

// The delay counts from the end of jump, not from the moment of queueing: 0.5 s + 0.25 s = 0.75 s,
// which is frame 6. Until then jump stays the current entry, so its end comes two frames after its
// complete.
TEST_F(SkeletonAnimationTest, QueuedEntryStartsAfterTheEndPlusItsDelay) {
    state->SetAnimation(0, "jump", false);
    auto queued = state->AddAnimation(0, "run", true, 0.25f);
    ASSERT_TRUE(queued);
    EXPECT_FLOAT_EQ(queued->delay(), 0.25f);
    Take();
    engine->RunFrames(8);
    // jump ends at 0.5 s (frame 4) and holds; run starts 0.25 s later and
    // loops every 0.25 s.
    EXPECT_EQ(Take(),
              (Calls{"event Landing jump @4", "complete jump @4", "end jump @6", "start run @6", "complete run @8"}));
    EXPECT_EQ(anim->AnimationName(), "run");
    // The entry returned when queueing is the same one that later plays, so a caller can keep it
    // and recognise it.
    EXPECT_EQ(state->GetCurrent(0), queued);
}

// A looping entry has no last moment to wait for, so the queue takes the end of the loop in
// progress: queued at 0.125 s, jump starts at 0.25 s, in frame 2.
TEST_F(SkeletonAnimationTest, QueueBehindALoopWaitsForTheEndOfTheCurrentLoop) {
    state->SetAnimation(0, "run", true);
    engine->RunFrames(1);  // 0.125 s into a 0.25 s loop
    state->AddAnimation(0, "jump", false, 0.0f);
    Take();
    engine->RunFrames(1);
    // Complete before end when the queued entry takes over at the boundary.
    EXPECT_EQ(Take(), (Calls{"complete run @2", "end run @2", "start jump @2"}));
}

TEST_F(SkeletonAnimationTest, DelayWrittenOnACompletedLoopHoldsTheNextLoop) {
    state->SetAnimation(0, "run", true);
    // The delay is written anew at each completion. Two frames of play and two of waiting make a
    // cycle of four, so eight frames hold two completions.
    state->Complete += [](TrackEntry* e) { e->SetDelay(0.25f); };
    Take();
    engine->RunFrames(8);
    // Loops of 0.25 s with 0.25 s pauses: completes at 0.25, 0.75, 1.0 s of
    // play, i.e. frames 2, 6 and (next) 10.
    EXPECT_EQ(Take(), (Calls{"complete run @2", "complete run @6"}));
}

TEST_F(SkeletonAnimationTest, HandlerThatSetsAnAnimationRunsAfterTheCallbackWithTheRestOfTheFrame) {
    state->SetAnimation(0, "jump", false);
    state->AddAnimation(0, "idle", true, 0.0f);
    state->Complete += [this](TrackEntry* e) {
        // The name check matters because run completes in this same update too; without it the
        // handler would set run again for that completion.
        if (e->animation()->name() == "jump") state->SetAnimation(0, "run", true);
    };
    Take();
    // One large step by hand, so the whole chain stays in frame 0. The end of jump and the start
    // of run are noted after "complete jump", though the handler asked for run during that
    // callback.
    anim->Update(0.75f);  // jump ends at 0.5; run gets the remaining 0.25
    EXPECT_EQ(Take(),
              (Calls{"event Landing jump @0", "complete jump @0", "end jump @0", "start run @0", "complete run @0"}));
    EXPECT_EQ(anim->AnimationName(), "run");  // the queued idle was replaced
}

TEST_F(SkeletonAnimationTest, HandlerMayReinitialiseTheSkeletonDuringAnUpdate) {
    state->SetAnimation(0, "run", true);
    state->Complete += [this](TrackEntry*) {
        anim->initialAnimation = "idle";
        // Replaces the state while an update of the old one is still calling its handlers. The
        // update has to survive this and leave the new state playing idle.
        anim->Initialize(true);
    };
    engine->RunFrames(2);  // run completes in frame 2
    EXPECT_EQ(anim->AnimationName(), "idle");
    EXPECT_NE(anim->state(), state);
}

TEST_F(SkeletonAnimationTest, ClearTracksEndsThePlayingEntryAndDropsTheQueue) {
    state->SetAnimation(0, "jump", false);
    state->AddAnimation(0, "idle", true, 0.0f);
    Take();
    state->ClearTracks();
    EXPECT_EQ(Take(), (Calls{"end jump @0"}));
    EXPECT_EQ(state->GetCurrent(0), nullptr);
    EXPECT_EQ(anim->AnimationName(), "");
    // Eight frames reach 1 s, well past the 0.5 s at which the queued idle would have started, so
    // silence shows that the queue is gone as well.
    engine->RunFrames(8);
    EXPECT_TRUE(Take().empty());
}

// Entries are reused once nothing holds them: a new one starts clean, and
// one a caller still holds keeps what it played.
TEST_F(SkeletonAnimationTest, NewEntriesStartCleanAndHeldOnesAreLeftAlone) {
    // Holding this pointer is what keeps the entry from being reused. Eight frames carry jump past
    // its end, so it is marked complete and a mix-up with a new entry would show.
    std::shared_ptr<TrackEntry> held = state->SetAnimation(0, "jump", false);
    engine->RunFrames(8);
    ASSERT_TRUE(held->isComplete());
    for (const char* name : {"run", "idle", "run", "idle"}) {
        SCOPED_TRACE(name);
        // Leaves behind an entry with a long delay and no loop. If the next one takes over its
        // storage, the checks below would find any value not reset.
        state->AddAnimation(0, "jump", false, 2.0f);  // dropped by the next set
        std::shared_ptr<TrackEntry> e = state->SetAnimation(0, name, true);
        EXPECT_NE(e, held);
        EXPECT_EQ(e->animation()->name(), name);
        EXPECT_TRUE(e->loop());
        EXPECT_FALSE(e->isComplete());
        EXPECT_EQ(e->trackTime(), 0.0f);
        EXPECT_EQ(e->delay(), 0.0f);
        // Gives the entry 0.375 s of track time for the next pass to find cleared. Four passes of
        // three frames, after the first eight, end at frame 20.
        engine->RunFrames(3);
    }
    EXPECT_EQ(held->animation()->name(), "jump");
    EXPECT_TRUE(held->isComplete());
    // A queued entry that reuses an old one waits for its own start: set at
    // frame 20, jump ends 0.5 s on and idle starts 0.25 s after that.
    state->SetAnimation(0, "jump", false);
    Take();
    state->AddAnimation(0, "idle", false, 0.25f);
    // Stops at frame 25, one frame before idle is due.
    engine->RunFrames(5);
    EXPECT_EQ(Take(), (Calls{"event Landing jump @24", "complete jump @24"}));
    engine->RunFrames(2);
    // Here Step comes in the same frame as the start, since the takeover happens inside an update
    // that goes on to play the new entry.
    EXPECT_EQ(Take(), (Calls{"end jump @26", "start idle @26", "event Step idle @26"}));
}

TEST_F(SkeletonAnimationTest, UnknownAnimationLogsAndChangesNothing) {
    state->SetAnimation(0, "run", true);
    Take();
    // A failed call returns null and logs, and must not end run on the way: the list stays empty
    // below.
    EXPECT_EQ(state->SetAnimation(0, "fly", true), nullptr);
    EXPECT_EQ(state->AddAnimation(0, "fly", true, 0.0f), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Error, "Skeleton 'hero' has no animation named 'fly'"));
    EXPECT_EQ(anim->AnimationName(), "run");
    EXPECT_TRUE(Take().empty());
}

TEST_F(SkeletonAnimationTest, SameFramesGiveTheSameCallbacks) {
    auto run = [this] {
        // The second run begins on a state already used by the first. The end callback this causes
        // is thrown away by the Take below.
        state->ClearTracks();
        state->SetAnimation(0, "jump", false);
        state->AddAnimation(0, "idle", true, 0.125f);
        Take();
        engine->RunFrames(20);
        return Take();
    };
    Calls first = run();
    EXPECT_FALSE(first.empty());
    Calls second = run();
    for (auto* list : {&first, &second}) {
        // Each line carries an '@', put there by both writers; erase would throw on a line without
        // one. The first run covers frames 1 to 20, the second 21 to 40.
        for (auto& c : *list) c.erase(c.find('@'));  // frame numbers differ between runs
    }
    EXPECT_EQ(first, second);
}

TEST_F(SkeletonAnimationTest, FlipMirrorsBonesAndBoneObjectsFollow) {
    Transform* hand = anim->BoneTransform("hand");
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->parent(), object->transform());
    // The hand sits 3 to the right of the body bone, which itself stands at (0, 2), giving (3, 2).
    EXPECT_EQ(hand->localPosition(), Vector3(3, 2, 0));
    EXPECT_EQ(anim->BoneTransform("hand"), hand);

    anim->skeleton()->SetFlipX(true);
    // An update by 0 moves no animation time but carries the flip on to the bones and their
    // objects.
    anim->Update(0.0f);
    EXPECT_EQ(hand->localPosition(), Vector3(-3, 2, 0));
    EXPECT_EQ(anim->skeleton()->FindBone("hand")->worldPosition(), Vector2(-3, 2));

    object->transform()->SetPosition({10, 0, 0});
    // The bones now stand at x 0, 0 and -3 and y 0, 2 and 2. With the object at x 10 the box runs
    // from 7 to 10 and from 0 to 2.
    Bounds b = anim->GetBounds();
    EXPECT_EQ(b.min(), Vector3(7, 0, 0));
    EXPECT_EQ(b.max(), Vector3(10, 2, 0));

    EXPECT_EQ(anim->BoneTransform("tail"), nullptr);
    EXPECT_TRUE(log->Contains(LogType::Warning, "Skeleton 'hero' has no bone named 'tail'"));
}

TEST_F(SkeletonAnimationTest, SkinByNameChangesAttachmentsAndKeepsTheOldOneWhenUnknown) {
    Skeleton* sk = anim->skeleton();
    const int body = anim->skeletonData()->FindSlot("body")->index;
    const int hand = anim->skeletonData()->FindSlot("hand")->index;
    EXPECT_EQ(sk->skinName(), "default");
    // The slot itself names "hand"; the skin turns that into the picture "mitten".
    EXPECT_EQ(sk->AttachmentOf(hand), "mitten");
    EXPECT_EQ(sk->AttachmentOf(body), "body");

    EXPECT_TRUE(sk->SetSkin("naked"));
    EXPECT_EQ(sk->skin(), anim->skeletonData()->FindSkin("naked"));
    EXPECT_EQ(sk->AttachmentOf(body), "body_naked");
    EXPECT_EQ(sk->AttachmentOf(hand), "mitten");  // the default skin fills in

    EXPECT_FALSE(sk->SetSkin("golden"));
    EXPECT_TRUE(log->Contains(LogType::Error, "Skeleton 'hero' has no skin named 'golden'"));
    EXPECT_EQ(sk->skinName(), "naked");
}

TEST_F(SkeletonAnimationTest, SetupPoseRestoresMovedBones) {
    Bone* body = anim->skeleton()->FindBone("body");
    // No animation is playing, so the update leaves the moved bone alone. The hand follows its
    // parent: (5, 5) + (3, 0) = (8, 5).
    body->SetLocalPosition({5, 5});
    anim->Update(0.0f);
    EXPECT_EQ(anim->skeleton()->FindBone("hand")->worldPosition(), Vector2(8, 5));
    anim->skeleton()->SetToSetupPose();
    anim->Update(0.0f);
    EXPECT_EQ(anim->skeleton()->FindBone("hand")->worldPosition(), Vector2(3, 2));
}

TEST_F(SkeletonAnimationTest, TemplateFieldsStartTheInitialAnimationScaledByTimeScale) {
    GameObject* other = GameObject::Create("Other");
    engine->BeginDeferredAwake();  // as a template fills fields before waking
    auto* a = other->AddComponent<SkeletonAnimation>();
    a->skeletonName = "hero";
    a->spriteCollection.clear();
    a->initialSkinName = "naked";
    a->initialAnimation = "run";
    a->loop = true;
    a->timeScale = 2.0f;
    // The held-back awake happens here and initialises the component from the fields; the test
    // makes no Initialize call of its own.
    engine->EndDeferredAwake();
    ASSERT_TRUE(a->valid());
    EXPECT_EQ(a->AnimationName(), "run");
    EXPECT_EQ(a->skeleton()->skinName(), "naked");
    int completes = 0;
    a->state()->Complete += [&](TrackEntry*) { ++completes; };
    engine->RunFrames(4);  // 0.5 s at double speed: four 0.25 s loops
    EXPECT_EQ(completes, 4);
}

TEST_F(SkeletonAnimationTest, TimeScaleZeroFreezesAnimation) {
    state->SetAnimation(0, "run", true);
    Take();
    Time::SetTimeScale(0.0f);
    engine->RunFrames(10);
    EXPECT_TRUE(Take().empty());
    EXPECT_FLOAT_EQ(state->GetCurrent(0)->trackTime(), 0.0f);
}

TEST_F(SkeletonAnimationTest, PartRenderersSwitchTogetherOrOneByOne) {
    // Stops the test when the count is off, because index 1 is read below.
    ASSERT_EQ(anim->partRenderers().size(), 2u);
    anim->SetPartRenderersEnabled(false);
    for (const auto& p : anim->partRenderers()) EXPECT_FALSE(p.enabled) << p.name;
    anim->partRenderers()[1].enabled = true;
    EXPECT_EQ(anim->partRenderers()[1].name, "front");
    anim->SetRendererEnabled(false);
    EXPECT_FALSE(anim->rendererEnabled());
}

TEST_F(SkeletonAnimationTest, MissingSkeletonLeavesTheComponentInvalidAndHarmless) {
    auto* a = GameObject::Create("Ghost")->AddComponent<SkeletonAnimation>();
    a->skeletonName = "absent";
    EXPECT_FALSE(a->Initialize());
    EXPECT_TRUE(log->Contains(LogType::Error, "absent.json': cannot read the file"));
    EXPECT_EQ(a->AnimationName(), "");
    // The failed component stays on its object and goes through normal frames without a skeleton.
    engine->RunFrames(2);
    EXPECT_EQ(a->BoneTransform("root"), nullptr);
}

TEST_F(SkeletonAnimationTest, TheSkeletonRetainsItsSpriteCollectionUntilItGoes) {
    auto* other = GameObject::Create("Twin")->AddComponent<SkeletonAnimation>();
    other->skeletonName = "hero";
    other->spriteCollection = "heroparts";
    ASSERT_TRUE(other->Initialize());
    // Kept in a local so that the count can still be read once the component is gone.
    auto collection = other->collection();
    ASSERT_NE(collection, nullptr);
    EXPECT_EQ(collection->RetainCount(), 1);
    EXPECT_TRUE(collection->IsRetainedBy(other));
    EXPECT_TRUE(collection->IsPlatformDataLoaded());

    // Initialising again holds it once; a second skeleton adds its own hold.
    ASSERT_TRUE(other->Initialize(true));
    anim->spriteCollection = "heroparts";
    ASSERT_TRUE(anim->Initialize(true));
    // One hold for each of the two components; initialising the first one twice did not add a
    // third.
    EXPECT_EQ(collection->RetainCount(), 2);

    // A changed name lets the old collection go.
    anim->spriteCollection.clear();
    ASSERT_TRUE(anim->Initialize(true));
    EXPECT_EQ(anim->collection(), nullptr);
    EXPECT_EQ(collection->RetainCount(), 1);
    EXPECT_FALSE(collection->IsRetainedBy(anim));

    Object::Destroy(other->gameObject());
    // The count is read after a frame has run, when the destroyed object has let go of its hold.
    engine->RunFrames(1);
    EXPECT_EQ(collection->RetainCount(), 0);
}

}  // namespace
