/*
 * Builds the world that league map tests run in: statistics, a league ladder and, on request, a
 * map with its checkpoints. SetUp makes the managers; a test then adjusts them, calls MakeMap and
 * runs frames until the map reports that it has appeared. Objects are put together while inactive
 * and switched on last, so components start with their data in place. The pointers kept here are
 * plain views of objects in the engine's world and do not own them.
 */
#pragma once
#include <map>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/sprites/SlicedSprite.h"
#include "platform/sprites/Sprite.h"
#include "progression/League.h"
#include "progression/LeagueManager.h"
#include "progression/StatisticsManager.h"
#include "screens/BigboardMap.h"
#include "screens/bigboard/BigboardCheckpointInfo.h"
#include "screens/bigboard/BigboardMainViewRect.h"
#include "screens/bigboard/BigboardSpritesPositionizer.h"
#include "support/EngineTest.h"

namespace screenstest {

// A league ladder of four leagues after the start, and a league map built
// in code: a window 800 wide, a strip of four backgrounds (600 wide unless
// asked), and one
// checkpoint per league 400 apart leftwards from x -200 on the strip, each
// with its road and fill. Sprites have no sheet: only their boxes count.
class BigboardFixture : public testsupport::EngineTest {
protected:
    // One league of the ladder; SetUp copies the four fields into a League.
    struct LeagueRow {
        const char* key;
        int index;
        float threshold;
        float gems;
    };
    // The start checkpoint ("default_legue") is in no league list.
    static constexpr LeagueRow kLadder[] = {{"bronze_1_key", 0, 100.0f, 5.0f},
                                            {"bronze_2_key", 1, 300.0f, 10.0f},
                                            {"silver_1_key", 2, 600.0f, 20.0f},
                                            {"rubin_key", 3, 1000.0f, 50.0f}};
    // The distance between checkpoints less 88, which is 312. It has to change together with the
    // spacing used in MakeMap.
    static constexpr float kRoadLength = 400.0f - 88.0f;

    void SetUp() override {
        EngineTest::SetUp();
        stats = engine::GameObject::Create("Statistics")->AddComponent<StatisticsManager>();
        engine::GameObject* go = engine::GameObject::Create("Leagues");
        // Keeps the manager from starting with an empty list; it is switched on after the ladder
        // is filled.
        go->SetActive(false);
        leagues = go->AddComponent<LeagueManager>();
        for (const LeagueRow& row : kLadder) {
            League league;
            league.leagueKey = row.key;
            league.leagueIndex = row.index;
            league.distanceForReach = row.threshold;
            league.leagueGemsReward = row.gems;
            leagues->leagues.push_back(league);
        }
        go->SetActive(true);
        // The event is static and outlives the test, so TearDown has to take this handler off
        // again.
        BigboardMap::OnBigboardAppear() += {this, &BigboardFixture::OnAppear};
    }
    void TearDown() override {
        // Left in place, the handler would point to a destroyed fixture when a later test's map
        // appears.
        BigboardMap::OnBigboardAppear() -= {this, &BigboardFixture::OnAppear};
        EngineTest::TearDown();
    }
    void OnAppear() { ++appearCount; }

    static engine::SlicedSprite* AddSliced(engine::Transform* parent, const char* name, engine::Vector2 size,
                                           engine::SpriteAnchor anchor) {
        engine::GameObject* go = engine::GameObject::Create(name);
        go->transform()->SetParent(parent, false);
        auto* sprite = go->AddComponent<engine::SlicedSprite>();
        sprite->SetDimensions(size);
        sprite->SetAnchor(anchor);
        return sprite;
    }

    // Makes a checkpoint at x on its parent, with a circle, a road and a fill. The link to the
    // next checkpoint is left to the caller, because that one may not exist yet.
    BigboardCheckpointInfo* AddCheckpoint(engine::Transform* parent, const std::string& key, float x) {
        engine::GameObject* go = engine::GameObject::Create("CP_" + key);
        go->transform()->SetParent(parent, false);
        go->transform()->SetLocalPosition({x, 0.0f, 0.0f});
        auto* checkpoint = go->AddComponent<BigboardCheckpointInfo>();
        checkpoint->leagueKey = key;
        engine::GameObject* circle = engine::GameObject::Create("Circle");
        circle->transform()->SetParent(go->transform(), false);
        checkpoint->checkpointSprite = circle->AddComponent<engine::Sprite>();
        // Anchored at its right edge, a road that is made wider grows leftwards, towards the next
        // checkpoint.
        checkpoint->nextCheckpointRoadSprite =
            AddSliced(go->transform(), "Road", {10, 125}, engine::SpriteAnchor::MiddleRight);
        checkpoint->nextCheckpointFillSprite =
            AddSliced(go->transform(), "Fill", {10, 50}, engine::SpriteAnchor::MiddleRight);
        return checkpoint;
    }

