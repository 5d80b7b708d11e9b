/*
 * Manages a stack of screens whose last entry is the one on top. Showing finds a screen of the
 * wanted type or creates it from its template, moves it to the end of the list and places it by
 * depth; hiding animates it away and then destroys it or switches it off. Either can run through a
 * switch plane that covers the view during the change. The manager takes an input lock of its own
 * around a first show and around a hide, and the completion step must release it. Game load events
 * create the permanent screens and later dismiss the loader.
 */
#include "screens/GUIScreenManager.h"

#include <algorithm>
#include <memory>

#include "flight/GameManager.h"
#include "framework/CustomDebug.h"
#include "platform/core/EnumNames.h"
#include "platform/core/GameObject.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Template.h"
#include "progression/ProposalManager.h"
#include "screens/GUIManager.h"
#include "screens/LoaderScreen.h"
#include "screens/SwitchPlane.h"

ENGINE_REGISTER_COMPONENT(GUIScreenManager);

namespace {

void PurgeDestroyed(std::vector<engine::Ref<GUIScreen>>& list) {
    // A reference turns empty once its screen is destroyed elsewhere. Dropping such entries keeps
    // back() usable and the list size right for the depth calculation.
    std::erase_if(list, [](const engine::Ref<GUIScreen>& screen) { return !screen; });
}

// The callback is taken by value so that it lives in the coroutine while it is suspended; a
// reference could be dead by the next frame.
engine::Routine NextFrameExecution(engine::Action<> callback) {
    co_await engine::NextFrame();
    callback();
}

// Rides on a screen while it hides: a screen destroyed before its hide has
// finished never calls back, so the closing step runs when it dies.
class HidingScreenWatch : public engine::Component {
public:
    engine::Action<> onDestroyed;
    void OnDestroy() override {
        if (!onDestroyed) return;
        // The local copy keeps the callable alive while it runs, and clearing the member first
        // means it cannot be started twice.
        const engine::Action<> run = onDestroyed;
        onDestroyed = nullptr;
        run();
    }
};

}  // namespace

// [SECTION] Showing

void GUIScreenManager::ShowScreen(GUIScreenType screenType, const GUIControl::Callback& onFinished,
                                  bool isNeedSwitchPlane) {
    // The plane is also null when no template is set for it, and the screen is then shown
    // directly.
    SwitchPlane* plane = isNeedSwitchPlane ? CachedSwitchPlane() : nullptr;
    if (!plane) {
        ShowScreenStep(screenType, onFinished);
        return;
    }
    // The new screen appears at the end of the frame in which the plane has
    // covered everything.
    const GUIControl::Callback callback = onFinished;
    plane->ShowSwitchPlane([this, screenType, callback] {
        StartCoroutine(EndOfFrameExecution([this, screenType, callback] { ShowScreenStep(screenType, callback); }));
    });
}

void GUIScreenManager::ShowScreenStep(GUIScreenType screenType, const GUIControl::Callback& onFinished) {
    PurgeDestroyed(activeScreens);
    // A screen that HideScreen switched off without destroying is still in the list, so it is
    // found here and reused.
    GUIScreen* screen = ScreenFromListByType(activeScreens, screenType);
    const bool isNew = !screen;
    if (isNew) {
        const engine::TemplateRef* source = ScreenTemplateByType(screenType);
        if (!source) return;
        screen = source->Instantiate<GUIScreen>(transform());
        if (!screen) return;
    }
    // Wakes a reused screen that was switched off at the end of its last hide.
    screen->gameObject()->SetActive(true);
    // Showing one of these types discards the history: the other screens are destroyed and the
    // list starts again with this screen alone.
    if (std::find(clearingHistoryScreens.begin(), clearingHistoryScreens.end(), screenType) !=
        clearingHistoryScreens.end()) {
        for (const auto& stacked : activeScreens) {
            if (stacked && stacked->ScreenType() != screenType) engine::Object::Destroy(stacked->gameObject());
        }
        activeScreens.clear();
    }
    // Removing before adding avoids a duplicate and makes the screen the top one: showing A from
    // [A, B, C] gives [B, C, A].
    std::erase_if(activeScreens, [screen](const engine::Ref<GUIScreen>& stacked) { return stacked.get() == screen; });
    activeScreens.emplace_back(screen);

    // The screen is already counted in the size, so the first sits one step below the maximum and
    // the third sits three steps below.
    float z = SCREENS_MAX_Z_POSITION - SCREENS_Z_POSITION_DIFFERENCE * static_cast<float>(activeScreens.size());
    if (screenType == GUIScreenType::Loading) {
        GUIManager* gui = GUIManager::Instance();
        // The loading screen is placed relative to the GUI camera and not by its rank in the
        // stack.
        z = (gui ? gui->GUICameraPosition().z : 0.0f) + LOADING_SCREEN_Z_POSITION_DIFFERENCE;
    }

    GUIControl::Callback completion = onFinished;
    if (isNew) {
        // Only a newly created screen gets this extra lock in the manager's name; a reused one
        // relies on the lock that the screen takes itself. The wrapped completion below releases
        // it before calling back.
        GUIManager::InputDisable(this);
        screen->transform()->SetParent(transform(), false);
        screen->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        const GUIControl::Callback callback = onFinished;
        completion = [this, callback](GUIControl* control) {
            GUIManager::InputEnable(this);
            if (callback) callback(control);
        };
    }
    screen->transform()->SetLocalPosition({0.0f, 0.0f, z});
    screen->Show(completion);
}

