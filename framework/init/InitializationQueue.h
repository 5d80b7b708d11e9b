#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "framework/init/IInitializableService.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "framework/init/InitializationQueueConfiguration.h"
#include "platform/core/Event.h"
#include "platform/core/Exceptions.h"
#include "platform/resources/TemplateRef.h"

namespace Modules::General::InitializationQueue {

// The framework's start-up: makes the declared services, sorts them by
// order and starts them strictly one at a time. Each service that
// completes (or reports Warning) is registered in the service locator's
// container under its bound interface; any other error stops the queue.
// Main thread only: services call back on the main thread.
class InitializationQueue {
public:
    using ErrorCallback = ServicesInitialization::IInitializableService::ErrorCallback;

    // Logged, and reported to the error callback with no service and Failed,
    // when Apply finds nothing to start.
    static constexpr const char* EmptyQueueText = "Initialization queue has no service to start";

    // Made on first use; takes the service locator's container then.
    static InitializationQueue& Instance();

    // Throws engine::ArgumentException when T carries no InitQueueServiceAttribute.
    template <class T>
    InitializationQueue& AddService() {
        return Declare<T>(engine::TemplateRef(), {});
    }
    template <class T>
    InitializationQueue& AddService(engine::TemplateRef serviceTemplate) {
        return Declare<T>(std::move(serviceTemplate), {});
    }
    // The asset itself becomes the service; whoever holds it keeps it alive.
    template <class T>
    InitializationQueue& AddService(T* asset) {
        return Declare<T>(engine::TemplateRef(), AssetOf(asset), true);
    }

    InitializationQueue& SetOnComplete(engine::Action<> callback);
    InitializationQueue& SetOnError(ErrorCallback callback);

    // Declares the configuration's services, then Apply(). A name the
    // registry does not know is logged and skipped.
    void Apply(InitializationQueueConfiguration& configuration);
    // Makes, sorts and starts every declared service (again).
    void Apply();

    engine::Event<const Trellis::ServiceObject&> OnServicePreInit;
    engine::Event<> OnServicePostInit;

    // The declared and the made entries.
    struct InitializableService {
        const InitQueueServiceClass* serviceType = nullptr;
        int order = 0;
        Trellis::Type bindTo = nullptr;
        engine::TemplateRef serviceTemplate;
        MadeService serviceAsset;
        bool hasAsset = false;  // an asset was named, even one that could not be had
        MadeService registerable;
    };
    const std::vector<InitializableService>& DeclaredServices() const { return services; }

    static std::string MissingAttributeText(const std::string& simpleName) {
        return "Type " + simpleName + " must implement by InitQueueServiceAttribute attribute!";
    }

private:
    explicit InitializationQueue(Trellis::Ioc::IServiceContainer& container) : defaultContainer(&container) {}

    template <class T>
    InitializationQueue& Declare(engine::TemplateRef serviceTemplate, MadeService asset, bool hasAsset = false) {
        if constexpr (!HasInitQueueService<T>) {
            throw engine::ArgumentException(MissingAttributeText(engine::SimpleTypeName<T>()));
        } else {
            const InitQueueServiceClass& c = InitQueueServiceRegistry::Of<T>();
            services.push_back(Entry(c, std::move(serviceTemplate), std::move(asset), hasAsset));
            return *this;
        }
    }
    template <class T>
    static MadeService AssetOf(T* asset) {
        if (!asset) return {};
        return detail::MadeFrom(std::shared_ptr<T>(std::shared_ptr<T>(), asset));
    }
    static InitializableService Entry(const InitQueueServiceClass& c, engine::TemplateRef serviceTemplate,
                                      MadeService asset, bool hasAsset);

    static MadeService Make(const InitializableService& entry);
    void StartNext();
    void OnEntryComplete(unsigned run, std::size_t index);
    void OnEntryError(unsigned run, std::size_t index, ServicesInitialization::IInitializableService* service,
                      ServicesInitialization::InitializationStatus status);
    void Finish(std::size_t index);
    bool IsWaitingFor(unsigned run, std::size_t index) const { return run == run_ && waiting_ && index + 1 == next_; }

    Trellis::Ioc::IServiceContainer* defaultContainer;
    std::vector<InitializableService> services;
    std::vector<InitializableService> queue;  // sorted; entries before next_ have started
    std::size_t next_ = 0;
    unsigned run_ = 0;      // each Apply starts a new run; late callbacks of an old one are ignored
    bool waiting_ = false;  // the entry before next_ has not called back yet
    engine::Action<> onComplete;
    ErrorCallback onError;
};

}  // namespace Modules::General::InitializationQueue
