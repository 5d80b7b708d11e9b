// The course markers of a run: the best-score flag and line, the league
// lines ahead, their reaching, their move with the camera and the ice hole's
// reflection on them.
#include <algorithm>
#include <cmath>

#include "flight/AudioManager.h"
#include "flight/FlyingCharacter.h"
#include "flight/Level.h"
#include "framework/CustomDebug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/resources/Template.h"
#include "progression/LeagueManager.h"
#include "progression/StatisticsManager.h"
#include "progression/UpgradeAutomaticInfo.h"
#include "progression/UpgradeManager.h"
#include "world/BestScoreFlag.h"
#include "world/BestScoreLine.h"
#include "world/LeagueLine.h"
#include "world/ParticleSystemManager.h"

namespace {
// How far from the current distance, ahead or behind, a league line may be when it is created. It
// is in distance units, not world units.
constexpr float kLeagueLineReach = 1000.0f;
constexpr const char* kLineReachedEffect = "FxBoundEnd";

// Without statistics the best is zero, which the callers read as having no best yet.
float StoredBest() {
    StatisticsManager* statistics = StatisticsManager::InstanceIfExist();
    return statistics ? statistics->MaxDistance() : 0.0f;
}

// Both ends belong to the span, and left must be the smaller value or nothing lies inside.
bool InSpan(float x, float left, float right) { return left <= x && x <= right; }
}  // namespace

// Makes an object from the template under the level and returns its marker component. The result
// is null when nothing could be made or the component is missing, so callers test it. In the
// second case the object is destroyed, so no markerless copy stays in the scene.
template <class T>
T* Level::CreateCourseMarker(const std::string& templateName, engine::Vector3 offset) {
    engine::GameObject* made =
        engine::Instantiate(std::string_view(templateName), offset, engine::Quaternion::identity(), transform());
    T* marker = made ? made->GetComponent<T>() : nullptr;
    if (made && !marker) {
        CustomDebug::LogError("Template " + templateName + " has no course marker");
        engine::Object::Destroy(made);
    }
    return marker;
}

// [SECTION] Placing

void Level::PlaceLevelLines() {
    PlaceBestScoreMarkers();
    // Cleared for each run, so passing the best is celebrated once per run.
    isBestScoreReached = false;
    LeagueManager* leagues = LeagueManager::InstanceIfExist();
    // This is the run's own list of leagues still waiting for a line. PlaceLeagueLinesInReach
    // removes entries as it places them, so the list is filled again here.
    currentLeagues = leagues ? leagues->Leagues() : std::vector<League>{};
    currentLeagueLineIndex = 0;
}

void Level::PlaceBestScoreMarkers() {
    const float best = StoredBest();
    // Without a best distance there is nothing to mark, and the level gets neither flag nor line.
    if (!(best > 0.0f)) return;
    // The reverse of the distance sum in UpdateLevel: a best of 300 with multiplier 1.5 lies 200
    // world units away, and the sign is negative because the flight goes towards negative x.
    const float xPosition = -best / currentScoreMultiplier;
    if (!bestScoreFlagTemplate.empty()) {
        if (auto* flag = CreateCourseMarker<BestScoreFlag>(bestScoreFlagTemplate, initBestScoreFlagOffset)) {
            flag->Init(relativeDeadCharactersSpeed, xPosition);
            // The position given to Init is counted from the run's start, so the penguin's start x
            // is added afterwards.
            flag->CachedTransform()->Translate({initialCurrentFlyingChatacterXPosition, 0.0f, 0.0f});
            bestScoreFlag = flag;
        }
    }
    if (bestScoreLineTemplate.empty()) {
        // Passing the best still plays its effect, sounds and event, without the line.
        CustomDebug::LogError("A best distance exists but the level has no best-score line template");
        return;
    }
    if (auto* line = CreateCourseMarker<BestScoreLine>(bestScoreLineTemplate, initBestScoreLineOffset)) {
        line->Init(relativeDeadCharactersSpeed, xPosition);
        line->CachedTransform()->Translate({initialCurrentFlyingChatacterXPosition, 0.0f, 0.0f});
        bestScoreLine = line;
    }
}