    // Checkpoints "default_legue", then the ladder's; the last has no road.
    BigboardMap* MakeMap(bool withPositionizer = true, float backgroundWidth = 600.0f) {
        engine::GameObject* root = engine::GameObject::Create("Map");
        // Stays inactive until every reference is set; the map would otherwise start half built.
        root->SetActive(false);
        map = root->AddComponent<BigboardMap>();
        engine::GameObject* content = engine::GameObject::Create("Content");
        content->transform()->SetParent(root->transform(), false);
        map->contentRootBone = content;
        engine::GameObject* strip = engine::GameObject::Create("Strip");
        strip->transform()->SetParent(content->transform(), false);
        // Without the positionizer there are no backgrounds and no view window, and the map's
        // reference to it stays unset.
        if (withPositionizer) {
            engine::GameObject* view = engine::GameObject::Create("View");
            view->transform()->SetParent(content->transform(), false);
            auto* rect = view->AddComponent<BigboardMainViewRect>();
            rect->size = {800, 400};
            positionizer = strip->AddComponent<BigboardSpritesPositionizer>();
            positionizer->mainViewRect = rect;
            // Four backgrounds of 600 make a strip 2400 wide against a window of 800. They get no
            // positions here.
            for (int i = 0; i < 4; ++i) {
                positionizer->sprites.emplace_back(
                    AddSliced(strip->transform(), "Bg", {backgroundWidth, 300}, engine::SpriteAnchor::MiddleCenter));
            }
            map->bigboardSpritePositionizer = positionizer;
        }
        // Keeps the checkpoints in ladder order for linking; the map by key sorts them by name and
        // would lose it.
        std::vector<BigboardCheckpointInfo*> made;
        // The start checkpoint is at -200, and the leagues follow at -600, -1000, -1400 and -1800.
        made.push_back(AddCheckpoint(strip->transform(), "default_legue", -200.0f));
        for (int i = 0; i < 4; ++i)
            made.push_back(AddCheckpoint(strip->transform(), kLadder[i].key, -600.0f - 400.0f * i));
        // Five checkpoints get four links; the last one keeps no next checkpoint, which marks the
        // end of the road.
        for (std::size_t i = 0; i + 1 < made.size(); ++i) made[i]->nextCheckpoint = made[i + 1];
        for (BigboardCheckpointInfo* c : made) {
            map->checkPointInfo.emplace_back(c);
            checkpoints[c->leagueKey] = c;
        }
        engine::GameObject* label = engine::GameObject::Create("Label");
        label->transform()->SetParent(root->transform(), false);
        map->distanceLabelParentTransform = label->transform();
        map->distanceTextMesh = label->AddComponent<SpriteTextMesh>();
        // The three speeds differ, so the time a move takes shows which of them was used.
        map->reachedStateMovingVelocity = 3000.0f;
        map->newProgressMovingVelocity = 1500.0f;
        map->firstTimeMovingVelocity = 6000.0f;
        root->SetActive(true);
        return map;
    }

    // Runs until the map has appeared (at most a minute of frames).
    bool RunUntilAppeared() {
        // 60 * 60 is 3600 frames, a minute at 60 frames a second; the result is false if the map
        // has not appeared by then. The count is not reset, so after a first appearance this
        // returns true without waiting for another.
        return engine->RunUntil([&] { return appearCount > 0; }, 60 * 60);
    }

    StatisticsManager* stats = nullptr;
    LeagueManager* leagues = nullptr;
    BigboardMap* map = nullptr;
    // Null until MakeMap runs, and still null after it when no positionizer was asked for.
    BigboardSpritesPositionizer* positionizer = nullptr;
    // Checkpoints by league key, the start one under "default_legue"; a repeated key would replace
    // the earlier entry.
    std::map<std::string, BigboardCheckpointInfo*> checkpoints;
    int appearCount = 0;
};

}  // namespace screenstest
