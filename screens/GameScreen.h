#pragma once
#include <string>

#include "flight/LevelState.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/math/Vector3.h"
#include "platform/resources/TemplateRef.h"
#include "screens/GUIScreen.h"
#include "screens/IGUIScreenBackButton.h"

class GUILayoutCell;
class GUILayouter;
class Level;
class LeagueManager;
class LevelsManager;
class MissionNotification;
class ParticleSystemHandler;
class ProgressBarColor;
class SpriteTextMesh;
class StatisticsManager;
class TutorialSubScreen;

namespace engine {
class SkeletonAnimation;
class UIItem;
}  // namespace engine

// The screen of a run: its full-screen main button is the run's kick input,
// a bar shows the distance against the league's goal with pointers for the
// current and the best distance, and it hosts the tutorial hints and the
// mission toast. Made anew for every run.
class GameScreen : public GUIScreen, public IGUIScreenBackButton {
public:
    // Runs after the shell's update, so the label beside the bar's cup ends
    // every frame with the goal; the pointer's label carries the distance.
    static constexpr int ExecutionOrder = 100;

    // A pointer over the bar, slid by the sizes of the two cells around it.
    struct DistancePointer {
        engine::Ref<SpriteTextMesh> distanceLabel;
        engine::Ref<GUILayoutCell> leftDistanceCell;
        engine::Ref<GUILayoutCell> rightDistanceCell;
        engine::Ref<engine::GameObject> pointerObject;

        template <class V>
        void Fields(V& v) {
            v("distanceLabel", distanceLabel);
            v("leftDistanceCell", leftDistanceCell);
            v("rightDistanceCell", rightDistanceCell);
            v("pointerObject", pointerObject);
        }
    };

    engine::Ref<engine::UIItem> mainButton;
    engine::Ref<SpriteTextMesh> distanceLabel;
    engine::TemplateRef tutorialTemplate;
    engine::Ref<GUILayoutCell> tutorialParentCell;
    engine::Ref<GUILayouter> tutorialParentCellLayouter;
    engine::Ref<GUILayouter> distanceRootLayouter;
    engine::Ref<GUIControl> distanceBarControl;
    engine::Ref<ProgressBarColor> distanceBar;
    DistancePointer currentDistancePointer;
    DistancePointer maxDistancePointer;
    engine::Ref<engine::Transform> progressBarEffectParentTransform;
    engine::Ref<MissionNotification> missionNotification;
    engine::Ref<engine::SkeletonAnimation> chestAnimation;

    template <class V>
    void Fields(V& v) {
        GUIScreen::Fields(v);
        v("mainButton", mainButton);
        v("distanceLabel", distanceLabel);
        v("tutorialTemplate", tutorialTemplate);
        v("tutorialParentCell", tutorialParentCell);
        v("tutorialParentCellLayouter", tutorialParentCellLayouter);
        v("distanceRootLayouter", distanceRootLayouter);
        v("distanceBarControl", distanceBarControl);
        v("distanceBar", distanceBar);
        v("currentDistancePointer", currentDistancePointer);
        v("maxDistancePointer", maxDistancePointer);
        v("progressBarEffectParentTransform", progressBarEffectParentTransform);
        v("missionNotification", missionNotification);
        v("chestAnimation", chestAnimation);
    }

    // The main button went down / up.
    static engine::Event<>& OnMainButtonClicked();
    static engine::Event<>& OnMainButtonReleased();

    // The label texts: the run's distance from the level and the goal from
    // the screen's own update, both whole numbers rounded down.
    static std::string DistanceText(float distance);

    TutorialSubScreen* Tutorial();
    void CreateTutorialSubScreen();
    void ShowDistanceBar(bool isShowNeeded);
    void UpdateDistanceProgressBar(float deltaTime);
    void ApplyBackAction() override;

    using GUIScreen::Hide;
    using GUIScreen::Show;
    void Show(const Callback& onFinished, bool isImmediately, float delay, bool callInvokes) override;

    void MainButton_OnDown();
    void MainButton_OnUp();
    void Level_OnLevelStateChanged(LevelState state, engine::Vector3 position);
    void Level_OnDistanceChanged(float distance);

    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;

private:
    void UpdatePointer(DistancePointer& pointer, float fraction, float distance);
    LeagueManager* CachedLeagueManager();
    StatisticsManager* CachedStatisticsManager();
    LevelsManager* CachedLevelsManager();

    engine::Ref<Level> currentLevel;
    engine::Ref<TutorialSubScreen> tutorial;
    engine::Ref<LeagueManager> cachedLeagueManager;
    engine::Ref<StatisticsManager> cachedStatisticsManager;
    engine::Ref<LevelsManager> cachedLevelsManager;
    engine::Ref<ParticleSystemHandler> progressBarEffect;
    bool isMaxDistancePointerGone = false;
};
