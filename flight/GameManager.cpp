/*
 * Drives the application from boot to shutdown and publishes its stages as static events. Awake
 * creates the pre-loaded managers, StartApplication creates the later ones and the level, and
 * DeferredStart opens the menu or a tutorial game and lets Update begin ticking levels and
 * proposals. Starting and stopping a game hand the level work to the screen manager as a callback.
 * Pause and time scale share one saved scale, so a change made during a pause takes effect on
 * resume. Beside this, a coroutine counts idle seconds towards an interstitial.
 */
#include "flight/GameManager.h"

#include <algorithm>
#include <cstdint>

#include "flight/AudioManager.h"
#include "flight/Level.h"
#include "flight/LevelsManager.h"
#include "framework/CustomDebug.h"
#include "framework/CustomPrefs.h"
#include "framework/Scheduler.h"
#include "framework/native/KXApplicationStateRegister.h"
#include "framework/native/KXMemoryWarningManager.h"
#include "guikit/screen/ScreenDimensions.h"
#include "guikit/sprites/SpriteBaseMesh.h"
#include "monetization/KXNotificationManager.h"
#include "monetization/KXVibrationManager.h"
#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Template.h"
#include "progression/ProposalManager.h"
#include "progression/StatisticsManager.h"
#include "progression/TutorialManager.h"
#include "publisher/ad/QuelbyADInterstitialLogic.h"
#include "publisher/plugin/QuelbyPlugin.h"
#include "publisher/plugin/QuelbySDKInit.h"
#include "publisher/utils/QYDebug.h"
#include "screens/GUIManager.h"
#include "screens/GUIPopupManager.h"
#include "screens/GUIScreenManager.h"

ENGINE_REGISTER_COMPONENT(GameManager);

namespace {
// This key and the next one are used with CustomPrefs; the remaining keys go straight to
// PlayerPrefs. The two groups must not be mixed up when reading a value back.
constexpr const char* kApplicationVersionKey = "application_version";
constexpr const char* kLastBackgroundStateChangeTimeKey = "last_background_state_change_time";
constexpr const char* kShowTimeKey = "QY_ShowTime";
constexpr const char* kShowKey = "QY_Show";
constexpr const char* kVideoTimeKey = "QY_VideoTime";
constexpr const char* kVideoUpKey = "QY_VideoUP";
constexpr const char* kBannerCountKey = "QYBanner";
// With a stored count of 3 the idle timer is held at 0; from 4 on it may run.
constexpr int kMinBannerCountForIdleInterstitial = 4;
constexpr std::int64_t kSecondsPerDay = 86400;

// Gathers the static state in one object, so that a reset can replace all of it in a single
// assignment.
struct Statics {
    engine::Event<> onGameAwake;
    engine::Event<bool, bool, engine::TimeSpan> onGameSuspend;
    engine::Event<> onGameUnload;
    engine::Event<> onGamePreLoad;
    engine::Event<> onGamePostLoad;
    engine::Event<> onGameMemoryWarning;
    engine::Event<> onApplicationVersionChanged;
    engine::Event<bool> onGamePause;
    engine::Event<> onGameStart;
    engine::Event<> onGameStop;
    engine::Event<> onGameRestart;
    // A negative value marks the zoom as not yet computed.
    float defaultCameraZoom = -1.0f;
};
Statics& statics() {
    static Statics s;
    // The reset callback assigns a fresh Statics, which drops all subscribers and makes the zoom
    // be computed again.
    static engine::StaticReset reset{"GameManager", [] { s = Statics{}; }};
    return s;
}

// Null both when there is no levels manager and when it has no current level, so callers need one
// check.
Level* CurrentLevel() {
    LevelsManager* levels = LevelsManager::InstanceIfExist();
    return levels ? levels->CurrentLevel() : nullptr;
}
}  // namespace

