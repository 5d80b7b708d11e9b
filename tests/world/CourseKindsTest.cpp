// The course's bouncing and ending kinds, each contact's steps run in the
// order the penguin runs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "CourseTestSupport.h"
#include "framework/CustomPrefs.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "progression/MissionGenerator.h"
#include "progression/MissionQuantitative.h"
#include "progression/MissionsManager.h"
#include "world/FirTreeObstacle.h"
#include "world/FlagCastellanObstacle.h"
#include "world/MooseObstacle.h"
#include "world/SealObstacle.h"
#include "world/StoneObstacle.h"
#include "world/WalrusObstacle.h"

using namespace engine;
using S = FlyingCharacterState;
using D = FlyingCharacterDeathType;

namespace coursetest {
namespace {

// Each test places an obstacle, puts the penguin in a known state, runs a contact through Touch
// and checks the answers, the animation and the penguin afterwards. The fixture adds a capsule to
// the base fixture's penguin, and Touch uses it as the penguin's side of each contact. Tests that
// count missions call MakeMissions before the first contact and then read Progress by index. Place
// comes before Touch, and a fresh Init opens the same obstacle for another use. The penguin is
// shared by the cases of a test, so loops that change its state call FlyPenguin again.
class CourseKindsTest : public CourseTest {
protected:
    void SetUp() override {
        CourseTest::SetUp();
        auto* body = GameObject::Create("Collider");
        body->transform()->SetParent(penguin->transform(), false);
        capsule = body->AddComponent<CapsuleCollider2D>();
        capsule->SetSize({40, 80});
        // The capsule is sized and assigned before InitFlyingCharacter, so the penguin already has
        // its collider when it is initialised.
        penguin->characterCollider = capsule;
        penguin->InitFlyingCharacter(false);
    }

    // The stored set of these types in progress, each with a goal of ten.
    void MakeMissions(const std::vector<MissionType>& types) {
        // Three matches just meet the minMatchesForDailyMissions of 3 set below; raising one
        // without the other would leave the count short of the minimum.
        statistics->SetMatchesCount(3);
        std::string list = "[";
        for (MissionType t : types) {
            // The progress key is built from the type's name, while the active list holds its
            // number, so both forms must come from the same enum value.
            CustomPrefs::SetInt("mission_progress_state_" + EnumToString(t), 2);
            // The bracket closes at the value equal to the last type, so the list needs at least
            // one type and the last one must not occur earlier. Two types with values 4 and 7 give
            // "[4,7]".
            list += std::to_string(static_cast<int>(t)) + (t == types.back() ? "]" : ",");
        }
        CustomPrefs::SetString("active_missions_list", list);
        GameObject* go = GameObject::Create("Missions");
        // The object stays inactive while the generator, the match limit and the missions are
        // filled in. It is switched on as the last step, so the manager becomes active with its
        // stored list and its children ready.
        go->SetActive(false);
        auto* missions = go->AddComponent<MissionsManager>();
        missions->missionGenerator = go->AddComponent<MissionGenerator>();
        missions->minMatchesForDailyMissions = 3;
        for (MissionType t : types) {
            GameObject* child = GameObject::Create(EnumToString(t));
            child->transform()->SetParent(go->transform());
            auto* m = child->AddComponent<MissionQuantitative>();
            m->missionType = t;
            m->neededValueType = MissionValueType::FixedValue;
            m->neededFixedValue = 10.0f;
            // Missions are appended in the order of the types given, which is what lets Progress
            // take a position in that list as its index.
            missionsByType.push_back(m);
            missions->allMissions.emplace_back(m);
        }
        go->SetActive(true);
    }
    // The result is a fraction of the goal: with a goal of ten, one counted step reads 0.1. The
    // index is not checked, so MakeMissions must have run with more than that many types.
    float Progress(std::size_t index) { return missionsByType[index]->Progress(); }

    // A placed copy of a test template, updated once so its first-frame step has run.
    template <class T>
    T* Place(const char* name, Vector3 at = {}) {
        // An EXPECT records the failure but carries on, and an ASSERT cannot be used in a function
        // that returns a value, so the null check below is what keeps Init from being called on a
        // missing obstacle.
        T* obstacle = Make<T>(name);
        EXPECT_NE(obstacle, nullptr) << name;
        if (!obstacle) return nullptr;
        engine->RunFrames(1);
        obstacle->Init(at, 100000);
        return obstacle;
    }
    // Returns null when the child or its collider is absent. A collider closed by a contact is
    // still returned, which lets tests read enabled() after a hit.
    static Collider2D* Part(ObstacleGeneral* obstacle, const char* name) {
        Transform* child = obstacle->transform()->Find(name);
        return child ? child->gameObject()->GetComponent<Collider2D>() : nullptr;
    }

