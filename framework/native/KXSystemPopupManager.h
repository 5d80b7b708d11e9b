#pragma once
#include <optional>
#include <string>

#include "platform/core/Delegate.h"

// System dialogs with up to two buttons and a wait dialog without buttons.
// On this platform the dialogs show nothing and never call back; the native
// side answers a stored callback by its key through PopUpManagerCallback.
// Main thread.
class KXSystemPopupManager {
public:
    static constexpr const char* NoSystemPopupManagerText = "KXSystemPopupManager: You need to Initialize() it first!";
    // The native registration form of the entry.
    using KXSystemPopupManagerDelegate = void (*)(const char* callbackName);

    KXSystemPopupManager() = delete;

    static void Initialize();
    // Throws InvalidOperationException before Initialize.
    static void CheckInitialization();
    // A null value logs "Provided value is null" and gives the empty text.
    static std::string CheckText(const std::optional<std::string>& value);
    // A null callback gives the empty text; else a new GUID text that keys
    // the stored callback.
    static std::string CheckCallback(engine::Action<> callback);

    // Native entry: runs and forgets the callback stored under the key; a
    // null, empty or unknown key does nothing.
    static void PopUpManagerCallback(const char* callbackName);

    static void ShowPopupWithoutButtons(const std::optional<std::string>& title,
                                        const std::optional<std::string>& message);
    static void HidePopupWithoutButtons();
    static void ShowPopUp(const std::string& title, const std::string& message, const std::string& buttonTitle,
                          engine::Action<> callback);
    static void ShowPopUpWithTwoButtons(const std::string& title, const std::string& message,
                                        const std::string& firstButtonTitle, const std::string& secondButtonTitle,
                                        engine::Action<> firstButtonCallback, engine::Action<> secondButtonCallback,
                                        bool isVerticalLayout, bool isSecondButtonBold);
};
