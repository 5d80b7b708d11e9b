#pragma once
#include <string>
#include <vector>

#include "framework/SingletonBehaviour.h"
#include "platform/core/Delegate.h"
#include "platform/core/Event.h"
#include "platform/core/Routine.h"
#include "platform/time/DateTime.h"
#include "platform/time/TimeSpan.h"
#include "screens/GUIScreenType.h"

class LevelsManager;
class ProposalManager;
class GUIScreenManager;

// The application shell: start-up order, the frame loop, the global time
// scale and the lifecycle events.
class GameManager : public SingletonBehaviour<GameManager> {
public:
    static constexpr float INTERVAL_BETWEEN_FORCED_GAME_START = 0.3f;
    // Seconds of scaled time without a tap before the idle interstitial.
    static constexpr int IDLE_INTERSTITIAL_SECONDS = 60;

    // Once at creation, after the pre-loaded managers exist.
    static engine::Event<>& OnGameAwake();
    // Every move to or from the background, and once after start-up:
    // (isEnteredBackground, isStartApplication, time since the last change).
    static engine::Event<bool, bool, engine::TimeSpan>& OnGameSuspend();
    // The application quits, before the stored settings are flushed.
    static engine::Event<>& OnGameUnload();
    // Once at start-up, after the post-loaded managers exist and before the
    // level is made: the screen manager builds the always-present screens.
    static engine::Event<>& OnGamePreLoad();
    // Once at start-up, after the level exists and the first screen was chosen.
    static engine::Event<>& OnGamePostLoad();
    // The platform reports low memory.
    static engine::Event<>& OnGameMemoryWarning();
    // At most once a start: the stored application version differs from the running one.
    static engine::Event<>& OnApplicationVersionChanged();
    // Whenever IsGamePaused really changes.
    static engine::Event<bool>& OnGamePause();

    // The GUI camera's zoom, from the screen against the GUI reference size;
    // worked out on first use and kept.
    static float DefaultCameraZoom();
    // A run starts.
    static engine::Event<>& OnGameStart();
    // The results screen of a run was shown.
    static engine::Event<>& OnGameStop();
    // A restart has rebuilt the level.
    static engine::Event<>& OnGameRestart();
    // Scale of effects and GUI pixels: 1 on a high-resolution sprite platform, else 2.
    static float GameMultiplier();

    std::vector<std::string> preLoadedManagerTemplates;
    std::vector<std::string> postLoadedManagersTemplates;
    std::vector<engine::GameObject*> loadedManagers;
    std::string resetPrefs = "ResetPrefs";

    template <class V>
    void Fields(V& v) {
        v("preLoadedManagerTemplates", preLoadedManagerTemplates);
        v("postLoadedManagersTemplates", postLoadedManagersTemplates);
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    bool IsPersonalDataRemovingInProgress() const { return isPersonalDataRemovingInProgress; }
    bool IsStartApplication() const { return isStartApplication; }
    bool IsApplicationStarted() const { return isPrivacyCallbackReturned; }

    void StartGame(bool isForced);
    void StopGame(GUIScreenType nextScreenType);
    void RestartGame();
    void PauseGame(bool isPaused, engine::Component* pauseSender);
    bool IsGamePaused() const { return isGamePaused; }
    void SetIsGamePaused(bool value);
    void ChangeTimeScale(float targetTimeScale);
    void ChangeTimeScale(float startValue, float finalValue, float duration);
    float TimeScale() const;
    void SetTimeScale(float value);

    // At the end of the current frame, on the shell; nothing without a shell.
    static void CallInNextFrame(engine::Action<> callback);
    // Seconds of scaled time since the last tap, as the idle interstitial counts them.
    int IdleSeconds() const { return waitTime; }

    static engine::DateTime LastBackgroundStateChangeTime();
    static void SetLastBackgroundStateChangeTime(engine::DateTime value);

    // After the framework services are ready: the post-loaded managers, the
    // level, then the first screen in the deferred step.
    void StartApplication();
    void CheckSuspendEvent(bool isEnteredBackground, bool isStartApplication);
    void ResetPrefs();
    void IsInter() {}
    void OnApplicationPause(bool isPaused) override;
    void OnApplicationQuit() override;
    void OnMemoryWarning();

private:
    void CreateManagers(const std::vector<std::string>& templates, const char* listName);
    void DeferredStart();
    void CheckApplicationVersion();
    void UpdateDailyPublisherFlags();
    void UpdateTimeScaleRamp();
    void UpdateIdleCounter();
    engine::Routine IdleInterstitialRoutine();
    engine::Routine EndOfFrameExecution(engine::Action<> callback);
    void InterstitialCloseCallBack(bool value, const std::string& adid);
    void ApplicationEnteredBackground(bool isEnteredBackground);
    LevelsManager* CachedLevelsManager();

    bool isGamePaused = false;
    float timeScaleBeforePause = 1.0f;
    std::vector<engine::Component*> pauseSenders;
    engine::Ref<LevelsManager> cachedLevelsManager;
    float currentTimeScaleChangingTime = 0.0f;
    float timeScaleChangingDuration = 0.0f;
    float startTimeScale = 1.0f;
    float finalTimeScale = 1.0f;
    bool isPrivacyCallbackReturned = false;
    bool isStartApplication = false;
    bool isPersonalDataRemovingInProgress = false;
    bool isEnter = false;
    int waitTime = 0;
    engine::Coroutine waitCorotine;
};