float Level::CourseMarkerXPosition(float courseDistance) const {
    // A marker follows this share of the camera's travel after it is made,
    // so the rest of the way to it shrinks by the same share.
    const float speed = relativeDeadCharactersSpeed.x;
    // At distance 200 and speed 0.5 the lead is 200 * 0.5 / 0.5 = 200, so a line for 1000 with
    // multiplier 1 gets -1200. At distance zero the lead is zero and the formula equals the one
    // for the best score. A speed of 1 or more would divide by zero or turn the sign, so it gets
    // no lead.
    const float lead = speed < 1.0f ? distance * speed / (1.0f - speed) : 0.0f;
    return -(courseDistance + lead) / currentScoreMultiplier;
}

// Called in every flying frame. League lines are created only when the flight comes near them, and
// only while the league manager reports a fake league.
void Level::PlaceLeagueLinesInReach() {
    LeagueManager* leagues = LeagueManager::InstanceIfExist();
    if (!leagues || !leagues->IsFakeLeague() || leagueLineTemplate.empty()) return;
    const float best = StoredBest();
    // Going from the back lets an entry be erased without shifting those still to be visited.
    for (std::size_t i = currentLeagues.size(); i-- > 0;) {
        const float reach = currentLeagues[i].distanceForReach;
        // Leagues the stored best has already reached get no line. At distance 2500 a league at
        // 3400 is placed, while one at 3600 waits until the distance is 2600.
        if (!(reach > best) || std::fabs(reach - distance) > kLeagueLineReach) continue;
        // Removed before the line is made, so a template that fails is tried once per league and
        // not again in each frame.
        currentLeagues.erase(currentLeagues.begin() + static_cast<std::ptrdiff_t>(i));
        auto* line = CreateCourseMarker<LeagueLine>(leagueLineTemplate, initLeagueLineOffset);
        if (!line) continue;
        line->Init(relativeDeadCharactersSpeed, CourseMarkerXPosition(reach), reach);
        line->CachedTransform()->Translate({initialCurrentFlyingChatacterXPosition, 0.0f, 0.0f});
        // Lines not reached yet stay in threshold order, whatever order they came in.
        const auto from =
            leagueLines.begin() +
            std::min<std::ptrdiff_t>(currentLeagueLineIndex, static_cast<std::ptrdiff_t>(leagueLines.size()));
        // The search starts behind the lines already reached, so the current index stays valid.
        // With 1000 and 3000 still ahead, a line for 2000 goes between them, and one with an equal
        // threshold goes after the existing one. Empty entries are passed over.
        const auto at = std::upper_bound(from, leagueLines.end(), reach, [](float value, const auto& placed) {
            return placed && value < placed->LineDistanceForReach();
        });
        leagueLines.insert(at, engine::Ref<LeagueLine>(line));
    }
}

// [SECTION] Reaching

void Level::PlayLineReachedEffects(engine::Transform* line) {
    if (ParticleSystemManager* effects = ParticleSystemManager::InstanceIfExist()) {
        // With a line the effect sits at the line's own origin and moves along with it. Without
        // one it plays in world space where the penguin is.
        if (line) {
            effects->PlaySystemOnce(kLineReachedEffect, {}, engine::Quaternion::identity(), line, TransformMode::Local);
        } else {
            effects->PlaySystemOnce(kLineReachedEffect, CurrentFlyingCharacterPosition(),
                                    engine::Quaternion::identity(), transform(), TransformMode::World);
        }
    }
    if (AudioManager* audio = AudioManager::InstanceIfExist()) {
        audio->PlayAudioWithKey("penguin_esketit");
        audio->PlayAudioWithKey("announcer_amazing_kick");
    }
}

