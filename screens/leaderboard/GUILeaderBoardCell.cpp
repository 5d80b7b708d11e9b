/*
 * Fills leaderboard rows with rank, name, score and flag, and keeps the next league's threshold
 * row in view while the list scrolls. A player row's SetScore for a LeaderboardInfo hands its
 * parts to the name, score and flag setters, which tolerate a missing text or sprite. A threshold
 * row also listens to its scroll view: Initialize hooks it, SetIsFreeScrolling records its resting
 * place, and later content moves position it from there.
 */
#include "screens/leaderboard/GUILeaderBoardCell.h"

#include <string>

#include "framework/pool/ObjectPoolHelper.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "progression/LeagueManager.h"
#include "screens/LeaderboardScrollView.h"

ENGINE_REGISTER_COMPONENT(GUILeaderBoardCell);
ENGINE_REGISTER_COMPONENT(GUIPlayerGameCenterCell);
ENGINE_REGISTER_COMPONENT(GUIUserGameCenterCell);
ENGINE_REGISTER_COMPONENT(GUILeagueThresholdCell);

using Modules::General::Obsolete::ObjectPoolHelper;

namespace {
// Changes only ASCII letters, whatever the locale: "se" becomes "SE", and other bytes pass
// unchanged.
std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return out;
}
}  // namespace

// [SECTION] Ranked rows

void GUILeaderboardGameCenterBaseCell::Awake() {
    GUILeaderBoardCell::Awake();
    CreateCell();
}

void GUILeaderboardGameCenterBaseCell::SetRank(int value) {
    rank = value;
    if (rankTextMesh) rankTextMesh->SetText(std::to_string(value + 1));
}

void GUILeaderboardGameCenterBaseCell::Shutdown() { ObjectPoolHelper::ReturnToPool(gameObject()); }

// [SECTION] Player rows

void GUIPlayerGameCenterCell::SetScore(float value) {
    score = value;
    // The text drops the fraction, so 1234.9 shows as 1234, while score keeps the full value.
    if (valueTextMesh) valueTextMesh->SetText(std::to_string(static_cast<long long>(value)));
}

void GUIPlayerGameCenterCell::SetScore(const LeaderboardInfo& info) {
    SetName(info.nickname);
    SetScore(info.value.Score);
    SetFlag(Upper(info.countryCode));
}

void GUIPlayerGameCenterCell::SetName(std::string_view nickName) {
    if (ownerTextMesh) ownerTextMesh->SetLiteralText(nickName);
}

// Changes only the texts; the stored rank and score and the flag stay until they are set again.
void GUIPlayerGameCenterCell::MakeEmpty() {
    if (rankTextMesh) rankTextMesh->SetText("");
    SetName(DEFAULT_USER_NAME);
    if (valueTextMesh) valueTextMesh->SetText("");
}

const std::string& GUIPlayerGameCenterCell::Name() const {
    // The method returns a reference, so the empty result needs a string that outlives the call.
    static const std::string none;
    return ownerTextMesh ? ownerTextMesh->Text() : none;
}

// Reads back the flag on show, so a code that was replaced comes back as "XX".
std::string GUIPlayerGameCenterCell::CountryCode() const { return countrySprite ? countrySprite->spriteName() : ""; }

void GUIPlayerGameCenterCell::SetFlag(std::string code) {
    if (!countrySprite) return;
    const auto& flags = countrySprite->collection();
    if (code.empty() || !flags || !flags->HasSprite(code)) code = DEFAULT_COUNTRY_CODE_NAME;
    countrySprite->SetSprite(code);
}

void GUIUserGameCenterCell::SetCountry(std::string_view countryCode) { SetFlag(std::string(countryCode)); }

// [SECTION] League threshold rows

void GUILeagueThresholdCell::Initialize(LeaderboardScrollView* view, const League& league) {
    // Leaves the earlier view first, so a row initialized again is not hooked twice or still
    // driven by the old view.
    if (leaderboardScrollView)
        leaderboardScrollView->OnContentPositionChange -=
            {this, &GUILeagueThresholdCell::ScrollView_OnContentPositionChange};
    leaderboardScrollView = view;
    if (view) view->OnContentPositionChange += {this, &GUILeagueThresholdCell::ScrollView_OnContentPositionChange};
    cachedLeague = league;
    hasLeague = true;
    SetScore(league.distanceForReach);
    if (ownerTextMesh) ownerTextMesh->SetText(league.leagueName);
    if (cupSprite && !league.cupSpriteName.empty()) cupSprite->SetSprite(league.cupSpriteName);
}

void GUILeagueThresholdCell::SetIsFreeScrolling(bool value) {
    isFreeScrolling = value;
    // The place is recorded whether the flag goes on or off. Call this with the row at its
    // laid-out place; on a pinned row it would store the pinned position as the resting one.
    const engine::Vector3 p = transform()->localPosition();
    cachedStartLocalPosition = {p.x, p.y};
}

void GUILeagueThresholdCell::Shutdown() {
    if (leaderboardScrollView)
        leaderboardScrollView->OnContentPositionChange -=
            {this, &GUILeagueThresholdCell::ScrollView_OnContentPositionChange};
    // With the reference cleared, a second call does nothing, as when OnDestroy follows an earlier
    // Shutdown.
    leaderboardScrollView = nullptr;
}

void GUILeagueThresholdCell::OnDestroy() { Shutdown(); }

void GUILeagueThresholdCell::ScrollView_OnContentPositionChange() {
    if (!isFreeScrolling || !hasLeague || !leaderboardScrollView) return;
    LeagueManager* leagues = leaderboardScrollView->CachedLeagueManager();
    const League* next = leagues ? leagues->NextLeague() : nullptr;
    // The next league is looked up on each move, so once the player reaches this one the row is no
    // longer repositioned.
    if (!next || next->leagueKey != cachedLeague.leagueKey) return;
    const float offset = leaderboardScrollView->ContentOffsetValueCached();
    const float size = SizeValue();
    // Tests whether the row's top edge would pass the view's top. With size 100 and resting y
    // -500, offset 200 gives -250 and the row rests; offset 480 gives 30, so it is pinned at -50 -
    // 480 = -530, its top edge exactly at zero.
    if (offset + cachedStartLocalPosition.y + size * 0.5f > 0.0f)
        transform()->SetLocalPosition({cachedStartLocalPosition.x, -size * 0.5f - offset, 0.0f});
    else
        transform()->SetLocalPosition({cachedStartLocalPosition.x, cachedStartLocalPosition.y, 0.0f});
}