    // What the obstacle answered during the contact. The values are taken before CollidePostBegin,
    // so they show its state at that stage and not after the closing step.
    struct Outcome {
        Vector2 velocity;
        bool next = false;
        bool canScale = false;
    };
    // One contact as the penguin makes it: the steps before the bounce, the
    // bounce, then the closing step.
    Outcome Touch(CollidableObject* object, Collider2D* part, Vector3 point, bool fiery = false,
                  Vector2 velocity = {-800, -400}) {
        CustomCollision2D contact;
        contact.collider = part;
        contact.otherCollider = capsule;
        contact.point = point;
        contact.isFlyingCharacterFiery = fiery;
        Outcome out;
        object->CollidePreBegin(contact);
        // The answer is only recorded: the bounce and the closing step run whatever it is. The new
        // velocity is likewise returned to the test and not applied to the penguin here.
        out.next = object->IsNextCollideAvailable();
        float duration = 0;
        out.velocity = object->RecalculateFlyingVelocity(velocity, duration, {});
        out.canScale = object->CanFlyingCharacterScaleAfterCollision();
        object->CollidePostBegin(contact);
        return out;
    }
    // Undoes what an earlier contact may have left: a parent such as the flag's skeleton, and a
    // cause of death. Flying is entered first even when another state is wanted, so each case
    // reaches that state from the same start.
    void FlyPenguin(S state = S::Flying) {
        penguin->transform()->SetParent(nullptr, true);
        penguin->deathType = D::None;
        penguin->SetCurrentFlyingCharacterState(S::Flying);
        if (state != S::Flying) penguin->SetCurrentFlyingCharacterState(state);
    }
    static std::string Playing(SkeletonAnimation* skeleton) {
        // An update of zero seconds lets the skeleton take up a newly set animation without moving
        // time on, so no later event or animation end is reached by asking. The name is empty when
        // nothing plays.
        skeleton->Update(0);
        return skeleton->AnimationName(0);
    }

