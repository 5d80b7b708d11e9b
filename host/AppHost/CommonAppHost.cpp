/*
 * Runs an application host: it publishes itself in the service container, becomes the active host,
 * configures and runs the plug-ins layer by layer, then drives launch, resume, pause and quit.
 * isLaunched and isPaused gate these steps, so a call out of turn does nothing. The host's own
 * hooks come after the handlers on the way up and before them on the way down.
 */
#include "host/AppHost/CommonAppHost.h"

#include <algorithm>
#include <exception>

#include "host/AppHost/AppHost.h"
#include "host/AppHost/CommonAppHostBehaviour.h"
#include "host/Ioc/ServiceProviderExtension.h"
#include "host/Storage/IStorageService.h"
#include "platform/core/Engine.h"
#include "platform/core/Exceptions.h"
#include "platform/core/GameObject.h"
#include "platform/tasks/AggregateException.h"

namespace Modules::Trellis {

// [SECTION] Host

CommonAppHost::CommonAppHost(std::shared_ptr<Ioc::IServiceContainer> container,
                             std::shared_ptr<Ioc::IEventAggregator> aggregator,
                             std::shared_ptr<Trellis::AppLifecycleDispatcher> dispatcher,
                             std::shared_ptr<AppHostPluginsHub> hub)
    : appLifecycleDispatcher(std::move(dispatcher)),
      pluginsHub(std::move(hub)),
      serviceContainer(std::move(container)),
      eventAggregator(std::move(aggregator)) {
    // The members are tested because the parameters have been moved from. The aggregator may be
    // null.
    if (!serviceContainer) throw engine::ArgumentNullException("container");
    if (!appLifecycleDispatcher) throw engine::ArgumentNullException("dispatcher");
    if (!pluginsHub) throw engine::ArgumentNullException("hub");
    // Aliasing an empty pointer gives one that owns nothing. An owning one would form a cycle, as
    // the host holds the container, and shared_from_this does not work yet inside a constructor.
    std::shared_ptr<CommonAppHost> self(std::shared_ptr<void>(), this);
    auto registration = std::make_unique<Ioc::ServiceDescriptorOf<CommonAppHost>>(
        std::move(self), std::vector<Ioc::ServiceBinding>{{TypeOf<IAppHost>(), Ioc::ServiceBindingOptions::Exclusive}});
    serviceContainer->AddService(*registration);
    // Kept because the destructor removes this same descriptor; moving the unique_ptr does not
    // move the object it points to.
    registration_ = std::move(registration);
}

// The container's entry does not keep the host alive, so it must go before the host does.
CommonAppHost::~CommonAppHost() {
    try {
        serviceContainer->RemoveService(*registration_);
    } catch (const std::exception&) {
        // A disposed container holds nothing to remove.
    }
}

std::shared_ptr<Storage::IStorageService> CommonAppHost::StorageService() const {
    if (!storageService) {
        storageService = Ioc::ServiceProviderExtension::GetRequiredService<Storage::IStorageService>(*serviceContainer);
    }
    return storageService;
}

// Run takes its pointer by value, so the coroutine frame keeps the host alive across each co_await
// even if the caller lets go of it.
engine::Task<> CommonAppHost::RunAsync() { return Run(shared_from_this()); }

engine::Task<> CommonAppHost::Run(std::shared_ptr<CommonAppHost> self) {
    // Throws when another host is active, before a game object has been created.
    AppHost::AttachAppHost(self);

    engine::GameObject* go = engine::GameObject::Create("TrellisAppHost");
    auto* component = go->AddComponent<CommonAppHostBehaviour>();
    if (component) component->host = self;
    self->behaviour = component;
    engine::Object::DontDestroyOnLoad(go);

    co_await self->RunAsyncImpl();

    // A snapshot: plug-ins added meanwhile wait for the next run.
    const std::vector<AppHostPluginsHub::ChunkPtr> chunks = self->pluginsHub->Chunks();
    for (const auto& chunk : chunks) {
        // Copied because other code may change the chunk while a plug-in is awaited, which would
        // invalidate its iterators.
        const std::vector<AppHostPluginPtr> plugins(chunk->begin(), chunk->end());
        // A whole layer is configured before its first plug-in runs, and the next layer waits for
        // both. Layers 100 and 0 go: configure 100, run 100, configure 0, run 0.
        for (const auto& plugin : plugins) co_await plugin->ConfigureAsync(*self);
        for (const auto& plugin : plugins) co_await plugin->RunAsync(*self);
    }
    self->ProcessAppLaunch();
}

void CommonAppHost::ProcessAppLaunch() {
    if (isLaunched) return;
    // Set before the handlers run, so a nested call cannot launch twice; ProcessAppResume below
    // also needs it.
    isLaunched = true;
    appLifecycleDispatcher->EnumerateForward([](IAppLifecycleHandler& h) { h.OnAppLaunch(); });
    OnAppLaunch();
    ProcessAppResume();
}

void CommonAppHost::ProcessAppResume() {
    if (!isLaunched || !isPaused) return;
    isPaused = false;
    appLifecycleDispatcher->EnumerateForward([](IAppLifecycleHandler& h) { h.OnAppResume(); });
    OnAppResume();
}

void CommonAppHost::ProcessAppPause() {
    if (!isLaunched || isPaused) return;
    isPaused = true;
    OnAppPause();
    appLifecycleDispatcher->EnumerateBackward([](IAppLifecycleHandler& h) { h.OnAppPause(); });
}

void CommonAppHost::ProcessAppQuit() {
    if (!isLaunched) return;
    ProcessAppPause();
    std::vector<std::exception_ptr> errors;
    try {
        OnAppQuit();
    } catch (...) {
        // Kept for the end, so the handlers still get their quit call and the host is still
        // detached.
        errors.push_back(std::current_exception());
    }
    appLifecycleDispatcher->EnumerateBackwardSafely([](IAppLifecycleHandler& h) { h.OnAppQuit(); }, errors);
    isLaunched = false;
    // The slot may hold the last reference to this host, so no member is touched after this call;
    // errors is a local.
    AppHost::DetachAppHost(this);
    if (!errors.empty()) throw engine::AggregateException(std::move(errors));
}

void CommonAppHost::OnAppLaunch() { AppLaunch.Invoke(); }
void CommonAppHost::OnAppResume() { AppResume.Invoke(); }
void CommonAppHost::OnAppPause() { AppPause.Invoke(); }
void CommonAppHost::OnAppQuit() { AppQuit.Invoke(); }

}  // namespace Modules::Trellis
