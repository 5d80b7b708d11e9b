// The game's obstacle templates: each kind loads as its class and kind, and
// each of its hittable parts, met by the penguin's own capsule cast, is a
// contact with that kind.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "CourseKinds.h"
#include "SourcePaths.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider2D.h"
#include "platform/resources/Template.h"
#include "platform/resources/TemplateRef.h"
#include "progression/ContentManager.h"
#include "progression/StatisticsManager.h"
#include "tests/flight/FlightTestSupport.h"

using namespace engine;
using coursetest::Kind;
using coursetest::Kinds;

namespace {

// Fixture on top of the flight tests, which bring the penguin and the list of contacts. It loads
// obstacles from the game's own assets, places them out of reach of the ground and restores the
// penguin between casts. The tests destroy each obstacle before they make the next, or a later
// cast could meet a leftover collider at the same spot.
class ObstacleKindsTemplatesTest : public flighttest::FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        // The Course/ names are looked up under the data path, so it has to point at the real
        // assets before a test instantiates anything.
        Application::SetDataPath(GAME_SOURCE_DIR "/assets");
        GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
    }

    // Returns null both when the template gives no object and when its root carries no
    // ObstacleGeneral, so callers assert on the result before they use it.
    ObstacleGeneral* Place(const Kind& kind) {
        GameObject* go = Instantiate(std::string("Course/") + kind.name);
        ObstacleGeneral* obstacle = go ? go->GetComponent<ObstacleGeneral>() : nullptr;
        // High above the ground, so the cast meets only the obstacle.
        if (obstacle) obstacle->Init({0, 600, 0}, 100000);
        return obstacle;
    }

    // The penguin back in flight, out of whatever the last contact made of it.
    void ResetPenguin() {
        // A contact can leave the penguin parented to the obstacle it hit. It is detached first,
        // or destroying that obstacle would take the penguin along.
        penguin->transform()->SetParent(nullptr, true);
        penguin->deathType = FlyingCharacterDeathType::None;
        penguin->timeBeforeNextGroundCollision = -1;
        penguin->characterCollider->SetEnabled(true);
        // Tests compare the whole list, so nothing from an earlier cast may stay in it.
        contacts.clear();
    }
};

// Compares the type found from the template's name alone with the one the live component reports,
// since the two come by different routes. A collider finds its obstacle by looking up the
// hierarchy, so another CollidableObject in between would take the contact instead; the second
// inner loop rules that out.
TEST_F(ObstacleKindsTemplatesTest, EachKindLoadsAsItsClassAndItsCollidersResolveToIt) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.name);
        EXPECT_EQ(ContentManager::ObstacleTypeOf(TemplateRef(std::string("Course/") + kind.name)), kind.type);
        ObstacleGeneral* obstacle = Place(kind);
        ASSERT_NE(obstacle, nullptr);
        EXPECT_TRUE(kind.isClass(obstacle));
        EXPECT_EQ(obstacle->GetObstacleType(), kind.type);
        EXPECT_EQ(obstacle->Type(), kind.contact);
        for (const char* part : kind.parts) {
            Transform* child = obstacle->transform()->Find(part);
            ASSERT_NE(child, nullptr) << part;
            EXPECT_NE(child->gameObject()->GetComponent<Collider2D>(), nullptr) << part;
        }
        // The true argument takes in inactive objects too, so parts that start switched off are
        // checked as well.
        for (Collider2D* collider : obstacle->GetComponentsInChildren<Collider2D>(true)) {
            EXPECT_EQ(collider->gameObject()->GetComponentInParent<CollidableObject>(true), obstacle)
                << collider->gameObject()->name();
        }
        // Immediate, because the loop goes on within the same frame and a deferred destroy would
        // leave this obstacle standing beside the next one.
        Object::DestroyImmediate(obstacle->gameObject());
    }
}

// Uses a fresh obstacle for each part and leaves only that part's colliders enabled, so a contact
// can't come from a neighbouring part that stands in the way.
TEST_F(ObstacleKindsTemplatesTest, EachPartMetByTheCastIsAContactWithItsKind) {
    for (const Kind& kind : Kinds()) {
        for (const char* part : kind.parts) {
            SCOPED_TRACE(std::string(kind.name) + "/" + part);
            ObstacleGeneral* obstacle = Place(kind);
            ASSERT_NE(obstacle, nullptr);
            Collider2D* hit = nullptr;
            for (Collider2D* collider : obstacle->GetComponentsInChildren<Collider2D>(true)) {
                // Compares the bare object name, so a part listed as a path would match nothing
                // and stop the test at the null check below.
                const bool isPart = collider->gameObject()->name() == part;
                // This also switches on a part that the template left disabled.
                collider->SetEnabled(isPart);
                if (isPart) hit = collider;
            }
            ASSERT_NE(hit, nullptr);
            ResetPenguin();
            const Vector3 at = hit->transform()->position();
            // The penguin starts 90 units to the right of the part. At 2000 units per second the
            // single update of 0.05 s covers about 100 units, so it gets as far as the part's own
            // position.
            Fly({at.x + 90, at.y, 0}, {-2000, 0});
            penguin->UpdateFlyingCharacter(0.05f);
            // The whole list is compared, so a contact reported twice fails just as a missing one
            // does.
            EXPECT_EQ(contacts, std::vector<CollidableType>{kind.contact});
            EXPECT_FALSE(obstacle->isCollidableAvailible);
            // The penguin has to be off the obstacle before the obstacle goes.
            ResetPenguin();
            Object::DestroyImmediate(obstacle->gameObject());
        }
    }
}