// The accessors return references, so subscribers and the code that invokes an event work on the
// same object.
engine::Event<>& GameManager::OnGameAwake() { return statics().onGameAwake; }
engine::Event<bool, bool, engine::TimeSpan>& GameManager::OnGameSuspend() { return statics().onGameSuspend; }
engine::Event<>& GameManager::OnGameUnload() { return statics().onGameUnload; }
engine::Event<>& GameManager::OnGamePreLoad() { return statics().onGamePreLoad; }
engine::Event<>& GameManager::OnGamePostLoad() { return statics().onGamePostLoad; }
engine::Event<>& GameManager::OnGameMemoryWarning() { return statics().onGameMemoryWarning; }
engine::Event<>& GameManager::OnApplicationVersionChanged() { return statics().onApplicationVersionChanged; }
engine::Event<bool>& GameManager::OnGamePause() { return statics().onGamePause; }
engine::Event<>& GameManager::OnGameStart() { return statics().onGameStart; }
engine::Event<>& GameManager::OnGameStop() { return statics().onGameStop; }
engine::Event<>& GameManager::OnGameRestart() { return statics().onGameRestart; }

// Computed on the first call and then kept, so a later change of screen size does not alter it
// until the statics are reset.
float GameManager::DefaultCameraZoom() {
    float& zoom = statics().defaultCameraZoom;
    if (zoom < 0.0f) {
        const float byHeight =
            static_cast<float>(engine::Screen::height()) / static_cast<float>(ScreenDimensions::Height());
        const float byWidth =
            static_cast<float>(engine::Screen::width()) / static_cast<float>(ScreenDimensions::Width());
        // The height ratio picks the rule. Ratios of 0.5 by height and 0.75 by width give 0.5, the
        // smaller; 2.0 and 1.5 give 2.0, the larger.
        zoom = byHeight < 1.0f ? std::min(byWidth, byHeight) : std::max(byWidth, byHeight);
    }
    return zoom;
}

// This build's sprite toolkit has no high-resolution mode.
float GameManager::GameMultiplier() { return 2.0f; }

void GameManager::Awake() {
    SingletonBehaviour<GameManager>::Awake();
    KXMemoryWarningManager::RegisterMemoryWarning({this, &GameManager::OnMemoryWarning});
    engine::Time::SetTargetFrameRate(60);
    engine::Screen::SetOrientation(engine::ScreenOrientation::AutoRotation);
    engine::Screen::SetAutorotateToPortrait(false);
    engine::Screen::SetAutorotateToPortraitUpsideDown(false);
    engine::Screen::SetAutorotateToLandscapeLeft(true);
    engine::Screen::SetAutorotateToLandscapeRight(true);
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    // The managers are created before the awake event fires, so one that subscribes during its
    // creation still hears it.
    CreateManagers(preLoadedManagerTemplates, "preLoadedManagerTemplates");
    OnGameAwake().Invoke();
    if (QuelbyPlugin* plugin = QuelbyPlugin::Instance()) plugin->Init();
}

void GameManager::OnEnable() {
    Modules::General::KXApplicationStateRegister::OnApplicationEnteredBackground +=
        {this, &GameManager::ApplicationEnteredBackground};
}

// Mirrors OnEnable, so a disabled manager gets no background notices and repeated enabling does
// not stack handlers.
void GameManager::OnDisable() {
    Modules::General::KXApplicationStateRegister::OnApplicationEnteredBackground -=
        {this, &GameManager::ApplicationEnteredBackground};
}

void GameManager::Start() {
    // Input stays locked for this sender until DeferredStart enables it with the same one.
    GUIManager::InputDisable(this);
    waitCorotine = StartCoroutine(IdleInterstitialRoutine());
    UpdateDailyPublisherFlags();
    // Nothing waits for the login: its answer arrives as a message later.
    if (QuelbySDKInit* login = QuelbyMoveBehaviourSingleton<QuelbySDKInit>::Instance()) login->ShowLogin();
}

