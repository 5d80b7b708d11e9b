/*
 * Sends the penguin into one object at a time and checks which missions that contact completes.
 * The fixture writes a mission list to the preferences, builds a manager with a child mission for
 * each type, and notes in `reached` the missions that arrive at their goal. The tests then put the
 * penguin in flight, step it by hand, and compare the record or the progress with the expected
 * result. The preferences are written before the manager's object is switched on.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "flight/FlightTestSupport.h"
#include "framework/CustomPrefs.h"
#include "platform/anim/AnimationCurve.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "progression/MissionGenerator.h"
#include "progression/MissionQuantitative.h"
#include "progression/MissionsManager.h"
#include "progression/StatisticsManager.h"

using namespace engine;
using namespace flighttest;
using MT = MissionType;

namespace {

// Contacts of the penguin as the daily missions count them.
class FlyingCharacterMissionsTest : public FlightTest {
protected:
    void SetUp() override {
        FlightTest::SetUp();
        // Equals the minMatchesForDailyMissions of 3 set in MakeMissions, so the player is just at
        // the threshold.
        GameObject::Create("Statistics")->AddComponent<StatisticsManager>()->SetMatchesCount(3);
    }

    // The stored set of these types, in progress, each with a goal of one.
    MissionsManager* MakeMissions(const std::vector<MT>& types) {
        // Types 4 and 7 would give "[4,7]". The bracket closes at the value equal to the last one,
        // so the types must be distinct and at least one must be given.
        std::string list = "[";
        for (MT t : types) {
            CustomPrefs::SetInt("mission_progress_state_" + EnumToString(t), 2);
            list += std::to_string(static_cast<int>(t)) + (t == types.back() ? "]" : ",");
        }
        CustomPrefs::SetString("active_missions_list", list);
        GameObject* go = GameObject::Create("Missions");
        // Inactive until the end, so that the manager finds its generator, match minimum and
        // missions in place when it is activated.
        go->SetActive(false);
        auto* manager = go->AddComponent<MissionsManager>();
        manager->missionGenerator = go->AddComponent<MissionGenerator>();
        manager->minMatchesForDailyMissions = 3;
        for (MT t : types) {
            GameObject* child = GameObject::Create(EnumToString(t));
            child->transform()->SetParent(go->transform());
            auto* m = child->AddComponent<MissionQuantitative>();
            m->missionType = t;
            m->neededValueType = MissionValueType::FixedValue;
            m->neededFixedValue = 1.0f;
            m->OnMissionStateChanged +=
                Action<MissionBase*, MissionProgressType>([this](MissionBase* m, MissionProgressType s) {
                    if (s == MissionProgressType::Reached) reached.push_back(m->Type());
                });
            manager->allMissions.emplace_back(m);
        }
        go->SetActive(true);
        return manager;
    }

    // Filled in order of notification, so a comparison with a list checks the order as well.
    std::vector<MT> reached;
};

TEST_F(FlyingCharacterMissionsTest, ContactsCountForTheirMissions) {
    const std::vector<MT> counted = {MT::SealHunt, MT::WalrusesHunt, MT::Snowmania, MT::PenguinHunt, MT::BouncyPengui};
    struct Case {
        CollidableType type;
        std::vector<MT> missions;
    };
    // DeathCharacter reaches two missions, BouncyPengui first, although `counted` names
    // PenguinHunt first. An empty list means that none of the five may be reached.
    const Case cases[] = {
        {CollidableType::Seal, {MT::SealHunt}},
        {CollidableType::SealMoron, {MT::SealHunt}},
        {CollidableType::WalrusFrida, {MT::WalrusesHunt}},
        {CollidableType::WalrusCarl, {MT::WalrusesHunt}},
        {CollidableType::WalrusCrazy, {MT::WalrusesHunt}},
        {CollidableType::IceHill, {MT::Snowmania}},
        {CollidableType::DeathCharacter, {MT::BouncyPengui, MT::PenguinHunt}},
        {CollidableType::Ground, {}},
        {CollidableType::Coin, {}},
        {CollidableType::Stone, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(EnumToString(c.type));
        CustomPrefs::DeleteAll();
        // Set again after the wipe, so each case starts at the threshold.
        GameObject::Find("Statistics")->GetComponent<StatisticsManager>()->SetMatchesCount(3);
        reached.clear();
        MissionsManager* missions = MakeMissions(counted);
        // Without this check, the cases that expect nothing would also pass if no mission had been
        // loaded.
        ASSERT_EQ(missions->CurrentMissions().size(), counted.size());
        // The penguin falls onto the ground after the object.
        GameObject* box = nullptr;
        if (c.type != CollidableType::Ground) {
            auto* pass = MakeBox<PassThrough>("Object", {-30, 50}, {20, 20});
            pass->type = c.type;
            pass->isNextCollideAvailable = true;
            box = pass->gameObject();
        }
        // In 0.1 s the penguin moves about 100 left and 100 down, passing the object near (-30,
        // 50) before the ground.
        Fly({0, 100, 0}, {-1000, -1000});
        penguin->UpdateFlyingCharacter(0.1f);
        EXPECT_EQ(reached, c.missions);
        if (box) Object::DestroyImmediate(box);
        Object::DestroyImmediate(missions->gameObject());
    }
}

TEST_F(FlyingCharacterMissionsTest, AFinishedSwimCountsOneSubzero) {
    MissionsManager* missions = MakeMissions({MT::Subzero});
    MissionBase* subzero = missions->CurrentMissions().front().get();
    // Raised from 1 so that a single count cannot finish the mission.
    static_cast<MissionQuantitative*>(subzero)->neededFixedValue = 3.0f;
    Fly({0, 100, 0}, {-1000, 0});
    penguin->StartSwimming(-500.0f, {-1000, 500}, 0.5f, AnimationCurve(), 100.0f, false, ScalingType::None);
    for (int frame = 0; frame < 60; ++frame) penguin->UpdateFlyingCharacter(1.0f / 60.0f);
    EXPECT_EQ(penguin->CurrentFlyingCharacterState(), FlyingCharacterState::Flying);
    // Progress is a fraction of the goal: one swim gives 1/3, and times 3 that is a count of 1.
    EXPECT_FLOAT_EQ(subzero->Progress() * subzero->NeededValue(), 1.0f);
}

}  // namespace