    CapsuleCollider2D* capsule = nullptr;
    std::vector<MissionBase*> missionsByType;
};

// [SECTION] Seal and walrus

TEST_F(CourseKindsTest, SealsAndWalrusesCountOneBouncyStepAUseAndCloseTheirColliders) {
    MakeMissions({MissionType::BouncyPengui});
    const struct {
        const char* name;
        const char* part;
    } cases[] = {{"SealMoron", "Body"}, {"Walrus", "Body"}, {"Walrus", "Tail"}};
    // The total runs on across all cases because they share one mission: three cases of two uses
    // end at 0.6. A use counted twice, or not at all, shows at once.
    float expected = 0;
    for (const auto& c : cases) {
        auto* obstacle = Place<AnimatedObstacle>(c.name);
        FlyPenguin();
        for (int use = 0; use < 2; ++use) {
            // The second Init is what makes the second use count: it opens the obstacle again
            // after the first contact closed it.
            obstacle->Init({}, 100000);
            Touch(obstacle, Part(obstacle, c.part), {});
            expected += 0.1f;
            EXPECT_NEAR(Progress(0), expected, 1e-4f) << c.name << " " << c.part;
            // Passing true includes inactive children. All colliders must be closed, not just the
            // touched one, so a hit on the walrus's body also shuts its tail.
            for (Collider2D* collider : obstacle->GetComponentsInChildren<Collider2D>(true)) {
                EXPECT_FALSE(collider->enabled()) << c.name << " " << collider->gameObject()->name();
            }
        }
    }
}

TEST_F(CourseKindsTest, AfterItsHitASealRepeatsItsAfterCollisionAnimation) {
    auto* seal = Place<SealObstacle>("SealMoron");
    SkeletonAnimation* skeleton = seal->obstacleAnimation.get();
    Touch(seal, Part(seal, "Body"), {});
    EXPECT_EQ(Playing(skeleton), "hit");
    // The first step carries the skeleton past the end of "hit" and the second goes on from there.
    // Finding "after" both times shows that it stays in place and does not give way to another
    // animation.
    for (const char* next : {"after", "after"}) {
        skeleton->Update(0.45f);
        EXPECT_EQ(skeleton->AnimationName(0), next);
    }
}

TEST_F(CourseKindsTest, AWalrusTailPushesItsOwnWayAndItsAnimationLastsOnlyThatPlacement) {
    auto* walrus = Place<WalrusObstacle>("Walrus");
    SkeletonAnimation* skeleton = walrus->obstacleAnimation.get();
    // Level flight is kept by the base rule: |v| + |push| on each axis.
    const struct {
        const char* part;
        Vector2 velocity;
        // From (-800, 200), the tail's result of (-1100, 250) means a push of 300 and 50, and the
        // body's (-900, 400) means 100 and 200. The tail goes first so that the body rows would
        // fail if its push or animation outlived the placement.
        const char* animation;
    } uses[] = {{"Tail", {-1100, 250}, "tail"}, {"Body", {-900, 400}, "hit"}, {"Body", {-900, 400}, "hit"}};
    for (const auto& use : uses) {
        FlyPenguin();
        walrus->Init({}, 100000);
        const Outcome out = Touch(walrus, Part(walrus, use.part), {}, false, {-800, 200});
        EXPECT_NEAR(out.velocity.x, use.velocity.x, 1e-3f) << use.part;
        EXPECT_NEAR(out.velocity.y, use.velocity.y, 1e-3f) << use.part;
        EXPECT_EQ(Playing(skeleton), use.animation) << use.part;
    }
}

TEST_F(CourseKindsTest, AWalrusTurnsTowardTheBoardThatLandsOnIt) {
    auto* walrus = Place<WalrusObstacle>("Walrus", {200, 0, 0});  // edges 140 and 260
    const struct {
        float left, right;
        // The board's centre picks the side: 100..300 centres on 200, the walrus's own x, and
        // gives "right", while 150..450 centres on 300 and gives "left". The board 0..150 overlaps
        // only from 140 and still counts; 261 starts just past the edge at 260, so the walrus
        // stays idle.
        const char* animation;
    } boards[] = {{100, 300, "right"}, {150, 450, "left"}, {0, 150, "right"}, {261, 400, "idle_a"}};
    for (const auto& b : boards) {
        // Each board meets a fresh placement, so the turn from the row before cannot pass for this
        // row's answer.
        walrus->Init({200, 0, 0}, 100000);
        walrus->Level_OnBoardEndFalling(b.left, b.right);
        EXPECT_EQ(Playing(walrus->obstacleAnimation.get()), b.animation) << b.left << ".." << b.right;
    }
}

// [SECTION] Moose

TEST_F(CourseKindsTest, EachMoosePartDecidesTheContact) {
    const Vector2 bounced = {-900, 400};  // the base rule on (-800, 200) with the (100, 200) push
    const struct {
        const char* part;
        bool fiery;
        Vector3 point;
        Vector2 velocity;
        CollisionReactionType action;
        S state;
        D death;
        float penguinY;  // -1: not moved
        const char* animation;
        bool canLeaveOnResult;
    } cases[] = {
        {"Back", false, {0, 95, 0}, bounced, CollisionReactionType::Add, S::Flying, D::None, -1, "back", true},
        // The back comes before the fiery rule: it bounces a fiery penguin too.
        {"Back", true, {0, 95, 0}, bounced, CollisionReactionType::Add, S::Flying, D::None, -1, "back", true},
        {"Legs", false, {0, 20, 0}, {}, CollisionReactionType::Reset, S::DeathFalling, D::MooseLegs, -1, "legs", true},
        {"Legs", true, {0, 20, 0}, {-800, 200}, CollisionReactionType::Reset, S::Flying, D::None, -1, "fiery", false},
        {"Ass", false, {45, 95, 0}, {}, CollisionReactionType::Reset, S::Finish, D::AssStick, 80, "ass_naked", false},
        {"Ass", false, {45, 10, 0}, {}, CollisionReactionType::Reset, S::Finish, D::AssStick, 40, "ass_naked", false},
        {"Ass", true, {45, 60, 0}, {-800, 200}, CollisionReactionType::Reset, S::Flying, D::None, -1, "fiery", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.part) + (c.fiery ? " fiery" : ""));
        // Each row gets its own moose, destroyed at the end of the row, so closed colliders and a
        // played reaction do not reach the next one.
        auto* moose = Place<MooseObstacle>("Moose");
        // The penguin starts far from every expected height, so finding it at 80 or 40 shows that
        // the contact moved it.
        penguin->transform()->SetPosition({300, 300, 0});
        FlyPenguin();
        const Outcome out = Touch(moose, Part(moose, c.part), c.point, c.fiery, {-800, 200});
        EXPECT_NEAR(out.velocity.x, c.velocity.x, 1e-3f);
        EXPECT_NEAR(out.velocity.y, c.velocity.y, 1e-3f);
        EXPECT_EQ(moose->CollisionAction(), c.action);
        EXPECT_EQ(penguin->CurrentFlyingCharacterState(), c.state);
        EXPECT_EQ(penguin->DeathType(), c.death);
        // Rows holding -1 skip this check. In the others the height is not simply the contact's: a
        // hit at 95 expects 80 and one at 10 expects 40.
        if (c.penguinY >= 0) {
            EXPECT_FLOAT_EQ(penguin->transform()->position().y, c.penguinY);
        }
        // Scaling is allowed in one case only, the legs hit by a penguin that is not fiery, so the
        // expected value is worked out from the row and has no column.
        EXPECT_EQ(out.canScale, std::string(c.part) == "Legs" && !c.fiery);
        EXPECT_EQ(Playing(moose->mooseAnimation.get()), c.animation);
        EXPECT_EQ(moose->canLeaveOnResult, c.canLeaveOnResult);
        // Whichever part was hit, all three close, so one placement gives one contact.
        for (const char* part : {"Back", "Legs", "Ass"}) EXPECT_FALSE(Part(moose, part)->enabled()) << part;
        Object::DestroyImmediate(moose->gameObject());
    }
}

TEST_F(CourseKindsTest, AReusedMooseReactsToTheBoardAgain) {
    auto* moose = Place<MooseObstacle>("Moose");
    FlyPenguin();
    Touch(moose, Part(moose, "Ass"), {45, 60, 0});
    moose->Level_OnBoardEndFalling(-100, 100);
    EXPECT_EQ(Playing(moose->mooseAnimation.get()), "ass_naked");  // swallowed: no turn to the board
    // Init has to undo all the marks of the hit: the closed colliders, the stored collision action
    // and the refusal to react to boards.
    moose->Init({}, 100000);
    for (const char* part : {"Back", "Legs", "Ass"}) EXPECT_TRUE(Part(moose, part)->enabled()) << part;
    EXPECT_EQ(moose->CollisionAction(), CollisionReactionType::Nothing);
    moose->Level_OnBoardEndFalling(-100, 100);  // centre 0 at the moose's x: the right one
    EXPECT_EQ(Playing(moose->mooseAnimation.get()), "right");
}

// [SECTION] Fir tree

TEST_F(CourseKindsTest, AFlyingPenguinFallsAtThePartsEventAndAFieryOneSmashesTheTree) {
    const struct {
        const char* part;
        bool fiery;
        const char* animation;
        S after;
        bool treeShown;
    } cases[] = {{"Bottom", false, "bottom", S::DeathFalling, true},
                 {"Middle", false, "middle", S::DeathFalling, true},
                 {"Middle", true, "middle", S::Flying, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.part) + (c.fiery ? " fiery" : ""));
        auto* tree = Place<FirTreeObstacle>("FirTree");
        FlyPenguin();
        const Outcome out = Touch(tree, Part(tree, c.part), {0, 50, 0}, c.fiery);
        // The tree does not bounce in any of these rows: the velocity comes back as it went in,
        // and the outcome shows in the penguin's state and the tree's visibility.
        EXPECT_EQ(out.velocity, Vector2(-800, -400));
        EXPECT_FALSE(out.next);
        EXPECT_EQ(Playing(tree->firTreeAnimation.get()), c.animation);
        EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);  // until the event
        // A quarter of a second takes the animation past its event. The plain penguin starts to
        // fall only now, while the fiery one flies on and the tree is hidden.
        tree->firTreeAnimation->Update(0.25f);
        EXPECT_EQ(penguin->CurrentFlyingCharacterState(), c.after);
        EXPECT_EQ(tree->gameObject()->activeSelf(), c.treeShown);
        if (c.after == S::DeathFalling) {
            EXPECT_EQ(penguin->DeathType(), D::FirTree);
        }
        Object::DestroyImmediate(tree->gameObject());
    }
}

