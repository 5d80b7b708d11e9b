/*
 * Checks the penguin's dive ability, its trails, its flight forecast, its squash and stretch, and
 * the egg's fall. The dive, trail and forecast tests share one fixture, which adds an ability and
 * eight trails to the base flight world; the scale and egg tests build their own small objects. A
 * typical test puts the penguin somewhere with Fly, sets the charge, speeds or gravities it needs,
 * then steps UpdateFlyingCharacter or asks for a forecast and compares the outcome with numbers
 * worked out by hand. Flight runs toward negative x, so a faster penguin has a smaller x velocity.
 * Time passes only through the steps a test passes in or the frames it advances.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "FlightTestSupport.h"
#include "flight/EggCharacter.h"
#include "flight/FlyingCharacterRumblehornAbility.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "flight/ScaleCharacterHelper.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "world/ObstacleGeneral.h"

// Starts the speed decay a contact would start.
class FlyingCharacterTestAccess {
public:
    // Puts the penguin at the first moment of a decay: the flag is up, the clock is at zero and
    // `from` is the signed speed it starts at, so -3000 and not 3000. The end speed and the length
    // come from targetMaxXVelocity and totalMaxVelocityDecreaseTime, which the test sets itself.
    static void StartDecay(FlyingCharacter& penguin, float from) {
        penguin.isMaxVelocityCrossed = true;
        penguin.startMaxXVelocity = from;
        penguin.currentMaxVelocityTime = 0.0f;
    }
};

namespace flighttest {
namespace {

using engine::Vector2;
using engine::Vector3;
using S = FlyingCharacterState;
using T = FlyingCharacterTrailType;

// A contact that lets the penguin through and remembers the extra velocity it was handed.
class Recorder : public CollidableObject {
public:
    // Returns the velocity untouched, so what the test sees afterwards comes from the penguin's
    // own handling of the contact and not from a bounce.
    Vector2 RecalculateFlyingVelocity(Vector2 v, float& d, Vector2 before) override {
        d = -1.0f;
        received.push_back(before);
        return v;
    }
    // One entry for each contact. The tests step until it is no longer empty, then check that its
    // size is 1 to rule out a second hit.
    std::vector<Vector2> received;
};

// The flight penguin with its dive, its trails (without effects) and its squash.
class PenguinAbilityTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        engine::GameObject* go = penguin->gameObject();
        ability = go->AddComponent<FlyingCharacterRumblehornAbility>();
        ability->abilityFillingDuration = 4.0f;
        ability->yAbilityAcceleration = -1500.0f;
        penguin->rumblehornAbility = ability;
        // Despite the name, a kind in this list leaves a running dive alone; a contact with a kind
        // outside it, such as Seal, ends the dive.
        penguin->interruptedAbilityObstacles = {CollidableType::Coin, CollidableType::Gem};
        penguin->fieryFlyingCharacterMinSpeed = -3000.0f;
        // The larger number wins: Fire at 80 hides everything else, AirDefault at 10 shows only
        // when nothing above it plays. The trail tests rely on this order, not on the exact
        // values.
        for (auto [type, priority] : std::vector<std::pair<T, int>>{{T::Fire, 80},
                                                                    {T::FireStar, 70},
                                                                    {T::Ability, 60},
                                                                    {T::SnowBall, 50},
                                                                    {T::Water, 40},
                                                                    {T::Hearts, 30},
                                                                    {T::AirSpeed, 20},
                                                                    {T::AirDefault, 10}}) {
            FlyingCharacterTrailInfo trail;
            trail.trailType = type;
            trail.priority = priority;
            penguin->trailsHelper.trails.push_back(trail);
        }
        // Re-enabled, the penguin takes the ability as its current one.
        go->SetActive(false);
        go->SetActive(true);
        penguin->InitFlyingCharacter(false);
        // The top speed the tests measure against: -2500 counts as faster and gets AirSpeed, -1000
        // as slower and gets AirDefault. It is also where a speed decay ends.
        penguin->targetMaxXVelocity = -2000;
    }

    T Current() const { return penguin->trailsHelper.CurrentTrailType(); }

    FlyingCharacterRumblehornAbility* ability = nullptr;
};

TEST_F(PenguinAbilityTest, TheChargeStartsFullStartsOnlyWhenFullAndRefillsDuringTheDive) {
    FlyingCharacterRumblehornAbility& a = *ability;
    EXPECT_FLOAT_EQ(a.CurrentAbilityPart(), 1.0f);
    struct Case {
        float charge;
        bool starts;
    };
    // The third charge is a float just under 1 and must still start the dive, while 0.999 must
    // not. The check for a full charge therefore needs a small tolerance, so that rounding while
    // filling cannot block the ability.
    for (Case c : {Case{0.999f, false}, Case{1.0f, true}, Case{1.0f - 1e-7f, true}}) {
        // Cleared by hand because a case that starts the ability leaves it running, and the next
        // case has to begin from rest.
        a.isAbilityActive = false;
        a.currentAbilityPart = c.charge;
        a.StartAbility();
        EXPECT_EQ(a.IsAbilityActive(), c.starts) << c.charge;
        EXPECT_FLOAT_EQ(a.CurrentAbilityPart(), c.starts ? 0.0f : c.charge) << c.charge;
    }
    // Refills while active, clamps at 1, a second start below 1 changes nothing.
    a.UpdateAbility(1.0f);
    // The last case left the ability running with an empty charge, so one second of the four
    // second filling gives 1 / 4. The ten seconds below would add 2.5 more, which is what the
    // clamp cuts to 1.
    EXPECT_FLOAT_EQ(a.CurrentAbilityPart(), 0.25f);
    a.StopAbility();
    a.StartAbility();
    EXPECT_FALSE(a.IsAbilityActive());
    a.UpdateAbility(10.0f);
    EXPECT_FLOAT_EQ(a.CurrentAbilityPart(), 1.0f);
    // No filling time charges at once instead of leaving NaN.
    a.abilityFillingDuration = 0.0f;
    a.currentAbilityPart = 0.0f;
    a.UpdateAbility(0.016f);
    EXPECT_FLOAT_EQ(a.CurrentAbilityPart(), 1.0f);
}

TEST_F(PenguinAbilityTest, AnUnchargedTapMarksTheAbilityUsedAndKeepsTheState) {
    // The test never hands the level to the penguin itself; the two are tied through the manager's
    // current level and the level's current penguin.
    auto* levels = engine::GameObject::Create("Levels")->AddComponent<LevelsManager>();
    auto* level = engine::GameObject::Create("Level")->AddComponent<Level>();
    levels->currentLevel = level;
    level->currentFlyingCharacter = penguin;
    Fly({0, 1000, 0}, {-1000, 0});
    // Half a charge is too little to start, so the tap may leave its mark on the level but must
    // not change the flying state.
    ability->currentAbilityPart = 0.5f;
    penguin->StartAbility();
    EXPECT_TRUE(level->isAbilityUsed);
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);
    EXPECT_EQ(level->CurrentFlyingCharacterAbility(), ability);
}

// The box spans x -70 to -50 and the capsule's front is at -20, so the gap is 30. At 1000 a second
// a frame covers about 16.7, and the contact comes in the second frame; six frames are only a
// bound that keeps a missed contact from looping forever.
TEST_F(PenguinAbilityTest, ARisingDiveHandsItsRiseToTheFirstContactOnly) {
    auto* first = MakeBox<Recorder>("First", {-60, 1000}, {20, 200});
    first->type = CollidableType::Seal;
    first->isNextCollideAvailable = true;
    Fly({0, 1000, 0}, {-1000, 400});
    penguin->StartAbility();
    ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::AbilityRumblehorn);
    // Starting the dive takes the rise of 400 out of the velocity and stores it, so that the first
    // contact can still be given it. After that contact the store must be zero again, or a later
    // one would receive the same rise twice.
    EXPECT_FLOAT_EQ(penguin->flyingVelocity.y, 0.0f);
    EXPECT_EQ(penguin->BeforeRumblehornAbilityVelocity(), (Vector2{0, 400}));
    EXPECT_TRUE(penguin->IsAbilityTrailActive());
    for (int i = 0; i < 6 && first->received.empty(); ++i) penguin->UpdateFlyingCharacter(1.0f / 60.0f);
    ASSERT_EQ(first->received.size(), 1u);
    EXPECT_EQ(first->received[0], (Vector2{0, 400}));
    EXPECT_EQ(penguin->BeforeRumblehornAbilityVelocity(), (Vector2{}));
    // An unlisted kind stops the dive.
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);
    EXPECT_FALSE(ability->IsAbilityActive());
}

TEST_F(PenguinAbilityTest, AListedContactKeepsTheDive) {
    // The near side is at x -30, 10 ahead of the capsule, so the first frame already touches it.
    // The height of 400 keeps the falling penguin level with it.
    auto* coin = MakeBox<Recorder>("Coin", {-40, 1000}, {20, 400});
    coin->type = CollidableType::Coin;
    coin->isNextCollideAvailable = true;
    Fly({0, 1000, 0}, {-1000, 0});
    penguin->StartAbility();
    for (int i = 0; i < 6 && coin->received.empty(); ++i) penguin->UpdateFlyingCharacter(1.0f / 60.0f);
    ASSERT_EQ(coin->received.size(), 1u);
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::AbilityRumblehorn);
    EXPECT_TRUE(ability->IsAbilityActive());
}

TEST_F(PenguinAbilityTest, OnlyTheEndOfARunningDiveSwitchesTheTrailsBack) {
    struct Case {
        float diveSeconds;
        bool airTrailAfterStop;
    };
    // A dive shorter than the stop time does not switch: the return to
    // Flying ends the ability trail after the air trail was asked for under it.
    for (Case c : {Case{2.0f, true}, Case{1.0f, false}}) {
        SCOPED_TRACE(c.diveSeconds);
        penguin->InitFlyingCharacter(false);
        // The previous case spent the charge, and without a full one StartAbility would not enter
        // the dive at all.
        ability->currentAbilityPart = 1.0f;
        Fly({0, 100000, 0}, {-1000, 0});
        penguin->StartAbility();
        ASSERT_EQ(Current(), T::Ability);
        // Sets the dive's clock directly instead of flying for seconds. The two cases lie on
        // either side of the stop time: 2 s reaches it, 1 s does not.
        penguin->currentRumblehornAbilityActiveTime = c.diveSeconds;
        // Lowered first, so that finding it raised afterwards proves StopAbility asked for a new
        // forecast.
        penguin->isNeedRecalculatePredictions = false;
        penguin->StopAbility();
        EXPECT_EQ(penguin->CurrentFlyingCharacterState(), S::Flying);
        EXPECT_FALSE(penguin->IsAbilityTrailActive());
        EXPECT_EQ(penguin->IsAirTrailActive(), c.airTrailAfterStop);
        EXPECT_TRUE(penguin->isNeedRecalculatePredictions);
    }
    // A death slide 3 s into a run: the contact's stop (no dive) shows no air trail.
    penguin->InitFlyingCharacter(false);
    // The capsule is 80 high, so at y 30 its lower end is 10 below the ground's top and it touches
    // at once. Its x speed of 50 is under the 100 of xVelocityForDeath, which turns the contact
    // into a death slide.
    Fly({0, 30, 0}, {-50, -50});
    penguin->currentRumblehornAbilityActiveTime = 3.0f;
    penguin->UpdateFlyingCharacter(1.0f);
    ASSERT_EQ(penguin->CurrentFlyingCharacterState(), S::DeathSliding);
    EXPECT_FALSE(penguin->IsAirTrailActive());
    EXPECT_EQ(Current(), T::None);
    for (int i = 0; i < 30; ++i) penguin->UpdateFlyingCharacter(1.0f / 60.0f);
    EXPECT_FALSE(penguin->IsAirTrailActive());
}

TEST_F(PenguinAbilityTest, TrailsFollowTheirPriorities) {
    FlyingCharacterTrailsHelper& trails = penguin->trailsHelper;
    // Fire over air: the air trail waits until the fire stops.
    Fly({0, 1000, 0}, {-4000, 0});
    // Both the present speed and the speed of the last contact are past the fiery limit of -3000.
    // The next-but-one test shows that a fast last contact alone is not enough.
    penguin->lastCollideXVelocity = -4000;
    penguin->CheckTrailsVisibility();
    EXPECT_EQ(Current(), T::Fire);
    penguin->SetIsAirTrailActive(true);
    EXPECT_EQ(Current(), T::Fire);
    // Slowed before the fire is stopped, because the air trail that then comes up is picked by
    // speed: -1000 is below the top speed, so AirDefault is expected and not AirSpeed.
    penguin->flyingVelocity.x = -1000;
    penguin->lastCollideXVelocity = -1000;
    penguin->SetIsFireTrailActive(false);
    EXPECT_EQ(Current(), T::AirDefault);

    // All off, then a lower one plays; also after re-initialisation.
    trails.PlayTrail(T::Fire, true);
    trails.StopPlayCurrentActiveTrail(true);
    trails.PlayTrail(T::Water, true);
    EXPECT_EQ(Current(), T::Water);
    trails.PlayTrail(T::Fire, true);
    trails.StopPlayTrail(T::Fire, true);
    // The fire played last and outranks everything. If its priority outlived the stop and the new
    // start, AirDefault with the lowest one could not play.
    penguin->InitFlyingCharacter(false);
    trails.PlayTrail(T::AirDefault, true);
    EXPECT_EQ(Current(), T::AirDefault);

    // Slower than the top speed: AirDefault; faster: AirSpeed on the next restart.
    Fly({0, 1000, 0}, {-1000, 0});
    penguin->lastCollideXVelocity = -1000;
    penguin->CheckTrailsVisibility();
    EXPECT_EQ(Current(), T::AirDefault);
    penguin->flyingVelocity.x = -2500;
    penguin->SetIsAirTrailActive(false);
    penguin->SetIsAirTrailActive(true);
    EXPECT_EQ(Current(), T::AirSpeed);
    EXPECT_FALSE(trails.IsTrailActive(T::AirDefault));
}

TEST_F(PenguinAbilityTest, APenguinWithoutHorizontalSpeedIsNeverFiery) {
    Fly({0, 1000, 0}, {0, -100});
    penguin->lastCollideXVelocity = -5000;
    penguin->CheckTrailsVisibility();
    EXPECT_FALSE(penguin->IsFlyingCharacterFiery());
    EXPECT_FALSE(penguin->IsFireTrailActive());
}

// The forecast.

TEST_F(PenguinAbilityTest, ForecastCases) {
    penguin->gravityAccelerationUpMoving = -1000;
    penguin->gravityAccelerationDownMoving = -1500;
    // At the ground moving flat: the point at t = 0 and the landing.
    Fly({100, 0, 0}, {-1000, 0});
    penguin->PredictFlyingPositions();
    EXPECT_EQ(penguin->PredictedCharacterPositions(), (std::vector<Vector3>{{100, 0, 0}, {100, 0, 0}}));

    // Rising: ten points a second up to the apex and down, then the landing at y 0.
    Fly({0, 100, 0}, {-1000, 1000});
    penguin->PredictFlyingPositions();
    const auto& points = penguin->PredictedCharacterPositions();
    const float tu = 1.0f;
    // The rise takes 1000 / 1000 = 1 s and peaks at 100 + 1000 - 500 = 600. The fall takes
    // sqrt(1200 / 1500), about 0.894 s, so the total is about 1.894 s: 19 points at steps of 0.1 s
    // from t = 0, plus the landing, make 20. Point 10 is at t = 1, the peak.
    const float h = 100 + 1000 * tu - 1000 * tu * tu / 2;
    const float total = tu + std::sqrt(2 * h / 1500);
    EXPECT_EQ(static_cast<int>(points.size()), static_cast<int>(std::ceil(total / 0.1f)) + 1);
    EXPECT_NEAR(points[10].y, h, 0.5f);
    EXPECT_EQ(points.back(), (Vector3{-1000 * total, 0, 0}));
    for (const Vector3& p : points) EXPECT_EQ(p.z, 0.0f);

    // During a speed decay the x distances bend toward the top speed.
    penguin->totalMaxVelocityDecreaseTime = 2;
    Fly({0, 1000, 0}, {-3000, 0});
    FlyingCharacterTestAccess::StartDecay(*penguin, -3000);
    // From -3000 to -2000 in 2 s the speed changes by 500 a second. After 1 s the distance is
    // -3000 + 250 = -2750. After 3 s it is -5000 for the two seconds of decay and -2000 for one
    // second at the top speed, -7000 in all.
    EXPECT_NEAR(penguin->CalculateXOffsetForDuration(1.0f), -3000 + 500 / 2.0f, 0.01f);
    EXPECT_NEAR(penguin->CalculateXOffsetForDuration(3.0f), -3000 * 2 + 1000 * 2 / 2.0f - 2000, 0.01f);
    // No decay time: the top speed at once, never NaN.
    penguin->totalMaxVelocityDecreaseTime = 0;
    EXPECT_FLOAT_EQ(penguin->CalculateXOffsetForDuration(2.0f), -4000.0f);
}

TEST_F(PenguinAbilityTest, AGravityWithoutALandingForecastsTwoPointsAndLogsOnce) {
    Fly({0, 500, 0}, {-1000, 200});
    penguin->PredictFlyingPositions();
    // The fixture's gravities are zero, so a rising penguin never comes down. The forecast then
    // falls back to the start and the point straight below it on y = 0, with no x travel.
    EXPECT_EQ(penguin->PredictedCharacterPositions(), (std::vector<Vector3>{{0, 500, 0}, {0, 0, 0}}));
    penguin->PredictFlyingPositions();
    int logged = 0;
    for (const std::string& m : log->messages(engine::LogType::Warning)) logged += m.starts_with("Flight forecast");
    EXPECT_EQ(logged, 1);
    // A weak pull is capped.
    penguin->gravityAccelerationUpMoving = -0.001f;
    // From 500 up this pull needs sqrt(1000 / 0.001) = 1000 s to land, about 10000 points at ten a
    // second. The cap limits the list, and its last point must still be the landing.
    penguin->gravityAccelerationDownMoving = -0.001f;
    Fly({0, 500, 0}, {-1000, 0});
    penguin->PredictFlyingPositions();
    EXPECT_EQ(static_cast<int>(penguin->PredictedCharacterPositions().size()),
              FlyingCharacter::MAX_PREDICTED_POSITIONS);
    EXPECT_EQ(penguin->PredictedCharacterPositions().back().y, 0.0f);
}

// The real flight at 1/60 s stays within a frame's travel of its forecast.
TEST_F(PenguinAbilityTest, TheForecastFollowsTheRealFlight) {
    penguin->gravityAccelerationUpMoving = -1000;
    penguin->gravityAccelerationDownMoving = -1500;
    // Moved far down so that the flight passes y = 0 without a contact that would bend the path
    // being compared.
    ground->transform()->SetPosition({0, -100000, 0});
    struct Case {
        const char* what;
        Vector2 velocity;
    };
    for (Case c : {Case{"rising", {-1500, 900}}, Case{"falling", {-1500, -600}}}) {
        SCOPED_TRACE(c.what);
        Fly({0, 800, 0}, c.velocity);
        penguin->PredictFlyingPositions();
        // Copied before the flight, since the updates below may replace the penguin's own list.
        const std::vector<Vector3> forecast = penguin->PredictedCharacterPositions();
        const float dt = 1.0f / 60.0f;
        std::vector<Vector3> path{penguin->transform()->position()};
        while (penguin->transform()->position().y > 0) {
            penguin->UpdateFlyingCharacter(dt);
            path.push_back(penguin->transform()->position());
        }
        // 3000 is a bound on the vertical speed; the steeper of the two cases reaches about 1900
        // at y = 0. For both cases the limit is 4500 / 60 = 75 units.
        const float frameTravel = (std::abs(c.velocity.x) + 3000) * dt;
        // Looks up the nearest flown position for each forecast point. Comparing by index would
        // not work, as the forecast is spaced by 0.1 s and the path by 1/60 s.
        for (const Vector3& point : forecast) {
            float nearest = 1e9f;
            for (const Vector3& p : path) nearest = std::min(nearest, (p - point).magnitude());
            EXPECT_LT(nearest, frameTravel) << point.x << " " << point.y;
        }
    }
}

// A coin restarts the speed decay without turning the arc: the forecast
// made after it still meets the flight's path.
TEST_F(PenguinAbilityTest, AMoneyContactDuringADecayRenewsTheForecast) {
    penguin->gravityAccelerationUpMoving = -1000;
    penguin->gravityAccelerationDownMoving = -1500;
    penguin->totalMaxVelocityDecreaseTime = 3.0f;
    ground->transform()->SetPosition({0, -100000, 0});
    const float dt = 1.0f / 60.0f;
    Fly({0, 800, 0}, {-6000, 1500});
    FlyingCharacterTestAccess::StartDecay(*penguin, -6000);
    penguin->isNeedRecalculatePredictions = true;
    // 45 frames are 0.75 s of a 3 s decay, so the coin is met while the speed is still changing
    // and the penguin still rising. A coin met after the decay would not test the renewal.
    for (int i = 0; i < 45; ++i) penguin->UpdateFlyingCharacter(dt);
    const Vector3 at = penguin->transform()->position();
    // 150 ahead, wide enough to be met within a few frames, and 4000 high so that the arc cannot
    // pass over or under it.
    auto* coin = MakeBox<PassThrough>("Coin", {at.x - 150, at.y}, {20, 4000});
    coin->type = CollidableType::Coin;
    coin->isNextCollideAvailable = true;
    while (contacts.empty() && penguin->transform()->position().y > 0) penguin->UpdateFlyingCharacter(dt);
    ASSERT_EQ(contacts, std::vector<CollidableType>{CollidableType::Coin});
    // One more update after the contact gives the penguin the chance to renew its forecast. The
    // path below starts from this same position, so both describe the flight after the coin.
    penguin->UpdateFlyingCharacter(dt);
    const std::vector<Vector3> forecast = penguin->PredictedCharacterPositions();
    ASSERT_FALSE(forecast.empty());
    std::vector<Vector3> path{penguin->transform()->position()};
    while (penguin->transform()->position().y > 0) {
        penguin->UpdateFlyingCharacter(dt);
        path.push_back(penguin->transform()->position());
    }
    const float frameTravel = (6000 + 3000) * dt;
    for (const Vector3& point : forecast) {
        float nearest = 1e9f;
        for (const Vector3& p : path) nearest = std::min(nearest, (p - point).magnitude());
        EXPECT_LT(nearest, frameTravel) << point.x << " " << point.y;
    }
}

TEST_F(PenguinAbilityTest, TheLaunchForecastUsesTheSpaceGravities) {
    penguin->gravityAccelerationUpMoving = -1000;
    penguin->gravityAccelerationDownMoving = -1500;
    penguin->gravityCosmosAccelerationUpMoving = -500;
    penguin->gravityCosmosAccelerationDownMoving = -800;
    // Set directly and not through Fly, which would put the penguin in Flying and so under the
    // ordinary gravities.
    penguin->SetCurrentFlyingCharacterState(S::SpaceLaunch);
    penguin->transform()->SetPosition({0, 0, 0});
    penguin->flyingVelocity = {-1000, 1000};
    penguin->PredictFlyingPositions();
    float top = 0;
    for (const Vector3& p : penguin->PredictedCharacterPositions()) top = std::max(top, p.y);
    // 1000² / (2 * 500) = 1000. With the ordinary rise of -1000 the top would be only 500, so the
    // test tells the two pairs apart.
    EXPECT_NEAR(top, 1000.0f, 1.0f);  // v² / 2g with the space rise
}

TEST_F(PenguinAbilityTest, TheDiveForecastNeedsHeightAFullChargeAndTheObstacleUnderTheDive) {
    auto* obstacle = MakeBox<ObstacleGeneral>("Walrus", {-500, 50}, {100, 100});
    obstacle->positiveColliderYPosition = 100;
    obstacle->leftColliderBorderOffset = 50;
    obstacle->rightColliderBorderOffset = 50;
    obstacle->isCollidableAvailible = true;
    penguin->gravityAccelerationDownMoving = -1500;
    // From 400 above the top the dive falls 3000 / s²: it lands after sqrt(2 * 400 / 3000) s.
    const float t = std::sqrt(2 * 400 / 3000.0f);
    // The fall of 3000 is the ability's 1500 plus the gravity's 1500. It takes about 0.516 s, in
    // which the penguin moves about 516 to the left; a case placed at `target - reach` therefore
    // lands on `target`.
    const float reach = -1000 * t;
    struct Case {
        const char* what;
        float y;
        float x;
        float charge;
        bool hit;
    };
    const float left = obstacle->LeftColliderXPosition();
    const float right = obstacle->RightColliderXPosition();
    // The obstacle's top is at 100, so y 399 is 299 above it and just under the needed 300, while
    // y 500 is the 400 that `reach` was worked out for. No frame advances inside the loop, so each
    // case is judged by its own landing alone.
    for (Case c :
         {Case{"under 300 above", 399, -reach - 500, 1, false}, Case{"uncharged", 500, -reach - 500, 0.5f, false},
          Case{"over the middle", 500, -reach - 500, 1, true},
          Case{"at the left edge", 500, left - reach + 0.5f, 1, true},
          Case{"past the left edge", 500, left - reach - 1.0f, 1, false},
          Case{"at the right edge", 500, right - reach - 0.5f, 1, true},
          Case{"before the right edge", 500, right - reach + 1.0f, 1, false}}) {
        SCOPED_TRACE(c.what);
        Fly({c.x, c.y, 0}, {-1000, 0});
        ability->currentAbilityPart = c.charge;
        EXPECT_EQ(penguin->IsFlyingCharacterWithRumblehornAbilityHitObstacle(*obstacle), c.hit);
    }
    ability->currentAbilityPart = 1;
    // At a low frame rate the landing steps over the obstacle between two
    // frames: the step counts, though neither frame's landing is on it.
    Fly({right - reach + 1.0f, 500, 0}, {-1000, 0});
    EXPECT_FALSE(penguin->IsFlyingCharacterWithRumblehornAbilityHitObstacle(*obstacle));
    // A new frame is what turns two landings into a step. At 1000 a second an eighth of a second
    // covers 125 units, more than the 102 between the landings 1 beyond either edge.
    engine::Time::AdvanceFrame(1.0 / 8.0, 0.125);
    Fly({left - reach - 1.0f, 500, 0}, {-1000, 0});
    EXPECT_TRUE(penguin->IsFlyingCharacterWithRumblehornAbilityHitObstacle(*obstacle));
    // Two evaluations in one frame are no step.
    EXPECT_FALSE(penguin->IsFlyingCharacterWithRumblehornAbilityHitObstacle(*obstacle));
    // A frame that rises across the line 300 above the top: the step counts
    // from where a dive begun on the line would land, not from the landing
    // under it. From 10 and from 600 above the top, the landings are `low`
    // and `high` ahead of the penguin; the line's, taken on the step, `onLine`.
    const auto ahead = [](float above) { return -1000 * std::sqrt(2 * above / 3000.0f); };
    const float low = ahead(10);
    const float high = ahead(600);
    // A straight line between the two landings, not the root formula: `low` is about -82, `high`
    // about -632, and `onLine` about -352, where the formula for 300 would give about -447.
    const float onLine = low + (high - low) * (300 - 10) / (600.0f - 10);
    struct Rise {
        const char* what;
        float x;
        bool hit;
    };
    // The first penguin lands at about -89, -360 and -640 for low, line and high, so the walrus
    // lies in the part above the line and counts. The second lands at about -365, -635 and -915:
    // the walrus is crossed only below the line, where no dive can begin.
    for (Rise r : {Rise{"on it from the line up", -500 - (onLine + high) / 2, true},
                   Rise{"on it only from under the line", -500 - (low + onLine) / 2, false}}) {
        SCOPED_TRACE(r.what);
        // Neither frame's own landing is on the walrus.
        ASSERT_TRUE(r.x + low > right || r.x + low < left);
        ASSERT_TRUE(r.x + high > right || r.x + high < left);
        engine::Time::AdvanceFrame(1.0 / 8.0, 0.125);
        Fly({r.x, 110, 0}, {-1000, 0});
        EXPECT_FALSE(penguin->IsFlyingCharacterWithRumblehornAbilityHitObstacle(*obstacle));
        engine::Time::AdvanceFrame(1.0 / 8.0, 0.125);
        Fly({r.x, 700, 0}, {-1000, 0});
        EXPECT_EQ(penguin->IsFlyingCharacterWithRumblehornAbilityHitObstacle(*obstacle), r.hit);
    }
    // The same place as "over the middle", which hits while flying, so only the state can turn the
    // answer to false here.
    Fly({-reach - 500, 500, 0}, {-1000, 0});
    penguin->SetCurrentFlyingCharacterState(S::AbilityRumblehorn);
    EXPECT_FALSE(penguin->IsFlyingCharacterWithRumblehornAbilityHitObstacle(*obstacle));
    penguin->SetCurrentFlyingCharacterState(S::SpaceLaunch);
    EXPECT_FALSE(penguin->IsFlyingCharacterWithRumblehornAbilityHitObstacle(*obstacle));
}

// Squash and stretch.

class ScaleTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        target = engine::GameObject::Create("Penguin")->transform();
        helper = target->gameObject()->AddComponent<ScaleCharacterHelper>();
        ScalingInfo info;
        info.scalingType = ScalingType::Stretch;
        info.scaleTime = 0.1f;
        info.scaleIdleTime = 0.05f;
        // After the empty first member come the lowest and highest percent, then the speeds at
        // which they apply. A speed of 1000 thus gives the full 0.3 on x and 0.2 on y, the numbers
        // the tests below expect.
        info.xSpeedInfo = {{}, 0.0f, 0.3f, 0.0f, 1000.0f};
        info.ySpeedInfo = {{}, 0.0f, 0.2f, 0.0f, 1000.0f};
        helper->scalingInfos.push_back(info);
        info.scalingType = ScalingType::XSquash;
        helper->scalingInfos.push_back(info);
    }
    engine::Transform* target = nullptr;
    ScaleCharacterHelper* helper = nullptr;
};

TEST_F(ScaleTest, SpeedPercentsClampAndIgnoreTheSign) {
    const ScalingInfo::SpeedInfo info{{}, 0.1f, 0.3f, 100.0f, 300.0f};
    struct Case {
        float speed;
        float percent;
    };
    // Between the bounds the percent is linear: 200 is halfway from 100 to 300, so it gives 0.2,
    // halfway from 0.1 to 0.3.
    for (Case c : {Case{50, 0.1f}, Case{-50, 0.1f}, Case{200, 0.2f}, Case{-200, 0.2f}, Case{900, 0.3f}}) {
        EXPECT_NEAR(info.ScalePercent(c.speed), c.percent, 1e-5f) << c.speed;
    }
    // Equal bounds: a step, never NaN.
    const ScalingInfo::SpeedInfo step{{}, 0.0f, 0.3f, 100.0f, 100.0f};
    EXPECT_EQ(step.ScalePercent(99), 0.0f);
    EXPECT_FLOAT_EQ(step.ScalePercent(100), 0.3f);
}

TEST_F(ScaleTest, DeformHoldReturnAndStop) {
    helper->StartScale(target, ScalingType::Stretch, {1000, 1000}, {1, 1, 1});
    EXPECT_TRUE(helper->CanScale());
    for (int i = 0; i < 10; ++i) helper->UpdateScale(target, 0.01f);
    // Linear, arriving after the scale time.
    EXPECT_NEAR(target->localScale().x, 1.3f, 1e-4f);
    // Ten steps of 0.01 may add up to slightly less than 0.1 in floats, so the change to the hold
    // is given up to three more frames.
    for (int i = 0; i < 3 && helper->CurrentScaleType() == ScaleCharacterHelper::ScaleState::ScalePositive; ++i)
        helper->UpdateScale(target, 0.01f);
    EXPECT_NEAR(target->localScale().y, 0.8f, 1e-4f);
    EXPECT_EQ(target->localScale().z, 1.0f);
    EXPECT_EQ(helper->CurrentScaleType(), ScaleCharacterHelper::ScaleState::ScaleIdle);
    // The bound makes a scale that never ends fail at the check below instead of hanging the test.
    for (int i = 0; i < 40 && helper->CanScale(); ++i) helper->UpdateScale(target, 0.01f);
    EXPECT_FALSE(helper->CanScale());
    EXPECT_EQ(target->localScale(), (Vector3{1, 1, 1}));

    // XSquash deforms the other way; None changes nothing.
    helper->StartScale(target, ScalingType::XSquash, {1000, 1000}, {1, 1, 1});
    helper->StartScale(target, ScalingType::None, {0, 0}, {2, 2, 2});
    // Still the XSquash value, so the None call and its base scale of 2 replaced nothing. Stretch
    // gives 1.3 and 0.8; here the signs turn and the result is 0.7 and 1.2.
    EXPECT_NEAR(helper->XPercent(), -0.3f, 1e-5f);
    for (int i = 0; i < 11; ++i) helper->UpdateScale(target, 0.01f);
    EXPECT_NEAR(target->localScale().x, 0.7f, 1e-4f);
    EXPECT_NEAR(target->localScale().y, 1.2f, 1e-4f);
}

TEST_F(ScaleTest, OneLongFrameStopsAtTheTargetAndAnUnknownKindDoesNotStart) {
    helper->StartScale(target, ScalingType::Stretch, {1000, 1000}, {1, 1, 1});
    helper->UpdateScale(target, 0.09f);
    helper->UpdateScale(target, 1.0f);  // far past the rest of the phase
    EXPECT_NEAR(target->localScale().x, 1.3f, 1e-4f);
    EXPECT_NEAR(target->localScale().y, 0.8f, 1e-4f);
    // Without a stop at the target, 1.09 s at this rate would take y to 1 - 0.2 * 10.9, about
    // -1.18, and turn the penguin upside down.
    EXPECT_GT(target->localScale().y, 0.0f);

    // This helper has no scaling infos at all, so the start must be refused with a warning and
    // leave nothing running.
    auto fresh = engine::GameObject::Create("Other")->AddComponent<ScaleCharacterHelper>();
    fresh->StartScale(target, ScalingType::YSquash, {1000, 1000}, {1, 1, 1});
    EXPECT_FALSE(fresh->CanScale());
    EXPECT_TRUE(log->Contains(engine::LogType::Warning, "No scaling info for type YSquash"));
}

// The egg.

class EggTest : public testsupport::EngineTest {
protected:
    EggCharacter* Lay(Vector3 at, float gravity, bool flipped) {
        auto* go = engine::GameObject::Create("Egg");
        go->transform()->SetPosition(at);
        auto* egg = go->AddComponent<EggCharacter>();
        // Position, gravity and speed are all in place before Init, which works out the start
        // velocity from them.
        egg->gravityAcceleration = gravity;
        egg->defaultXSpeed = 60;
        egg->Init(flipped);
        return egg;
    }
};

TEST_F(EggTest, TheEggLandsAsItsStartSpeedSays) {
    EggCharacter* ground = Lay({0, 0, 0}, 0, false);
    ground->UpdateEggCharacter(1.0f / 60.0f);
    EXPECT_FALSE(ground->IsNeedMoving());

    // No gravity: down from 70 in exactly 0.35 s.
    EggCharacter* flat = Lay({0, 70, 0}, 0, false);
    // 70 / 0.35 = 200 downward. The seven steps of 0.05 below add up to the same 0.35 s.
    EXPECT_FLOAT_EQ(flat->FlyingVelocity().y, -200.0f);
    for (int i = 0; i < 7; ++i) flat->UpdateEggCharacter(0.05f);
    EXPECT_NEAR(flat->transform()->position().y, 0.0f, 1e-3f);
    EXPECT_FALSE(flat->IsNeedMoving());

    // Pulled down by g, it is still -g 0.35² / 2 up after 0.35 s: the start keeps g 0.35.
    EggCharacter* pulled = Lay({0, 70, 0}, -1000, false);
    for (int i = 0; i < 7; ++i) pulled->UpdateEggCharacter(0.05f);
    // That is 61.25. The narrow tolerance also requires steps that are exact under constant
    // gravity: moving by the new speed alone in steps of 0.05 would be off by 1000 * 0.35 * 0.05 /
    // 2 = 8.75.
    EXPECT_NEAR(pulled->transform()->position().y, 1000 * 0.35f * 0.35f / 2, 0.01f);
    EXPECT_TRUE(pulled->IsNeedMoving());

    EggCharacter* flipped = Lay({0, 70, 0}, 0, true);
    EXPECT_FLOAT_EQ(flipped->FlyingVelocity().x, -60.0f);
    // Empty name lists pick nothing.
    EXPECT_TRUE(flipped->CurrentInitAnimationName().empty());
}

}  // namespace
}  // namespace flighttest
