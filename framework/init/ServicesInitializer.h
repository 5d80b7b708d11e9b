#pragma once
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "framework/init/IInitializable.h"
#include "platform/core/Event.h"
#include "platform/tasks/Task.h"

namespace Modules::General::ServicesInitialization {

// Starts a group of back ends together and reports one overall result on
// the main thread, through the scheduler, one step after the last back end
// reported. Back ends may start on worker threads and report on any thread.
// Meant to be derived from; the owner keeps the initializer alive while a
// group is open.
class ServicesInitializer {
public:
    using ServiceList = std::vector<std::shared_ptr<IInitializable>>;

    enum class CollectionChangeAction : int { Add = 0, Remove = 1 };
    struct CollectionChange {
        CollectionChangeAction action;
        IInitializable* item;
    };

    ServicesInitializer() = default;
    virtual ~ServicesInitializer();
    ServicesInitializer(const ServicesInitializer&) = delete;
    ServicesInitializer& operator=(const ServicesInitializer&) = delete;

    // Returns at once, or once the first worker start is pending. An empty
    // group answers None at once, on the calling thread.
    void Initialize(const ServiceList& services);
    void InitializeService(const std::shared_ptr<IInitializable>& service, bool isConsentShouldBeSet);
    // Completes when the worker's call of Initialize() has returned.
    engine::Task<> InitializeServiceAsync(std::shared_ptr<IInitializable> service, bool isConsentShouldBeSet);
    void Service_OnServiceInitialized(IInitializable* service, InitializationStatus status);

    engine::Event<InitializationStatus> OnInitialized;

    // Back ends that reported anything but Failed.
    ServiceList AvailableServices() const;

protected:
    virtual void BeforeInitializationCallback(InitializationStatus) {}
    virtual void AfterInitializationCallback(InitializationStatus) {}
    // Runs under the initializer's lock, on the reporting thread.
    virtual void AvailableServices_OnCollectionChanged(const ServiceList&, const CollectionChange&) {}

private:
    engine::Task<> StartAll(ServiceList startList, bool isConsentShouldBeSet);
    void ReportFailure(const std::shared_ptr<IInitializable>& service, const std::string& taskId,
                       const std::exception& error);
    void DeliverResult(InitializationStatus status);
    void HandOver(InitializationStatus status);
    std::shared_ptr<IInitializable> Known(IInitializable* service) const;

    mutable std::recursive_mutex serviceInitializationLock;
    ServiceList initializingServices;
    ServiceList availableServices;
    ServiceList knownServices;  // every back end ever started here
    bool isAnyServiceInitializationFailed = false;
    // Read by scheduled hand-overs, which must not outlive the initializer.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace Modules::General::ServicesInitialization