void GameManager::CallInNextFrame(engine::Action<> callback) {
    // Without a live manager there is nothing to run the coroutine, and the callback is dropped.
    if (GameManager* shell = InstanceIfExist()) shell->StartCoroutine(shell->EndOfFrameExecution(std::move(callback)));
}

// The callback is taken by value so that it lives in the coroutine's frame; a reference could
// dangle by the time the frame ends.
engine::Routine GameManager::EndOfFrameExecution(engine::Action<> callback) {
    co_await engine::EndOfFrame();
    if (callback) callback();
}

// Adds one to waitTime per pass, about once a second, while UpdateIdleCounter sets it back on
// input. The routine ends when an ad is shown, and InterstitialCloseCallBack starts a new one, so
// counting rests while the ad is up.
engine::Routine GameManager::IdleInterstitialRoutine() {
    while (true) {
        if (waitTime >= IDLE_INTERSTITIAL_SECONDS) {
            QuelbyADInterstitialLogic* interstitial = QuelbyADInterstitialLogic::Instance();
            if (interstitial && interstitial->IsADReady()) {
                // The result may arrive after this manager is gone, so the callback holds a Ref
                // and checks it instead of capturing this.
                engine::Ref<GameManager> self(this);
                interstitial->SetAdFinshResult([self](bool value, const std::string& adid) {
                    if (GameManager* shell = self.get()) shell->InterstitialCloseCallBack(value, adid);
                });
                interstitial->ShowAd();
                QYDebug::LogT("QY-----一分钟无操作调用插屏");
                waitCorotine = {};
                co_return;
            }
            QYDebug::LogT("QY-----没有插屏");
            // With no ad ready, a whole idle interval has to pass before the next try.
            waitTime = 0;
        }
        ++waitTime;
        co_await engine::WaitForSeconds(1.0);
    }
}

void GameManager::InterstitialCloseCallBack(bool value, const std::string& adid) {
    if (QuelbyADInterstitialLogic* interstitial = QuelbyADInterstitialLogic::Instance()) {
        interstitial->SetAdFinshResult(nullptr);
    }
    QYDebug::LogT(std::string("QY-----插屏回调：") + (value ? "True" : "False") + "||" + adid);
    // The routine tests the counter before its first wait, so starting it without this reset could
    // show another ad at once.
    waitTime = 0;
    waitCorotine = StartCoroutine(IdleInterstitialRoutine());
}

// Runs on each Update, so a press restarts the idle count and a low banner count keeps it from
// ever building up.
void GameManager::UpdateIdleCounter() {
    if (engine::Input::GetMouseButtonDown(0)) waitTime = 0;
    if (engine::PlayerPrefs::GetInt(kBannerCountKey) < kMinBannerCountForIdleInterstitial) waitTime = 0;
    engine::Debug::Log(std::to_string(waitTime));
}

void GameManager::OnDestroy() { SingletonBehaviour<GameManager>::OnDestroy(); }

// Creates the templates in list order as children of this object. An empty name is logged with its
// index and skipped, and a template that gives no object is skipped too, so one bad entry does not
// stop the rest. The list name serves only the log.
void GameManager::CreateManagers(const std::vector<std::string>& templates, const char* listName) {
    for (std::size_t i = 0; i < templates.size(); ++i) {
        if (templates[i].empty()) {
            CustomDebug::LogError(std::string("Empty manager template in ") + listName + " at index " +
                                  std::to_string(i));
            continue;
        }
        engine::GameObject* manager = engine::Instantiate(std::string_view(templates[i]), transform());
        if (!manager) continue;
        manager->SetName(templates[i]);
        manager->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        loadedManagers.push_back(manager);
    }
}