// [SECTION] Hiding

void GUIScreenManager::HideScreen(GUIScreenType screenType, const GUIControl::Callback& onFinished,
                                  bool isNeedSwitchPlane, bool isNeedDestroyScreen, bool isHideBeforeSwitchPlane) {
    PurgeDestroyed(activeScreens);
    const GUIControl::Callback callback = onFinished;
    SwitchPlane* plane = isNeedSwitchPlane ? CachedSwitchPlane() : nullptr;
    GUIScreen* screen = ScreenFromListByType(activeScreens, screenType);
    // With nothing to hide the callback still runs, with null, and after the plane if one was
    // asked for, so a chained step such as HideCurrentAndShow goes on.
    if (!screen) {
        if (plane) {
            plane->ShowSwitchPlane([callback] {
                if (callback) callback(nullptr);
            });
        } else if (callback) {
            callback(nullptr);
        }
        return;
    }
    // Taken off the list before the animation starts, so look-ups no longer see it, and showing
    // the same type meanwhile creates a new screen. A screen that is to be kept stays listed.
    if (isNeedDestroyScreen)
        std::erase_if(activeScreens,
                      [screen](const engine::Ref<GUIScreen>& stacked) { return stacked.get() == screen; });
    // Paired with the InputEnable in finish, so each path below has to end there.
    GUIManager::InputDisable(this);

    const engine::Ref<GUIScreen> hidden(screen);
    auto* watch = screen->gameObject()->AddComponent<HidingScreenWatch>();
    const engine::Ref<HidingScreenWatch> watchRef(watch);
    // The closing lambda is copied into several callbacks, and the shared flag lets all copies see
    // that one of them has already run; a plain captured bool would be separate in each.
    const auto closed = std::make_shared<bool>(false);
    // Runs once: from the hide's completion, or when the screen dies first.
    const auto finish = [this, hidden, watchRef, closed, isNeedDestroyScreen, callback](bool dying) {
        if (*closed) return;
        *closed = true;
        GUIManager::InputEnable(this);
        // A dying screen is reported as null, so the callback never receives an object that is
        // being destroyed.
        GUIScreen* s = dying ? nullptr : hidden.get();
        if (s) {
            if (HidingScreenWatch* w = watchRef.get()) {
                // Disarmed first, so that destroying the watch or the screen here does not start
                // the closing step again. The watch is removed even from a kept screen, or each
                // hide would leave one more on it.
                w->onDestroyed = nullptr;
                engine::Object::Destroy(w);
            }
            if (isNeedDestroyScreen) {
                engine::Object::Destroy(s->gameObject());
            } else {
                s->gameObject()->SetActive(false);
            }
        }
        if (callback) callback(s);
    };
    // The dying screen may still hold its own animation lock until its
    // destruction is done: the step runs a frame later, when that has cleared.
    const engine::Ref<GUIScreenManager> self(this);
    watch->onDestroyed = [self, finish] {
        // A coroutine needs a live, active manager; otherwise the step runs at once so that the
        // callback is not lost.
        if (self && self->isActiveAndEnabled()) {
            self->StartCoroutine(NextFrameExecution([finish] { finish(true); }));
        } else {
            finish(true);
        }
    };
    const engine::Action<> closing = [finish] { finish(false); };
    // There are three orders from here: hide alone, hide and then cover, or cover and then hide
    // behind the plane. Each ends in closing.
    if (!plane) {
        screen->Hide([closing](GUIControl*) { closing(); });
    } else if (isHideBeforeSwitchPlane) {
        const engine::Ref<GUIScreenManager> self(this);
        screen->Hide([self, closing](GUIControl*) {
            // The manager may be gone by the time the animation ends, so it is reached through the
            // reference; without it, or without a plane, closing follows directly.
            SwitchPlane* p = self ? self->CachedSwitchPlane() : nullptr;
            if (p) {
                p->ShowSwitchPlane(closing);
            } else {
                closing();
            }
        });
    } else {
        plane->ShowSwitchPlane([hidden, closing] {
            // The screen can be destroyed while the plane is still moving in, and closing is then
            // called without a hide.
            if (hidden) {
                hidden->Hide([closing](GUIControl*) { closing(); });
            } else {
                closing();
            }
        });
    }
}

