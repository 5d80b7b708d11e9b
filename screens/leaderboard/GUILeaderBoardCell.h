#pragma once
#include <string>
#include <string_view>

#include "guikit/layout/GUILayoutCell.h"
#include "guikit/text/SpriteTextMesh.h"
#include "online/LeaderboardInfo.h"
#include "platform/core/Object.h"
#include "platform/math/Vector2.h"
#include "platform/sprites/Sprite.h"
#include "progression/League.h"

class LeaderboardScrollView;

// A leaderboard row: its template size holds on every platform.
class GUILeaderBoardCell : public GUILayoutCell {
public:
    template <class V>
    void Fields(V& v) {
        GUILayoutCell::Fields(v);
    }

protected:
    void MultiplyRetinaSize() override {}
};

// A ranked row with a score; rows live in pools.
class GUILeaderboardGameCenterBaseCell : public GUILeaderBoardCell {
public:
    engine::Ref<SpriteTextMesh> rankTextMesh;

    template <class V>
    void Fields(V& v) {
        GUILeaderBoardCell::Fields(v);
        v("rankTextMesh", rankTextMesh);
    }

    void Awake() override;

    int Rank() const { return rank; }
    // Shown as rank + 1.
    void SetRank(int value);
    virtual float Score() const { return score; }
    virtual void SetScore(float value) { score = value; }
    virtual void SetScore(const LeaderboardInfo& info) = 0;
    // Back to the row's pool.
    virtual void Shutdown();

protected:
    virtual void CreateCell() {}

    int rank = 0;
    float score = 0.0f;
};

// Another player's row: name, score and flag.
class GUIPlayerGameCenterCell : public GUILeaderboardGameCenterBaseCell {
public:
    static constexpr const char* DEFAULT_COUNTRY_CODE_NAME = "XX";
    static constexpr const char* DEFAULT_USER_NAME = "User";

    engine::Ref<SpriteTextMesh> ownerTextMesh;
    engine::Ref<SpriteTextMesh> valueTextMesh;
    engine::Ref<engine::Sprite> countrySprite;

    template <class V>
    void Fields(V& v) {
        GUILeaderboardGameCenterBaseCell::Fields(v);
        v("ownerTextMesh", ownerTextMesh);
        v("valueTextMesh", valueTextMesh);
        v("countrySprite", countrySprite);
    }

    using GUILeaderboardGameCenterBaseCell::SetScore;
    void SetScore(float value) override;
    // Outside input: the name is shown as typed, the country code upper-cased
    // and checked against the flag collection.
    void SetScore(const LeaderboardInfo& info) override;
    // As typed: never read as style codes or a text key.
    void SetName(std::string_view nickName);
    void MakeEmpty();
    const std::string& Name() const;
    std::string CountryCode() const;

protected:
    // Sets the flag; a code the collection lacks, or none, shows "XX".
    void SetFlag(std::string code);
};

// The player's own row.
class GUIUserGameCenterCell : public GUIPlayerGameCenterCell {
public:
    using GUIPlayerGameCenterCell::SetScore;
    // The player's own code is used unchanged (not upper-cased).
    void SetCountry(std::string_view countryCode);
    void CreateNewRecordArrow() {}
    void ShowArrow() {}
    void HideArrow() {}
};

// One league's threshold row; pinned to the top of the view while it is the
// next league and free scrolling is on.
class GUILeagueThresholdCell : public GUIPlayerGameCenterCell {
public:
    engine::Ref<engine::Sprite> cupSprite;

    template <class V>
    void Fields(V& v) {
        GUIPlayerGameCenterCell::Fields(v);
        v("cupSprite", cupSprite);
    }

    void Initialize(LeaderboardScrollView* view, const League& league);
    bool IsFreeScrolling() const { return isFreeScrolling; }
    void SetIsFreeScrolling(bool value);
    const League* CachedLeague() const { return hasLeague ? &cachedLeague : nullptr; }
    // Unhooks from the view; the row stays out of its pool.
    void Shutdown() override;
    void OnDestroy() override;

private:
    void ScrollView_OnContentPositionChange();

    engine::Ref<LeaderboardScrollView> leaderboardScrollView;
    League cachedLeague;
    bool hasLeague = false;
    engine::Vector2 cachedStartLocalPosition{};
    bool isFreeScrolling = false;
};