// Compares the distance with the stored best and with the next league line only. The best in the
// statistics changes after the flight, in ShowLeaderBoard, so it is a fixed target here.
void Level::CheckLevelLinesReached() {
    const float best = StoredBest();
    if (!isBestScoreReached && best > 0.0f && distance >= best) {
        // Set before the effects and the event, because the distance stays above the best in later
        // frames and would set them off again.
        isBestScoreReached = true;
        if (BestScoreLine* line = bestScoreLine.get()) line->StopLineReachEffect();
        PlayLineReachedEffects(bestScoreLine ? bestScoreLine->CachedTransform() : nullptr);
        OnBestScoreLineReached().Invoke();
    }
    // Also covers an empty list and the case where all placed lines are behind the penguin.
    if (currentLeagueLineIndex < 0 || currentLeagueLineIndex >= static_cast<int>(leagueLines.size())) return;
    LeagueLine* line = leagueLines[static_cast<std::size_t>(currentLeagueLineIndex)].get();
    if (!line || distance < line->LineDistanceForReach()) return;
    line->StopLineReachEffect();
    PlayLineReachedEffects(line->CachedTransform());
    // At most one league line is reached per call; a second one already passed follows in the next
    // frame. The index moves on before the event, so listeners find the next line as the current
    // one.
    ++currentLeagueLineIndex;
    OnLeagueLineReached().Invoke();
}

// [SECTION] Moving, re-placing, clearing

void Level::UpdateLevelLines(engine::Vector2 move) {
    if (BestScoreFlag* flag = bestScoreFlag.get()) flag->UpdateFlag(move);
    if (BestScoreLine* line = bestScoreLine.get()) line->UpdateLine(move);
    for (auto& league : leagueLines) {
        if (league) league->UpdateLine(move);
    }
}

// Rebuilds only the best-score flag and line. The reached flag is left as it is, so a best passed
// earlier in the run is not celebrated again.
void Level::UpdateLevelLinesPosition() {
    DestroyBestScoreMarkers();
    PlaceBestScoreMarkers();
}

// Only the upgrade that changes the distance multiplier matters here, since marker positions are
// divided by it.
void Level::UpgradeManager_OnUpgradeLeveledUp(UpgradeType type) {
    if (type != UpgradeType::VelocityIncreasing) return;
    UpgradeManager* upgrades = UpgradeManager::InstanceIfExist();
    auto* upgrade =
        upgrades ? dynamic_cast<UpgradeVelocityIncreasing*>(upgrades->GetUpgradeInfo(UpgradeType::VelocityIncreasing))
                 : nullptr;
    if (!upgrade) return;
    const float multiplier = upgrade->CurrentVelocityIncreasingValue().distanceMultiplier;
    // A level that leaves the multiplier as it was needs no event and no new markers.
    if (multiplier == currentScoreMultiplier) return;
    // The new value is stored first, because the markers rebuilt below read it from the field.
    currentScoreMultiplier = multiplier;
    OnScoreMultiplierUpdate().Invoke(multiplier);
    UpdateLevelLinesPosition();
}

// The hole's right end comes first in the arguments, while InSpan wants the left one first. Each
// line standing between the two ends at this moment starts its reflection.
void Level::IceHoleObstacle_OnIceHoleEntered(engine::Vector3 right, engine::Vector3 left) {
    if (BestScoreLine* line = bestScoreLine.get();
        line && InSpan(line->CachedTransform()->position().x, left.x, right.x))
        line->StartReflectionEffect();
    for (auto& league : leagueLines) {
        if (league && InSpan(league->CachedTransform()->position().x, left.x, right.x)) league->StartReflectionEffect();
    }
}

void Level::DestroyBestScoreMarkers() {
    if (BestScoreFlag* flag = bestScoreFlag.get()) engine::Object::Destroy(flag->gameObject());
    if (BestScoreLine* line = bestScoreLine.get()) {
        // The line gives its effects back before it is destroyed, so they do not go down with it.
        line->ReturnEffects();
        engine::Object::Destroy(line->gameObject());
    }
    // With the references cleared, a second call finds nothing to destroy, and the update and
    // reach checks skip the missing markers.
    bestScoreFlag = nullptr;
    bestScoreLine = nullptr;
}

// Only the objects and their list go here. The league index and the reached flag are reset by
// PlaceLevelLines when the next run is built.
void Level::DestroyLevelLines() {
    DestroyBestScoreMarkers();
    for (auto& league : leagueLines) {
        if (!league) continue;
        league->ReturnEffects();
        engine::Object::Destroy(league->gameObject());
    }
    leagueLines.clear();
}
