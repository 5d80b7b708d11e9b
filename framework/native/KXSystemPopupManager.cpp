/*
 * Keeps the callbacks of system dialogs under generated keys and runs them when the native side
 * answers with a key. CheckCallback stores a callback and returns its key; PopUpManagerCallback,
 * registered with NativeEntries at load time, looks the key up, removes the entry and runs it. The
 * show and hide methods only check that Initialize came first, and the button dialogs drop their
 * callbacks without storing them.
 */
#include "framework/native/KXSystemPopupManager.h"

#include <map>

#include "framework/CustomDebug.h"
#include "platform/android/NativeEntries.h"
#include "platform/core/Exceptions.h"
#include "platform/core/Guid.h"
#include "platform/core/StaticState.h"

namespace {

struct Statics {
    bool isInitialized = false;
    // The transparent comparator std::less<> lets find take a string_view, so a lookup needs no
    // temporary string.
    std::map<std::string, engine::Action<>, std::less<>> sendersCallback;
};

Statics& statics() {
    static Statics s;
    return s;
}

// A reset drops every waiting callback and the initialized flag, so Initialize must run again
// before a dialog method is used.
engine::StaticReset reset_{"KXSystemPopupManager", [] { statics() = Statics{}; }};

[[maybe_unused]] const bool registered_ = [] {
    KXSystemPopupManager::KXSystemPopupManagerDelegate entry = &KXSystemPopupManager::PopUpManagerCallback;
    engine::android::NativeEntries::SetPopUpEntry(entry);
    return true;
}();

}  // namespace

void KXSystemPopupManager::Initialize() { statics().isInitialized = true; }

void KXSystemPopupManager::CheckInitialization() {
    if (!statics().isInitialized) throw engine::InvalidOperationException(NoSystemPopupManagerText);
}

std::string KXSystemPopupManager::CheckText(const std::optional<std::string>& value) {
    if (!value) {
        CustomDebug::LogWarning("Provided value is null");
        return {};
    }
    return *value;
}

std::string KXSystemPopupManager::CheckCallback(engine::Action<> callback) {
    if (!callback) return {};
    std::string key = engine::Guid::NewGuid().ToString();
    // The map gets its own copy of the key, which leaves the local one intact to return.
    statics().sendersCallback.emplace(key, std::move(callback));
    return key;
}

void KXSystemPopupManager::PopUpManagerCallback(const char* callbackName) {
    if (!callbackName || !*callbackName) return;
    auto& callbacks = statics().sendersCallback;
    auto it = callbacks.find(std::string_view(callbackName));
    if (it == callbacks.end()) return;
    // Forgotten before it runs, so the key fires once even if the callback
    // throws or reports again.
    engine::Action<> callback = std::move(it->second);
    // The callback was moved out first, because erasing destroys the map entry that held it.
    callbacks.erase(it);
    if (callback) callback();
}

void KXSystemPopupManager::ShowPopupWithoutButtons(const std::optional<std::string>& title,
                                                   const std::optional<std::string>& message) {
    CheckInitialization();
    // The returned texts are not used; the calls matter only for the warning logged on a null
    // title or message.
    CheckText(title);
    CheckText(message);
}

void KXSystemPopupManager::HidePopupWithoutButtons() { CheckInitialization(); }

void KXSystemPopupManager::ShowPopUp(const std::string&, const std::string&, const std::string&, engine::Action<>) {
    CheckInitialization();
}

void KXSystemPopupManager::ShowPopUpWithTwoButtons(const std::string&, const std::string&, const std::string&,
                                                   const std::string&, engine::Action<>, engine::Action<>, bool, bool) {
    CheckInitialization();
}