TEST_F(CourseKindsTest, ABrushOfTheTopCountsALuckyChanceAndLetsThePenguinFlyOn) {
    MakeMissions({MissionType::LuckyChance});
    // The penguin falls only when the top part names an event its animation raises.
    for (const char* event : {"", "Brush"}) {
        SCOPED_TRACE(event);
        auto* tree = Place<FirTreeObstacle>("FirTree");
        // The test relies on the top part's entry being the last in the list. The name is changed
        // on this placed copy after Init and before the contact that uses it.
        tree->availableCollisionInfos.back().collisionEventName = event;
        FlyPenguin();
        const Outcome out = Touch(tree, Part(tree, "TopTouch"), {0, 110, 0});
        EXPECT_TRUE(out.next);
        EXPECT_EQ(Playing(tree->firTreeAnimation.get()), "touch");
        tree->firTreeAnimation->Update(0.2f);
        // *event reads the name's first character, so the row that names an event expects the fall
        // and the other expects the flight to go on.
        EXPECT_EQ(penguin->CurrentFlyingCharacterState(), *event ? S::DeathFalling : S::Flying);
        // Its first part is kept for the rest of this use.
        Touch(tree, Part(tree, "Bottom"), {0, 20, 0});
        EXPECT_EQ(tree->collisionType, FirTreeObstacle::FirTreeCollisionType::TopTouch);
        Object::DestroyImmediate(tree->gameObject());
    }
    // Two trees with one brush each give two steps of 0.1. The later touch of the bottom on the
    // same tree adds nothing.
    EXPECT_NEAR(Progress(0), 0.2f, 1e-4f);
}