void GUIScreenManager::HideCurrentScreen(const GUIControl::Callback& onFinished, bool isNeedSwitchPlane,
                                         bool isNeedDestroyScreen, bool isHideBeforeSwitchPlane) {
    PurgeDestroyed(activeScreens);
    // An empty stack answers at once with null, and the plane is not shown even if requested.
    if (activeScreens.empty()) {
        if (onFinished) onFinished(nullptr);
        return;
    }
    HideScreen(activeScreens.back()->ScreenType(), onFinished, isNeedSwitchPlane, isNeedDestroyScreen,
               isHideBeforeSwitchPlane);
}

void GUIScreenManager::HideCurrentAndShow(GUIScreenType screenType, const GUIControl::Callback& onFinished,
                                          bool isNeedSwitchPlane, bool isNeedDestroyScreen,
                                          bool isHideBeforeSwitchPlane) {
    const GUIControl::Callback callback = onFinished;
    // The show passes false for the plane because the hide has already used it if asked. The
    // lambda ignores its argument, so the new screen also appears when there was nothing to hide.
    HideCurrentScreen([this, screenType, callback](GUIControl*) { ShowScreen(screenType, callback, false); },
                      isNeedSwitchPlane, isNeedDestroyScreen, isHideBeforeSwitchPlane);
}

// [SECTION] Look-ups

GUIScreenType GUIScreenManager::LastActiveScreenType() const {
    // Walks from the top down and skips empty references, since a const method cannot purge the
    // list.
    for (auto it = activeScreens.rbegin(); it != activeScreens.rend(); ++it) {
        if (*it) return (*it)->ScreenType();
    }
    return GUIScreenType::None;
}

const engine::TemplateRef* GUIScreenManager::ScreenTemplateByType(GUIScreenType type) const {
    for (const engine::TemplateRef& source : screenTemplates) {
        // The first matching template wins. The returned pointer leads into screenTemplates, so it
        // holds only while that list is unchanged.
        if (ScreenTypeOf(source) == type) return &source;
    }
    CustomDebug::LogError("There is no screen prefab with type " + engine::EnumToString(type));
    return nullptr;
}

GUIScreen* GUIScreenManager::ScreenFromListByType(const std::vector<engine::Ref<GUIScreen>>& list, GUIScreenType type) {
    for (const auto& screen : list) {
        if (screen && screen->ScreenType() == type) return screen.get();
    }
    return nullptr;
}

GUIScreenType GUIScreenManager::ScreenTypeOf(const engine::TemplateRef& screenTemplate) {
    const engine::Template* source = screenTemplate.Get();
    if (!source) return GUIScreenType::None;
    // Every screen derives GUIScreen and names its type in the template's
    // data, so the key is read without making a copy.
    for (const auto& component : source->data()->root.components) {
        // This key has to equal the one that GUIScreen passes in Fields, or no template would
        // match. A value that is not text, or not a known type name, is passed over and the next
        // component is tried.
        auto it = component.fields.find(GUIScreen::ScreenTypeField);
        if (it == component.fields.end() || !it->is_string()) continue;
        if (auto type = engine::EnumFromString<GUIScreenType>(it->get<std::string>())) return *type;
    }
    return GUIScreenType::None;
}