// A penguin coming in low from the front meets the part the kind is named
// after: the legs knock it down, the rear end swallows it.
TEST_F(ObstacleKindsTemplatesTest, ALowPenguinFromTheFrontMeetsTheMoosesNamedPart) {
    const struct {
        const char* name;
        float height;  // of the penguin's centre above the moose's foot
        FlyingCharacterState state;
        FlyingCharacterDeathType death;
    } cases[] = {
        {"MooseLegs", 20, FlyingCharacterState::DeathFalling, FlyingCharacterDeathType::MooseLegs},
        {"MooseLegs", 40, FlyingCharacterState::DeathFalling, FlyingCharacterDeathType::MooseLegs},
        {"MooseAss", 40, FlyingCharacterState::Finish, FlyingCharacterDeathType::AssStick},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(c.height));
        GameObject* go = Instantiate(std::string("Course/") + c.name);
        auto* moose = go ? go->GetComponent<ObstacleGeneral>() : nullptr;
        ASSERT_NE(moose, nullptr);
        moose->Init({0, 600, 0}, 100000);
        ResetPenguin();
        // ResetPenguin doesn't touch the flight state, and the case before ended in DeathFalling
        // or Finish, so the character is initialised anew before it flies again.
        penguin->InitFlyingCharacter(false);
        Fly({250, 600 + c.height, 0}, {-2000, 0});
        // Stops at the first state other than Flying, so that later updates can't change the
        // outcome. Five updates cover about 500 units, from x 250 to -250; a penguin that misses
        // the moose is still Flying then and fails the state check.
        for (int i = 0; i < 5 && penguin->CurrentFlyingCharacterState() == FlyingCharacterState::Flying; ++i) {
            penguin->UpdateFlyingCharacter(0.05f);
        }
        EXPECT_EQ(penguin->CurrentFlyingCharacterState(), c.state);
        EXPECT_EQ(penguin->DeathType(), c.death);
        Object::DestroyImmediate(go);
    }
}

// Most penguins come down on a moose from above its front, as a run's arcs
// fall: on the legs kind they meet the legs, not the rear end behind them.
TEST_F(ObstacleKindsTemplatesTest, APenguinComingDownOnTheLegsKindsFrontMeetsItsLegs) {
    // The three approaches fall at about 50, 45 and 37 degrees. Without gravity, the first would
    // be at x 75, height 123.5 after 0.1 s: 140 - 65 and 200 - 76.5.
    const struct {
        float x, y;  // of the penguin's centre against the moose's foot
        engine::Vector2 velocity;
    } cases[] = {{140, 200, {-650, -765}}, {180, 220, {-700, -700}}, {160, 180, {-800, -600}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        GameObject* go = Instantiate(std::string("Course/MooseLegs"));
        auto* moose = go ? go->GetComponent<ObstacleGeneral>() : nullptr;
        ASSERT_NE(moose, nullptr);
        moose->Init({0, 600, 0}, 100000);
        ResetPenguin();
        penguin->InitFlyingCharacter(false);
        Fly({c.x, 600 + c.y, 0}, c.velocity);
        // Ten updates make half a second. Even the slowest approach, 650 units per second, covers
        // about 325 units in that time and ends far behind the moose's foot.
        for (int i = 0; i < 10 && penguin->CurrentFlyingCharacterState() == FlyingCharacterState::Flying; ++i) {
            penguin->UpdateFlyingCharacter(0.05f);
        }
        EXPECT_EQ(penguin->CurrentFlyingCharacterState(), FlyingCharacterState::DeathFalling);
        EXPECT_EQ(penguin->DeathType(), FlyingCharacterDeathType::MooseLegs);
        Object::DestroyImmediate(go);
    }
}

// Checks the folder and the content list against the kinds. A new template file is picked up by
// the directory walk with no change here, while a new kind reaches the second check only through
// Kinds().
TEST_F(ObstacleKindsTemplatesTest, EveryCourseTemplateLoadsAnObstacleNamesAKindAndEachKindIsListed) {
    const std::filesystem::path course = GAME_SOURCE_DIR "/assets/templates/Course";
    for (const auto& entry : std::filesystem::directory_iterator(course)) {
        // The manager's own template shares the folder, so it is left out by its name.
        if (entry.path().extension() != ".json" || entry.path().stem() == "ObstacleManager") continue;
        const std::string name = "Course/" + entry.path().stem().string();
        SCOPED_TRACE(name);
        GameObject* made = Instantiate(std::string_view(name));
        ASSERT_NE(made, nullptr);
        // Parts of an obstacle (a hole's piranhas) are templates of their own.
        if (made->GetComponent<ObstacleGeneral>()) {
            EXPECT_NE(ContentManager::ObstacleTypeOf(TemplateRef(name)), ObstacleType::None);
        }
        Object::DestroyImmediate(made);
    }
    std::ifstream file(GAME_SOURCE_DIR "/assets/templates/Flight/ContentManager.json");
    // A missing or malformed file makes parse throw, which fails the test.
    const nlohmann::json content = nlohmann::json::parse(file);
    std::vector<std::string> listed;
    // The list is read from the first component of the template, so ContentManager has to stay at
    // index 0 there.
    for (const auto& entry : content["components"][0]["fields"]["obstacles"]) listed.push_back(entry["template"]);
    for (const Kind& kind : Kinds()) {
        const std::string name = std::string("Course/") + kind.name;
        EXPECT_NE(std::find(listed.begin(), listed.end(), name), listed.end()) << name;
    }
}

}  // namespace