TEST_F(CourseKindsTest, APenguinSlidingToItsDeathIsFinishedByTheTreeWithoutItsAnimation) {
    auto* tree = Place<FirTreeObstacle>("FirTree");
    FlyPenguin(S::DeathSliding);
    // An ASSERT, because the checks below mean nothing if the penguin did not take up the sliding
    // state first.
    ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::DeathSliding);
    Touch(tree, Part(tree, "Middle"), {0, 60, 0});
    EXPECT_EQ(Playing(tree->firTreeAnimation.get()), "");
    // The finish comes with the contact itself: no time has passed on the skeleton, so no
    // animation event could have caused it.
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Finish);
    tree->Init({}, 100000);
    for (const char* part : {"Bottom", "Middle", "TopTouch"}) EXPECT_TRUE(Part(tree, part)->enabled()) << part;
    EXPECT_EQ(tree->collisionType, FirTreeObstacle::FirTreeCollisionType::None);
}

// [SECTION] Stone

TEST_F(CourseKindsTest, TheStickPointLiesOnTheSlopeSegmentAtTheContactsHeight) {
    auto* stone = Place<StoneObstacle>("Stone");
    Transform* low = stone->minStoneCollisionTransform.get();
    Transform* high = stone->maxStoneCollisionTransform.get();
    const struct {
        Vector3 a, b, contact, stick;
        // True when the two slope points share an x or a y. A flat segment has no height to
        // measure the contact against, so its x is taken from the contact instead.
        bool degenerate;
    } cases[] = {
        {{0, 0, 0}, {100, 50, 0}, {70, 25, 0}, {50, 25, 0}, false},
        {{0, 0, 0}, {100, 50, 0}, {70, 80, 0}, {100, 50, 0}, false},   // above the top: its top end
        {{0, 0, 0}, {100, 50, 0}, {70, -10, 0}, {0, 0, 0}, false},     // below the foot
        {{10, 0, 0}, {10, 50, 0}, {40, 30, 0}, {10, 30, 0}, true},     // a vertical face: its x
        {{0, 20, 0}, {100, 20, 0}, {30, 21, 0}, {30, 21, 0}, true},    // a flat one: the contact's x
        {{0, 20, 0}, {100, 20, 0}, {150, 21, 0}, {100, 21, 0}, true},  // within the segment
    };
    for (const auto& c : cases) {
        low->SetPosition(c.a);
        high->SetPosition(c.b);
        // On the slope from (0, 0) to (100, 50), a contact at height 25 is halfway up, so x is 50
        // and the contact's own 70 plays no part. On the flat segment a contact at x 150 is held
        // to the end at 100, while y stays the contact's 21.
        const Vector3 stick = stone->StickPoint(c.contact);
        EXPECT_NEAR(stick.x, c.stick.x, 1e-3f) << c.contact.x << "," << c.contact.y;
        EXPECT_NEAR(stick.y, c.stick.y, 1e-3f) << c.contact.x << "," << c.contact.y;
        // Compared with the flag, so a missing warning and a needless one both fail. The log is
        // cleared after each row because an old warning would satisfy the next search.
        EXPECT_EQ(log->Contains(LogType::Warning, "Stone slope points share an axis in Stone"), c.degenerate);
        log->Clear();
    }
}

