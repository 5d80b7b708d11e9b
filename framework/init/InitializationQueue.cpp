/*
 * Turns declared services into live objects and starts them in a chain of callbacks rather than a
 * loop. Apply makes and sorts the entries, StartNext starts one, and its result comes back through
 * OnEntryComplete or OnEntryError to Finish, which publishes the service and calls StartNext
 * again. The run number, the next index and the waiting flag together decide whether a callback
 * still counts. Set both callbacks before Apply, since the whole chain can finish before Apply
 * returns.
 */
#include "framework/init/InitializationQueue.h"

#include <algorithm>
#include <exception>
#include <memory>

#include "framework/CustomDebug.h"
#include "framework/Services.h"
#include "platform/core/StaticState.h"

namespace Modules::General::InitializationQueue {

using ServicesInitialization::IInitializableService;
using ServicesInitialization::InitializationStatus;

namespace {

std::unique_ptr<InitializationQueue>& Holder() {
    static std::unique_ptr<InitializationQueue> queue;
    return queue;
}

engine::StaticReset reset_{"InitializationQueue", [] { Holder().reset(); }};

}  // namespace

InitializationQueue& InitializationQueue::Instance() {
    auto& queue = Holder();
    // The container is taken only here, so a queue already made keeps the one it was given.
    if (!queue) queue.reset(new InitializationQueue(Services::Container()));
    return *queue;
}

InitializationQueue& InitializationQueue::SetOnComplete(engine::Action<> callback) {
    onComplete = std::move(callback);
    return *this;
}

InitializationQueue& InitializationQueue::SetOnError(ErrorCallback callback) {
    onError = std::move(callback);
    return *this;
}

InitializationQueue::InitializableService InitializationQueue::Entry(const InitQueueServiceClass& c,
                                                                     engine::TemplateRef serviceTemplate,
                                                                     MadeService asset, bool hasAsset) {
    InitializableService e;
    // Only the address is kept. The descriptions come from the registry table or from a static
    // inside Of, so they outlive every entry.
    e.serviceType = &c;
    e.order = c.attribute.Order();
    e.bindTo = c.attribute.BindTo();
    e.serviceTemplate = std::move(serviceTemplate);
    e.serviceAsset = std::move(asset);
    e.hasAsset = hasAsset;
    return e;
}

void InitializationQueue::Apply(InitializationQueueConfiguration& configuration) {
    for (const auto& binding : configuration.ServiceBindings()) {
        const InitQueueServiceClass* c = InitQueueServiceRegistry::Find(binding.serviceClass);
        if (!c) {
            CustomDebug::LogError("Type " + binding.serviceClass +
                                  " doesn't exists. Check your Initialization Queue Configurator");
            continue;
        }
        const bool hasAsset = !binding.serviceAsset.empty();
        // A failed load leaves the asset empty while hasAsset stays true, which Make relies on.
        MadeService asset = hasAsset ? c->fromAsset(binding.serviceAsset) : MadeService{};
        // Appended to what is already declared, so services added in code and those from the
        // configuration start together, sorted by order.
        services.push_back(Entry(*c, binding.serviceTemplate, std::move(asset), hasAsset));
    }
    Apply();
}

MadeService InitializationQueue::Make(const InitializableService& entry) {
    // A template wins over an asset, and an asset over the constructor.
    if (const engine::Template* source = entry.serviceTemplate.Get()) {
        engine::GameObject* copy = engine::Instantiate(source);
        if (!copy) return {};
        MadeService made = entry.serviceType->fromTemplateCopy(*copy);
        // A copy without the component stays in the scene, as it was made.
        if (made.object) engine::Object::DontDestroyOnLoad(copy);
        return made;
    }
    // Tests the flag, not the asset: a named asset that could not be loaded gives an empty object,
    // so Apply skips the entry instead of starting a default-made one.
    if (entry.hasAsset) return entry.serviceAsset;
    return entry.serviceType->create();
}

void InitializationQueue::Apply() {
    // Callbacks still held by services of the previous run carry the old number and fail
    // IsWaitingFor from here on.
    ++run_;
    waiting_ = false;
    next_ = 0;
    queue.clear();
    for (const auto& declared : services) {
        MadeService made = Make(declared);
        if (!made.object) continue;
        // Works on a copy, so the declaration stays unmade and a later Apply can make the service
        // afresh.
        InitializableService& e = queue.emplace_back(declared);
        e.registerable = std::move(made);
    }
    // Equal orders start in no fixed order.
    std::sort(queue.begin(), queue.end(),
              [](const InitializableService& a, const InitializableService& b) { return a.order < b.order; });
    if (queue.empty()) {
        // Nothing would ever call back: say so rather than wait for ever.
        CustomDebug::LogError(EmptyQueueText);
        // The error callback gets a null service here, so it must test the pointer before using
        // it.
        if (onError) onError(nullptr, InitializationStatus::Failed);
        return;
    }
    StartNext();
}

void InitializationQueue::StartNext() {
    // While entry index is starting, next_ is index + 1: for the first entry index is 0 and next_
    // is 1, the match IsWaitingFor looks for.
    const std::size_t index = next_++;
    const unsigned run = run_;
    waiting_ = true;
    MadeService service = queue[index].registerable;  // kept alive while it starts
    // Read before any outside code runs, since a handler that calls Apply clears the queue and its
    // entries with it.
    const InitQueueServiceClass* serviceClass = queue[index].serviceType;
    OnServicePreInit(service.object);
    if (!IsWaitingFor(run, index)) return;  // a handler started the queue again
    // A service without the start-up contract has nothing to wait for and completes at once.
    if (!service.initializable) return OnEntryComplete(run, index);
    try {
        service.initializable->InitilizeService(
            *defaultContainer, engine::Action<>([this, run, index] { OnEntryComplete(run, index); }),
            ErrorCallback([this, run, index](IInitializableService* s, InitializationStatus status) {
                OnEntryError(run, index, s, status);
            }));
    } catch (const std::exception& e) {
        // A service that throws would otherwise hold the start-up for ever.
        if (!IsWaitingFor(run, index)) throw;
        // Reached only while the service has not called back. An exception that arrives after its
        // callback may come from later steps nested inside it, so that one is passed on to the
        // caller.
        CustomDebug::LogError("Service " + serviceClass->name + " failed to start: " + e.what());
        OnEntryError(run, index, service.initializable, InitializationStatus::Failed);
    }
}

void InitializationQueue::OnEntryComplete(unsigned run, std::size_t index) {
    if (!IsWaitingFor(run, index)) return;
    Finish(index);
}

void InitializationQueue::OnEntryError(unsigned run, std::size_t index, IInitializableService* service,
                                       InitializationStatus status) {
    if (!IsWaitingFor(run, index)) return;
    if (status != InitializationStatus::Warning) waiting_ = false;  // stopped: later calls are stale
    if (onError) onError(service, status);
    // Asked again because the error callback may itself have called Apply, and then index belongs
    // to the old run.
    if (status == InitializationStatus::Warning && IsWaitingFor(run, index)) Finish(index);
}

void InitializationQueue::Finish(std::size_t index) {
    // Cleared first, so a second callback from the same service is ignored.
    waiting_ = false;
    const InitializableService& e = queue[index];
    // Published before the next entry starts, so a service with a higher order can already find
    // this one in the container.
    if (e.bindTo) {
        Trellis::Ioc::ServiceFluentDescriptorExtensions::CreateService(*defaultContainer, e.serviceType->type)
            .SetImplementationInstance(e.registerable.object)
            .BindTo(e.bindTo)
            .AsSingleton();
    }
    const unsigned run = run_;
    OnServicePostInit();
    if (run != run_) return;  // a handler started the queue again
    // A service that calls back before returning makes this call nest inside its own start, so the
    // stack deepens with each such service.
    if (next_ < queue.size()) return StartNext();
    if (onComplete) onComplete();
}

}  // namespace Modules::General::InitializationQueue
