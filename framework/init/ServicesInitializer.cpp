/*
 * Starts a group of back ends and reports one combined result when the last outstanding one has
 * answered. Initialize enters the group under the lock, StartAll starts its members in list order,
 * inline or on a worker, and their events arrive in Service_OnServiceInitialized, which updates
 * the shared lists. The last answer goes through HandOver to the scheduler, which calls
 * DeliverResult. Code that resumes or runs later checks the alive_ token before it touches the
 * object.
 */
#include "framework/init/ServicesInitializer.h"

#include <algorithm>
#include <exception>
#include <typeinfo>

#include "framework/CustomDebug.h"
#include "framework/Scheduler.h"
#include "framework/Services.h"
#include "host/TypeNameHelper.h"
#include "platform/core/MainThread.h"

namespace Modules::General::ServicesInitialization {
namespace {

// "Game.Analytics.Backend" for a Game::Analytics::Backend.
std::string FullTypeName(const IInitializable& service) {
    // The reference makes typeid give the object's dynamic type, so logs name the concrete back
    // end.
    return Modules::Trellis::TypeNameHelper::GetRuntimeTypeName(typeid(service));
}

bool Contains(const ServicesInitializer::ServiceList& list, const IInitializable* service) {
    return std::any_of(list.begin(), list.end(), [&](const auto& s) { return s.get() == service; });
}

}  // namespace

ServicesInitializer::~ServicesInitializer() {
    // Drops a result still waiting in the scheduler. InstanceIfExist avoids creating a scheduler
    // just to clean up.
    if (auto* scheduler = Scheduler::InstanceIfExist()) scheduler->UnscheduleAllMethodForTarget(this);
}

void ServicesInitializer::Initialize(const ServiceList& services) {
    if (services.empty()) {
        // An empty group has no answer to wait for, so None is reported directly, before
        // Initialize returns.
        BeforeInitializationCallback(InitializationStatus::None);
        OnInitialized(InitializationStatus::None);
        return;
    }
    ServiceList startList;
    {
        // Every back end is entered before the first starts, so an early
        // result cannot end the group.
        std::lock_guard lock(serviceInitializationLock);
        for (const auto& service : services) {
            // Skips nulls, repeats and back ends still outstanding from an earlier call: a list of
            // A, null, A starts A once.
            if (!service || Contains(initializingServices, service.get())) continue;
            startList.push_back(service);
            initializingServices.push_back(service);
            if (!Contains(knownServices, service.get())) knownServices.push_back(service);
        }
    }
    // Consent is set here only when there is no privacy manager.
    const bool isConsentShouldBeSet = Services::PrivacyManager() == nullptr;
    StartAll(std::move(startList), isConsentShouldBeSet);
}

// The list is taken by value, so it lives in the coroutine across suspensions and is unaffected
// when answers erase entries from initializingServices.
engine::Task<> ServicesInitializer::StartAll(ServiceList startList, bool isConsentShouldBeSet) {
    std::weak_ptr<bool> alive = alive_;
    for (const auto& service : startList) {
        if (!service->IsAsyncInitializationEnabled()) {
            try {
                InitializeService(service, isConsentShouldBeSet);
            } catch (const std::exception& e) {
                // Counted as failed, so the group still ends and the back ends
                // after it still start.
                CustomDebug::LogError("Service " + FullTypeName(*service) + " threw while starting: " + e.what());
                // Takes the back end off the outstanding list, without which the group would wait
                // for an answer that never comes.
                Service_OnServiceInitialized(service.get(), InitializationStatus::Failed);
            }
            continue;
        }
        // The next back end waits until this start call has returned, not until the back end has
        // reported its result.
        co_await InitializeServiceAsync(service, isConsentShouldBeSet);
        // The initializer may have been destroyed during the wait, so the token is tested before
        // the loop uses this again.
        if (alive.expired()) co_return;
    }
}

void ServicesInitializer::InitializeService(const std::shared_ptr<IInitializable>& service, bool isConsentShouldBeSet) {
    if (isConsentShouldBeSet) service->SetUserConsent(true);
    engine::Action<IInitializable*, InitializationStatus> handler(this,
                                                                  &ServicesInitializer::Service_OnServiceInitialized);
    // Once per back end, however often it is started.
    service->OnServiceInitialized().Remove(handler);
    service->OnServiceInitialized().Add(handler);
    // Comes last because a back end may raise its result from inside Initialize, and the handler
    // must already be attached.
    service->Initialize();
}

// The shared pointer is passed by value so the back end stays alive while the coroutine is
// suspended.
engine::Task<> ServicesInitializer::InitializeServiceAsync(std::shared_ptr<IInitializable> service,
                                                           bool isConsentShouldBeSet) {
    std::weak_ptr<bool> alive = alive_;
    // Stays empty when PreInitialize throws, because no task exists yet.
    std::string taskId;
    try {
        service->PreInitialize();
        auto task = engine::Task<>::Run(
            [this, service, isConsentShouldBeSet] { InitializeService(service, isConsentShouldBeSet); });
        taskId = std::to_string(task.Id());
        co_await task;
    } catch (const std::exception& e) {
        // The failure is dropped when the initializer is gone, as reporting it would use its
        // members.
        if (alive.expired()) co_return;
        ReportFailure(service, taskId, e);
    }
}

void ServicesInitializer::ReportFailure(const std::shared_ptr<IInitializable>& service, const std::string& taskId,
                                        const std::exception& error) {
    Service_OnServiceInitialized(service.get(), InitializationStatus::Failed);
    // No stack trace is kept for C++ errors; the text keeps its place.
    CustomDebug::Log("Task " + taskId + " Exception Message" + " " + error.what() + "with StackTrace ");
}

// Turns the raw pointer carried by the event into the owning one. The caller holds the lock,
// because Initialize may be adding to the list on another thread.
std::shared_ptr<IInitializable> ServicesInitializer::Known(IInitializable* service) const {
    for (const auto& s : knownServices) {
        if (s.get() == service) return s;
    }
    return nullptr;
}

void ServicesInitializer::Service_OnServiceInitialized(IInitializable* service, InitializationStatus status) {
    // Answers can come from several threads at once. The lock makes updating the lists and
    // deciding who was last a single step, so one answer ends the group.
    std::lock_guard lock(serviceInitializationLock);
    auto held = Known(service);
    if (status == InitializationStatus::Failed) {
        // One failure decides the combined result: if A succeeds, B fails and C succeeds, the
        // group is handed over as Failed.
        isAnyServiceInitializationFailed = true;
        CustomDebug::LogError("Service " + (service ? FullTypeName(*service) : std::string()) + " initialized " +
                              "with status " + ToString(status));
        auto it = std::find(availableServices.begin(), availableServices.end(), held);
        if (held && it != availableServices.end()) {
            availableServices.erase(it);
            // The change callback runs with the lock held, here and on the add below.
            AvailableServices_OnCollectionChanged(availableServices, {CollectionChangeAction::Remove, service});
        }
    } else if (held) {
        // Any status but Failed leads here, so a back end that reports Warning also counts as
        // available.
        availableServices.push_back(held);
        AvailableServices_OnCollectionChanged(availableServices, {CollectionChangeAction::Add, service});
    }
    auto it = std::find_if(initializingServices.begin(), initializingServices.end(),
                           [&](const auto& s) { return s.get() == service; });
    if (it == initializingServices.end()) return;  // not outstanding: its group has already ended
    initializingServices.erase(it);
    // With three outstanding, the first two answers leave here and the third hands over the
    // result.
    if (!initializingServices.empty()) return;
    HandOver(isAnyServiceInitializationFailed ? InitializationStatus::Failed : InitializationStatus::Success);
}

void ServicesInitializer::HandOver(InitializationStatus status) {
    std::weak_ptr<bool> alive = alive_;
    // The token is captured with the action, which may run after the initializer has been
    // destroyed.
    engine::Action<> deliver([this, alive, status] {
        if (!alive.expired()) DeliverResult(status);
    });
    auto* scheduler = engine::MainThread::IsMainThread() ? Scheduler::Instance() : Scheduler::InstanceIfExist();
    if (scheduler) {
        // Delivery goes through the scheduler even with zero delay, so result handlers are not
        // called directly from the back end's event.
        scheduler->CallMethodWithDelay(this, deliver, 0.0f, false);
        return;
    }
    // No scheduler yet and none can be made on this thread: ask again from
    // the main thread rather than lose the result.
    engine::MainThread::Post([this, alive, deliver] {
        // Checked before this is used as the scheduler target; deliver checks once more when it
        // runs.
        if (alive.expired()) return;
        if (auto* scheduler = Scheduler::Instance()) scheduler->CallMethodWithDelay(this, deliver, 0.0f, false);
    });
}

void ServicesInitializer::DeliverResult(InitializationStatus status) {
    // The same status goes to all three steps, with the public event between the two hooks.
    BeforeInitializationCallback(status);
    OnInitialized(status);
    AfterInitializationCallback(status);
}

ServicesInitializer::ServiceList ServicesInitializer::AvailableServices() const {
    std::lock_guard lock(serviceInitializationLock);
    // Returns a copy made under the lock, so the caller can walk it while answers keep changing
    // the original.
    return availableServices;
}

}  // namespace Modules::General::ServicesInitialization