TEST_F(CourseKindsTest, APenguinSticksToTheStoneAndAFieryOneSmashesIt) {
    const struct {
        bool fiery;
        S state;
        D death;
        bool stoneShown;
    } cases[] = {{false, S::Finish, D::StoneStick, true}, {true, S::Flying, D::None, false}};
    for (const auto& c : cases) {
        auto* stone = Place<StoneObstacle>("Stone");
        FlyPenguin();
        const Outcome out = Touch(stone, Part(stone, "Body"), {70, 25, 0}, c.fiery);
        EXPECT_EQ(out.velocity, Vector2(-800, -400)) << c.fiery;
        EXPECT_EQ(penguin->CurrentFlyingCharacterState(), c.state) << c.fiery;
        EXPECT_EQ(penguin->DeathType(), c.death) << c.fiery;
        EXPECT_EQ(stone->gameObject()->activeSelf(), c.stoneShown) << c.fiery;
        if (!c.fiery) {
            // The contact was at x 70, so 50 shows the penguin was moved to the stick point and
            // not left where it touched.
            EXPECT_FLOAT_EQ(penguin->transform()->position().x, 50);
        }
        Object::DestroyImmediate(stone->gameObject());
    }
}

// [SECTION] Flag pole

TEST_F(CourseKindsTest, TheSlideLastsInProportionToTheHitsHeightWithinOneFrameAndTheFullTime) {
    auto* flag = Place<FlagCastellanObstacle>("FlagCastellan");  // pole 200 high, full slide 2 s
    const float frame = FlagCastellanObstacle::MinSlipDuration;
    const struct {
        // Height 150 of 200 with a 2 s slide gives 1.5 s. A hit at 260 would give 2.6 s and is
        // held to 2, and hits at 0 or below get one frame. A pole of zero height leaves nothing to
        // divide by and takes the full time; a zero slide time still lasts one frame.
        float poleHeight, slip, hitY, duration;
    } cases[] = {{200, 2, 150, 1.5f}, {200, 2, 0, frame}, {200, 2, -30, frame},
                 {200, 2, 260, 2},    {0, 2, 150, 2},     {200, 0, 150, frame}};
    for (const auto& c : cases) {
        // The pole's height is read from the upper point's local y, so moving that point is enough
        // to change it.
        flag->upFlagTransform->SetLocalPosition({0, c.poleHeight, 0});
        flag->flyingCharacterSlipDuration = c.slip;
        EXPECT_FLOAT_EQ(flag->SlipDurationAt(c.hitY), c.duration) << c.poleHeight << " " << c.slip << " " << c.hitY;
    }
}

TEST_F(CourseKindsTest, APenguinHittingThePoleHangsOnItsSkeletonForTheSlide) {
    auto* flag = Place<FlagCastellanObstacle>("FlagCastellan");
    penguin->transform()->SetPosition({10, 150, 0});
    FlyPenguin();
    Touch(flag, Part(flag, "Pole"), {5, 150, 0});
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::DeathFlagFalling);
    EXPECT_EQ(penguin->DeathType(), D::FlagCastellan);
    EXPECT_EQ(penguin->transform()->parent(), flag->obstacleAnimation->transform());
    // The penguin and the contact point are both at height 150, which on the 200 high pole gives
    // three quarters of the 2 s slide.
    EXPECT_FLOAT_EQ(flag->currentFlyingCharacterSlipDuration, 1.5f);
    // Takes the penguin off the skeleton, keeping its place in the world, so that it is no longer
    // the flag's child when the test ends.
    penguin->transform()->SetParent(nullptr, true);
}

}  // namespace
}  // namespace coursetest
