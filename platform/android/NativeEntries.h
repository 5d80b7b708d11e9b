#pragma once
#include <cstdint>
#include <string>

namespace engine::android {

// The native entry points through which the device's libraries report back
// to the game: plain functions, handed over as function pointers by the code
// that offers them (once, at start-up). The stand-in device reports through
// the Report functions: from the window back end, the runner or a test.
class NativeEntries {
public:
    // Non-zero: the application is in the foreground.
    using ApplicationStateEntry = void (*)(int result);
    using MemoryWarningEntry = void (*)();
    using PopUpEntry = void (*)(const char* callbackName);
    using TextureEntry = void (*)(std::intptr_t textureId, std::intptr_t texturePointer);

    // Registration describes code, not state: it is never reset. Null clears.
    static void SetApplicationStateEntry(ApplicationStateEntry entry);
    static void SetMemoryWarningEntry(MemoryWarningEntry entry);
    static void SetPopUpEntry(PopUpEntry entry);
    static void SetTextureEntries(TextureEntry onLoad, TextureEntry onFail);

    // Any thread. The entry runs on the main thread: at once when called
    // there, else from the next frame's main-thread queue. Without an entry
    // the report is dropped.
    static void ReportApplicationState(bool foreground);
    static void ReportMemoryWarning();
    static void ReportPopUpAnswer(std::string callbackName);
    static void ReportTextureLoad(std::intptr_t textureId, std::intptr_t texturePointer);
    static void ReportTextureFail(std::intptr_t textureId, std::intptr_t texturePointer);
};

}  // namespace engine::android
