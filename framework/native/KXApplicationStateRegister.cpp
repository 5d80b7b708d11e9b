/*
 * Forwards the device's background and foreground report to subscribed handlers. The handler list
 * is immutable once published: Add and Remove copy it, edit the copy and swap it in, while the
 * report and Count load whichever list is current.
 */
#include "framework/native/KXApplicationStateRegister.h"

#include "platform/android/NativeEntries.h"
#include "platform/core/StaticState.h"

namespace Modules::General {
namespace {

using HandlerList = std::vector<KXApplicationStateRegister::Handler>;

struct Statics {
    std::mutex eventSubscriberLock;
    std::atomic<std::shared_ptr<const HandlerList>> onApplicationEnteredBackground;
    bool isInitialized = false;
};

Statics& statics() {
    static Statics s;
    return s;
}

engine::StaticReset reset_{"KXApplicationStateRegister", [] {
                               Statics& s = statics();
                               std::lock_guard lock(s.eventSubscriberLock);
                               s.onApplicationEnteredBackground.store(nullptr);
                               s.isInitialized = false;
                           }};

// Runs during static initialisation, so the native entry is set without a call from other code.
[[maybe_unused]] const bool registered_ = [] {
    engine::android::NativeEntries::SetApplicationStateEntry(&KXApplicationStateRegister::ApplicationChangedState);
    return true;
}();

// Builds the next list from the current one and swaps it in, retrying when
// another writer got in between.
template <class Edit>
void Swap(Edit edit) {
    auto& list = statics().onApplicationEnteredBackground;
    std::shared_ptr<const HandlerList> current = list.load();
    std::shared_ptr<const HandlerList> next;
    // A failed exchange reloads `current`, and the edit then runs again on a fresh copy. Edits
    // must therefore be repeatable, which is why Add copies its handler into the list instead of
    // moving it.
    do {
        auto edited = std::make_shared<HandlerList>(current ? *current : HandlerList{});
        edit(*edited);
        // An empty list is stored as null, so readers have a single "no handlers" case.
        next = edited->empty() ? nullptr : std::shared_ptr<const HandlerList>(std::move(edited));
    } while (!list.compare_exchange_weak(current, next));
}

}  // namespace

KXApplicationStateRegister::BackgroundEvent KXApplicationStateRegister::OnApplicationEnteredBackground;

void KXApplicationStateRegister::BackgroundEvent::Add(Handler handler) {
    if (!handler) return;
    Statics& s = statics();
    std::lock_guard lock(s.eventSubscriberLock);
    s.isInitialized = true;
    Swap([&](HandlerList& list) { list.push_back(handler); });
}

void KXApplicationStateRegister::BackgroundEvent::Remove(const Handler& handler) {
    Statics& s = statics();
    std::lock_guard lock(s.eventSubscriberLock);
    Swap([&](HandlerList& list) {
        // Searches from the back: removing f from [f, g, f] leaves [f, g]. Without a match the
        // list keeps its contents.
        for (auto i = list.size(); i-- > 0;) {
            if (list[i] == handler) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                return;
            }
        }
    });
}

int KXApplicationStateRegister::BackgroundEvent::Count() const {
    auto list = statics().onApplicationEnteredBackground.load();
    return list ? static_cast<int>(list->size()) : 0;
}

void KXApplicationStateRegister::ApplicationChangedState(int result) {
    // The loaded pointer keeps this list alive for the whole loop, and no lock is held, so a
    // handler may add or remove handlers. Such a change shows from the next report on; a handler
    // removed midway is still called in this one.
    auto list = statics().onApplicationEnteredBackground.load();
    if (!list) return;
    // A result of 0 gives true, and 1 or any other value gives false.
    const bool enteredBackground = result == 0;
    for (const auto& handler : *list) handler(enteredBackground);
}

}  // namespace Modules::General
