/*
 * Holds one function pointer for each kind of report and calls it on the main thread when the
 * device side reports. Setters store into shared atomic slots from any thread. A report packs its
 * arguments into a closure that runs at once on the main thread or is posted there, and the slot
 * is read only when that closure runs.
 */
#include "platform/android/NativeEntries.h"

#include <atomic>
#include <utility>

#include "platform/core/MainThread.h"

namespace engine::android {
namespace {

struct Entries {
    std::atomic<NativeEntries::ApplicationStateEntry> applicationState{nullptr};
    std::atomic<NativeEntries::MemoryWarningEntry> memoryWarning{nullptr};
    std::atomic<NativeEntries::PopUpEntry> popUp{nullptr};
    std::atomic<NativeEntries::TextureEntry> textureLoad{nullptr};
    std::atomic<NativeEntries::TextureEntry> textureFail{nullptr};
};

// Built on first use, so a setter called during another file's static initialisation still finds
// its slots ready.
Entries& entries() {
    static Entries e;
    return e;
}

template <class F>
void OnMainThread(F work) {
    if (MainThread::IsMainThread())
        work();
    else
        MainThread::Post(std::move(work));
}

}  // namespace

void NativeEntries::SetApplicationStateEntry(ApplicationStateEntry entry) { entries().applicationState = entry; }
void NativeEntries::SetMemoryWarningEntry(MemoryWarningEntry entry) { entries().memoryWarning = entry; }
void NativeEntries::SetPopUpEntry(PopUpEntry entry) { entries().popUp = entry; }
void NativeEntries::SetTextureEntries(TextureEntry onLoad, TextureEntry onFail) {
    entries().textureLoad = onLoad;
    entries().textureFail = onFail;
}

void NativeEntries::ReportApplicationState(bool foreground) {
    OnMainThread([foreground] {
        // One load serves both the test and the call, so clearing the entry in between cannot lead
        // to a call through null.
        if (auto entry = entries().applicationState.load()) entry(foreground ? 1 : 0);
    });
}

void NativeEntries::ReportMemoryWarning() {
    OnMainThread([] {
        if (auto entry = entries().memoryWarning.load()) entry();
    });
}

void NativeEntries::ReportPopUpAnswer(std::string callbackName) {
    // The closure owns the text, so the pointer handed to the entry is good only until that call
    // returns.
    OnMainThread([name = std::move(callbackName)] {
        if (auto entry = entries().popUp.load()) entry(name.c_str());
    });
}

void NativeEntries::ReportTextureLoad(std::intptr_t textureId, std::intptr_t texturePointer) {
    OnMainThread([=] {
        if (auto entry = entries().textureLoad.load()) entry(textureId, texturePointer);
    });
}

void NativeEntries::ReportTextureFail(std::intptr_t textureId, std::intptr_t texturePointer) {
    OnMainThread([=] {
        if (auto entry = entries().textureFail.load()) entry(textureId, texturePointer);
    });
}

}  // namespace engine::android