// [SECTION] Routines, the plane and the always-present screens

engine::Routine GUIScreenManager::EndOfFrameExecution(engine::Action<> callback) {
    // Resumes within the same frame, unlike NextFrameExecution, which waits for the following one.
    co_await engine::EndOfFrame();
    if (callback) callback();
}

engine::Routine GUIScreenManager::WaitLoading() {
    // Three waits of one second pass before the loader is touched, and the manager may be
    // destroyed in that time, so it is tested through this reference afterwards.
    const engine::Ref<GUIScreenManager> self(this);
    // Real time: the first run may already play under the splash with a slowed clock.
    for (int i = 0; i < 3; ++i) co_await engine::WaitForSecondsRealtime(1.0);
    if (self && self->loaderScreen) self->loaderScreen->Hide();
}

SwitchPlane* GUIScreenManager::CachedSwitchPlane() {
    // Created on first request and kept for reuse; if the plane is ever destroyed, the reference
    // is empty and the next call makes another.
    if (!cachedSwitchPlane && !switchPlaneTemplate.empty()) {
        SwitchPlane* plane = switchPlaneTemplate.Instantiate<SwitchPlane>(transform());
        if (plane) {
            plane->transform()->SetLocalPosition({0.0f, 0.0f, SWITCH_PLANE_Z_POSITION});
            plane->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
            cachedSwitchPlane = plane;
        }
    }
    return cachedSwitchPlane.get();
}

void GUIScreenManager::CreateAlwaysExistScreens() {
    for (GUIScreenType type : alwaysExistScreensTypes) {
        const engine::TemplateRef* source = ScreenTemplateByType(type);
        if (!source) continue;
        GUIScreen* screen = source->Instantiate<GUIScreen>(transform());
        if (!screen) continue;
        // Kept in a list of their own, so ShowScreen and HideScreen, which search only the active
        // screens, do not find them. Adding before the depth is computed puts the first one step
        // below the maximum.
        alwaysExistScreens.emplace_back(screen);
        screen->transform()->SetLocalScale({1.0f, 1.0f, 1.0f});
        const float z = ALWAYS_EXIST_SCREENS_MAX_Z_POSITION -
                        ALWAYS_EXIST_SCREENS_Z_POSITION_DIFFERENCE * static_cast<float>(alwaysExistScreens.size());
        screen->transform()->SetLocalPosition({0.0f, 0.0f, z});
        screen->ShowImmediately();
    }
}

// [SECTION] Lifecycle

void GUIScreenManager::Awake() {
    // The loader goes up before the singleton set-up, so it already covers that work.
    if (loaderScreen) loaderScreen->Show();
    SingletonBehaviour<GUIScreenManager>::Awake();
}

void GUIScreenManager::OnEnable() {
    // OnDisable must remove these same two pairs, or the events would go on calling a disabled
    // manager.
    GameManager::OnGamePreLoad().Add({this, &GUIScreenManager::GameManager_OnGamePreLoad});
    GameManager::OnGamePostLoad().Add({this, &GUIScreenManager::GameManager_OnGamePostLoad});
}

void GUIScreenManager::OnDisable() {
    GameManager::OnGamePreLoad().Remove({this, &GUIScreenManager::GameManager_OnGamePreLoad});
    GameManager::OnGamePostLoad().Remove({this, &GUIScreenManager::GameManager_OnGamePostLoad});
}

void GUIScreenManager::GameManager_OnGamePreLoad() { CreateAlwaysExistScreens(); }

void GUIScreenManager::GameManager_OnGamePostLoad() {
    // Runs before the wait starts, so whatever it does begins while the loader is still up.
    if (ProposalManager* proposals = ProposalManager::Instance()) proposals->LoaderScreenPreHideAction();
    waitRoutine = StartCoroutine(WaitLoading());
}
