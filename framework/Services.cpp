/*
 * Keeps the one service container and a cache for the typed getters. Each getter passes its
 * interface and its own slot to Cached, which answers from the slot or else asks the container and
 * stores what it finds. Container, caches and mutex sit in one State, so a reset replaces them
 * together and no cached entry carries over to the new container. A service bound after a slot is
 * filled does not show in that getter, while GetService asks the container on each call.
 */
#include "framework/Services.h"

#include <mutex>

#include "host/Ioc/ServiceContainer.h"
#include "platform/core/StaticState.h"

namespace Modules::General {
namespace {

// Index into State::caches, one per typed getter. kSlotCount sizes the array, so a new slot goes
// before it; the 13 slots use indexes 0 to 12.
enum Slot : int {
    kAdvertisingManager,
    kSoundManager,
    kAbTestService,
    kAdvertisingManagerSettings,
    kStatisticsManager,
    kAtTrackingManager,
    kAnalyticsManager,
    kAnalyticsProcessor,
    kAnalyticsManagerSettings,
    kNotificationManager,
    kPrivacyManager,
    kSystemPopupService,
    kEventsSamplingService,
    kSlotCount
};

// Members are destroyed in reverse order, so the caches let go of their services before the
// container goes.
struct State {
    Trellis::Ioc::ServiceContainer container;
    Trellis::ServiceObject caches[kSlotCount];
    std::mutex cacheMutex;  // the caches only; lookups run without it
};

// Built on first use, so a static initialiser in another source file can already reach the
// container.
std::unique_ptr<State>& Holder() {
    static std::unique_ptr<State> state = std::make_unique<State>();
    return state;
}

// The new State is in place before the old one is destroyed, so a destructor that calls back into
// Services reaches the new container.
engine::StaticReset reset_{"Services", [] { Holder() = std::make_unique<State>(); }};

// The scheduler asks the locator before it makes one of its own.
[[maybe_unused]] const bool schedulerLookup_ =
    (Scheduler::SetLocatorLookup([] { return Services::GetService<Abstraction::IScheduler>().get(); }), true);

// The first service found is kept (a destroyed engine object reads as none).
template <class I>
std::shared_ptr<I> Cached(Slot slot) {
    State& s = *Holder();
    {
        // Held for the check alone: building a service may call another typed getter, and one
        // thread must not lock a std::mutex twice.
        std::lock_guard lock(s.cacheMutex);
        if (auto held = s.caches[slot].As<I>()) return held;
    }
    Trellis::ServiceObject found = s.container.GetService(Trellis::TypeOf<I>());
    auto typed = found.As<I>();
    std::lock_guard lock(s.cacheMutex);
    // A miss leaves the slot empty, so the next call asks the container again.
    s.caches[slot] = typed ? found : Trellis::ServiceObject();
    return typed;
}

}  // namespace

// The reference points into the current State, so fetch it again after a reset instead of keeping
// it.
Trellis::Ioc::IServiceContainer& Services::Container() { return Holder()->container; }

std::shared_ptr<Advertising::IAdvertisingManager> Services::AdvertisingManager() {
    return Cached<Advertising::IAdvertisingManager>(kAdvertisingManager);
}
std::shared_ptr<Sound::ISoundManager> Services::SoundManager() { return Cached<Sound::ISoundManager>(kSoundManager); }
std::shared_ptr<Abstraction::IAbTestService> Services::AbTestService() {
    return Cached<Abstraction::IAbTestService>(kAbTestService);
}
std::shared_ptr<Advertising::IAdvertisingManagerSettings> Services::AdvertisingManagerSettings() {
    return Cached<Advertising::IAdvertisingManagerSettings>(kAdvertisingManagerSettings);
}
std::shared_ptr<Abstraction::IStatisticsManager> Services::StatisticsManager() {
    return Cached<Abstraction::IStatisticsManager>(kStatisticsManager);
}
std::shared_ptr<Abstraction::IAtTrackingManager> Services::AtTrackingManager() {
    return Cached<Abstraction::IAtTrackingManager>(kAtTrackingManager);
}
std::shared_ptr<Analytics::IAnalyticsManager> Services::AnalyticsManager() {
    return Cached<Analytics::IAnalyticsManager>(kAnalyticsManager);
}
std::shared_ptr<Analytics::IAnalyticsProcessor> Services::AnalyticsProcessor() {
    return Cached<Analytics::IAnalyticsProcessor>(kAnalyticsProcessor);
}
std::shared_ptr<Analytics::IAnalyticsManagerSettings> Services::AnalyticsManagerSettings() {
    return Cached<Analytics::IAnalyticsManagerSettings>(kAnalyticsManagerSettings);
}
std::shared_ptr<Notification::INotificationManager> Services::NotificationManager() {
    return Cached<Notification::INotificationManager>(kNotificationManager);
}
std::shared_ptr<Abstraction::IPrivacyManager> Services::PrivacyManager() {
    return Cached<Abstraction::IPrivacyManager>(kPrivacyManager);
}
std::shared_ptr<Abstraction::ISystemPopupService> Services::SystemPopupService() {
    return Cached<Abstraction::ISystemPopupService>(kSystemPopupService);
}
std::shared_ptr<Abstraction::IEventsSamplingService> Services::EventsSamplingService() {
    return Cached<Abstraction::IEventsSamplingService>(kEventsSamplingService);
}

}  // namespace Modules::General