void GameManager::UpdateDailyPublisherFlags() {
    // Ticks since the Unix epoch, divided down to whole seconds, to match the unit of the stored
    // times.
    const std::int64_t now =
        (engine::DateTime::UtcNow().Ticks() - engine::DateTime::UnixEpochTicks) / engine::TimeSpan::TicksPerSecond;
    // The stored int is widened before the day is added, so the sum cannot overflow 32 bits. A
    // stored time of 1000 counts as passed from 87400 on.
    const bool isDayPassed =
        now >= static_cast<std::int64_t>(engine::PlayerPrefs::GetInt(kShowTimeKey)) + kSecondsPerDay;
    engine::Debug::Log(std::string("QY-----时间判断") + (isDayPassed ? "True" : "False"));
    // The flag is inverted: 0 means a day has passed, 1 means it has not.
    engine::PlayerPrefs::SetInt(kShowKey, isDayPassed ? 0 : 1);
    // Unlike the show flag, this one is only ever cleared here; within the day it keeps its value.
    if (now >= static_cast<std::int64_t>(engine::PlayerPrefs::GetInt(kVideoTimeKey)) + kSecondsPerDay) {
        engine::PlayerPrefs::SetInt(kVideoUpKey, 0);
    }
}

// The order matters: the post-loaded managers exist before the pre-load event fires, and the level
// is created after that event, so listeners can prepare for it.
void GameManager::StartApplication() {
    CreateManagers(postLoadedManagersTemplates, "postLoadedManagersTemplates");
    KXNotificationManager::Init();
    SpriteBaseMesh::SetGlobalDisableRoundShift(true);
    KXVibrationManager::Initialize();
    OnGamePreLoad().Invoke();
    if (LevelsManager* levels = CachedLevelsManager()) levels->CreateLevel(GameType::PenguinThrow);
    // A zero duration switches the time scale ramp off.
    timeScaleChangingDuration = 0.0f;
    engine::Ref<GameManager> self(this);
    // The rest of the start is handed to the scheduler with no delay, through a Ref in case this
    // manager is destroyed before the call comes.
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [self] {
            if (GameManager* shell = self.get()) shell->DeferredStart();
        },
        0.0f, false);
}

void GameManager::DeferredStart() {
    TutorialManager* tutorials = TutorialManager::InstanceIfExist();
    if (tutorials && tutorials->isHitTutorialActive) {
        if (AudioManager* audio = AudioManager::InstanceIfExist()) audio->PlayAudioWithKey("main_menu_theme");
        // Forced, so if the level is not ready yet the start is retried instead of being lost.
        StartGame(true);
    } else if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist()) {
        screens->ShowScreen(GUIScreenType::Menu, nullptr, false);
    }
    OnGamePostLoad().Invoke();
    CheckApplicationVersion();
    if (StatisticsManager* statistics = StatisticsManager::InstanceIfExist()) {
        statistics->SetSessionsCount(statistics->SessionsCount() + 1);
    }
    GUIManager::InputEnable(this);
    // Opens the gated part of Update: levels, proposals and the time scale ramp do not advance
    // before this point.
    isPrivacyCallbackReturned = true;
}

void GameManager::CheckApplicationVersion() {
    const std::string& running = engine::Application::version();
    // Held as a separate copy, so the empty check below still sees the old version after the new
    // one is written.
    const std::string stored = CustomPrefs::GetString(kApplicationVersionKey);
    if (stored == running) return;
    // Written before the event, so a listener that reads the stored version gets the running one.
    CustomPrefs::SetString(kApplicationVersionKey, running);
    // The first start has nothing to compare with.
    if (!stored.empty()) OnApplicationVersionChanged().Invoke();
}

LevelsManager* GameManager::CachedLevelsManager() {
    // Looks the manager up again whenever the reference is empty, so it can be called before the
    // manager exists. The result may still be null.
    if (!cachedLevelsManager.get()) cachedLevelsManager = engine::Ref<LevelsManager>(LevelsManager::InstanceIfExist());
    return cachedLevelsManager.get();
}

void GameManager::Update() {
    if (isPrivacyCallbackReturned) {
        const float deltaTime = engine::Time::deltaTime();
        if (LevelsManager* levels = CachedLevelsManager()) levels->UpdateLevelsManager(deltaTime);
        if (ProposalManager* proposals = ProposalManager::InstanceIfExist()) {
            proposals->UpdateProposalManager(deltaTime);
        }
        UpdateTimeScaleRamp();
    }
    // Outside the gate above, so idle time is handled even before the start has finished.
    UpdateIdleCounter();
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        if (GUIPopupManager* popups = GUIPopupManager::InstanceIfExist()) {
            popups->ShowPopup(
                GUIPopupType::NoInternet, [](GUIControl*) { engine::Debug::Log("没有网络"); }, false, true, false);
        }
        // Leaving here also holds back the first suspend event below, which therefore waits until
        // the network is reachable.
        return;
    }
    if (!isEnter) {
        // Sent once per manager, marked as the start; later suspend events come from the
        // background notices.
        CheckSuspendEvent(false, true);
        isEnter = true;
    }
}

void GameManager::UpdateTimeScaleRamp() {
    // Also covers a duration of 0, which would otherwise be a divisor below.
    if (currentTimeScaleChangingTime >= timeScaleChangingDuration) return;
    // Unscaled time keeps the ramp moving even when the time scale is 0. Going from 1.0 to 0.2
    // over 2 seconds, after 0.5 seconds f is 0.25 and the scale 0.8.
    currentTimeScaleChangingTime += engine::Time::unscaledDeltaTime();
    const float f = std::clamp(currentTimeScaleChangingTime / timeScaleChangingDuration, 0.0f, 1.0f);
    SetTimeScale(startTimeScale + f * (finalTimeScale - startTimeScale));
}

// Starts the level if it is ready. If not, an unforced call does nothing, while a forced one
// schedules itself again until the level becomes available.
void GameManager::StartGame(bool isForced) {
    Level* level = CurrentLevel();
    if (level && level->IsGameStartAvailable()) {
        auto onShown = [](GUIControl*) {
            // The level is looked up again here, because it may have changed between the request
            // and this callback.
            if (Level* current = CurrentLevel()) current->StartLevel();
            OnGameStart().Invoke();
        };
        if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist()) {
            screens->HideCurrentAndShow(GUIScreenType::Game, onShown, false, true, false);
        } else {
            // Without a screen manager the same steps run directly, so the level still starts.
            onShown(nullptr);
        }
        return;
    }
    if (!isForced) return;
    engine::Ref<GameManager> self(this);
    Modules::General::Scheduler::Instance()->CallMethodWithDelay(
        this,
        [self] {
            if (GameManager* shell = self.get()) shell->StartGame(true);
        },
        INTERVAL_BETWEEN_FORCED_GAME_START, false);
}

void GameManager::StopGame(GUIScreenType nextScreenType) {
    // The level is stopped in the callback and not before the screen change is requested. The stop
    // event follows it, so listeners find the level already stopped.
    auto onShown = [](GUIControl*) {
        if (Level* current = CurrentLevel()) current->StopLevel();
        OnGameStop().Invoke();
    };
    if (GUIScreenManager* screens = GUIScreenManager::InstanceIfExist()) {
        screens->HideCurrentAndShow(nextScreenType, onShown, false, true, false);
    } else {
        onShown(nullptr);
    }
}

void GameManager::RestartGame() {
    // Goes through the pause-aware setter: a restart during a pause does not resume the game but
    // makes it resume at 1.
    SetTimeScale(1.0f);
    finalTimeScale = 1.0f;
    if (Level* level = CurrentLevel()) level->RestartLevel();
    OnGameRestart().Invoke();
}

// The game stays paused while at least one sender holds a pause. If A and B both pause and A
// releases, it remains paused until B releases too. Repeated pauses from one sender count once,
// and a release from a sender that holds none changes nothing. A sender must release its pause
// before it goes away, or its entry stays in the list.
void GameManager::PauseGame(bool isPaused, engine::Component* pauseSender) {
    auto found = std::find(pauseSenders.begin(), pauseSenders.end(), pauseSender);
    if (isPaused) {
        if (found == pauseSenders.end()) pauseSenders.push_back(pauseSender);
    } else if (found != pauseSenders.end()) {
        pauseSenders.erase(found);
    }
    SetIsGamePaused(!pauseSenders.empty());
}

void GameManager::SetIsGamePaused(bool value) {
    // Needed for more than speed: a second pause would save the scale of 0 and the game would
    // resume frozen.
    if (value == isGamePaused) return;
    isGamePaused = value;
    if (isGamePaused) {
        timeScaleBeforePause = engine::Time::timeScale();
        engine::Time::SetTimeScale(0.0f);
    } else {
        engine::Time::SetTimeScale(timeScaleBeforePause);
    }
    // Sent after the scale is switched, so listeners see the new one.
    OnGamePause().Invoke(isGamePaused);
}

float GameManager::TimeScale() const { return engine::Time::timeScale(); }

void GameManager::SetTimeScale(float value) {
    // While paused the running scale stays 0: the change lands on the scale to restore.
    if (isGamePaused) {
        timeScaleBeforePause = value;
        return;
    }
    if (engine::Time::timeScale() != value) engine::Time::SetTimeScale(value);
}

void GameManager::ChangeTimeScale(float targetTimeScale) {
    SetTimeScale(targetTimeScale);
    finalTimeScale = targetTimeScale;
}

// Only records the ramp; Update applies it step by step. With a duration of 0 or less neither
// value is applied, so use the one-argument form for an instant change.
void GameManager::ChangeTimeScale(float startValue, float finalValue, float duration) {
    timeScaleChangingDuration = duration;
    startTimeScale = startValue;
    finalTimeScale = finalValue;
    currentTimeScaleChangingTime = 0.0f;
}

engine::DateTime GameManager::LastBackgroundStateChangeTime() {
    // With nothing stored the current time is the default, so the first run measures practically
    // no time away.
    return CustomPrefs::GetDateTime(kLastBackgroundStateChangeTimeKey, engine::DateTime::Now());
}

void GameManager::SetLastBackgroundStateChangeTime(engine::DateTime value) {
    CustomPrefs::SetDateTime(kLastBackgroundStateChangeTimeKey, value);
}

void GameManager::CheckSuspendEvent(bool isEnteredBackground, bool isStart) {
    isStartApplication = isStart;
    const engine::DateTime now = engine::DateTime::Now();
    engine::TimeSpan span = now - LastBackgroundStateChangeTime();
    // A clock set back gives no negative span.
    if (span.TotalSeconds() < 0.0) span = engine::TimeSpan{};
    // The event goes out before the new time is stored, so listeners can still read the previous
    // change time.
    OnGameSuspend().Invoke(isEnteredBackground, isStart, span);
    SetLastBackgroundStateChangeTime(now);
}

void GameManager::ApplicationEnteredBackground(bool isEnteredBackground) {
    CheckSuspendEvent(isEnteredBackground, false);
}

void GameManager::ResetPrefs() {
    // The wipe happens only when resetPrefs is not empty.
    if (resetPrefs.empty()) return;
    CustomPrefs::DeleteAll();
    engine::PlayerPrefs::SetInt(kShowKey, 0);
}

void GameManager::OnApplicationPause(bool isPaused) {
    // Saved on the way out only, since a mobile system may end a paused application without
    // further notice.
    if (isPaused) CustomPrefs::Save();
}

void GameManager::OnApplicationQuit() {
    // Listeners run before the save, so what they write to the preferences is included.
    OnGameUnload().Invoke();
    CustomPrefs::Save();
}

void GameManager::OnMemoryWarning() {
    // Same order as on quit: listeners first, then the save, in case the system ends the
    // application for lack of memory.
    OnGameMemoryWarning().Invoke();
    CustomPrefs::Save();
}
