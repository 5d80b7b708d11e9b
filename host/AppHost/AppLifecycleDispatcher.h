#pragma once
#include <exception>
#include <functional>
#include <memory>
#include <vector>

#include "host/AppHost/AppHostLayer.h"
#include "host/AppHost/IAppLifecycleHandler.h"

namespace Modules::Trellis {

class IAppLifecycleHandlerDescriptor {
public:
    virtual ~IAppLifecycleHandlerDescriptor() = default;
    virtual const std::shared_ptr<IAppLifecycleHandler>& Handler() const = 0;
    virtual AppHostLayer Layer() const = 0;
    virtual int Order() const = 0;
};

class AppLifecycleHandlerDescriptor final : public IAppLifecycleHandlerDescriptor {
public:
    AppLifecycleHandlerDescriptor(std::shared_ptr<IAppLifecycleHandler> handler, AppHostLayer layer, int order)
        : handler_(std::move(handler)), layer_(layer), order_(order) {}

    const std::shared_ptr<IAppLifecycleHandler>& Handler() const override { return handler_; }
    AppHostLayer Layer() const override { return layer_; }
    int Order() const override { return order_; }

private:
    const std::shared_ptr<IAppLifecycleHandler> handler_;
    const AppHostLayer layer_;
    const int order_;
};

// Higher layer first; within a layer, lower order first.
struct AppLifecycleHandlerDescriptorComparer {
    // <0, 0 or >0.
    static int Compare(const IAppLifecycleHandlerDescriptor& x, const IAppLifecycleHandlerDescriptor& y);
    bool operator()(const std::shared_ptr<IAppLifecycleHandlerDescriptor>& x,
                    const std::shared_ptr<IAppLifecycleHandlerDescriptor>& y) const {
        return Compare(*x, *y) < 0;
    }
};

using AppLifecycleHandlerDescriptorPtr = std::shared_ptr<IAppLifecycleHandlerDescriptor>;

class IAppLifecycleDispatcher {
public:
    virtual ~IAppLifecycleDispatcher() = default;
    virtual int Count() const = 0;
    virtual void Add(AppLifecycleHandlerDescriptorPtr descriptor) = 0;
    virtual void Remove(const AppLifecycleHandlerDescriptorPtr& descriptor) = 0;
    virtual void Remove(const std::shared_ptr<IAppLifecycleHandler>& handler) = 0;
    virtual bool Contains(const AppLifecycleHandlerDescriptorPtr& descriptor) const = 0;
    virtual bool Contains(const std::shared_ptr<IAppLifecycleHandler>& handler) const = 0;
    virtual bool TryGetDescriptor(const std::shared_ptr<IAppLifecycleHandler>& handler,
                                  AppLifecycleHandlerDescriptorPtr& descriptor) const = 0;
};

// The host's ordered list of lifecycle handlers, at most one descriptor per
// handler object. Walks run forward for launch and resume and backward for
// pause and quit; changes asked for during a walk wait until it ends.
// Belongs to the main thread.
class AppLifecycleDispatcher final : public IAppLifecycleDispatcher {
public:
    using HandlerAction = std::function<void(IAppLifecycleHandler&)>;

    // Deferred additions are not counted.
    int Count() const override { return static_cast<int>(descriptors.size()); }
    // A handler already registered keeps its first layer and order.
    void Add(AppLifecycleHandlerDescriptorPtr descriptor) override;
    void Remove(const AppLifecycleHandlerDescriptorPtr& descriptor) override;
    void Remove(const std::shared_ptr<IAppLifecycleHandler>& handler) override;
    bool Contains(const AppLifecycleHandlerDescriptorPtr& descriptor) const override;
    bool Contains(const std::shared_ptr<IAppLifecycleHandler>& handler) const override;
    bool TryGetDescriptor(const std::shared_ptr<IAppLifecycleHandler>& handler,
                          AppLifecycleHandlerDescriptorPtr& descriptor) const override;

    // A handler's error leaves the walk at once: the deferred changes stay
    // queued and the dispatcher stays in progress until a walk completes.
    void EnumerateForward(const HandlerAction& action);
    void EnumerateBackward(const HandlerAction& action);
    // Never stops: each handler's error is appended to `errors`.
    void EnumerateBackwardSafely(const HandlerAction& action, std::vector<std::exception_ptr>& errors);

    void BeginEnumerate();
    void EndEnumerate();

private:
    void AddNow(AppLifecycleHandlerDescriptorPtr descriptor);
    void RemoveNow(const AppLifecycleHandlerDescriptorPtr& descriptor);

    std::vector<AppLifecycleHandlerDescriptorPtr> descriptors;
    std::unique_ptr<std::vector<AppLifecycleHandlerDescriptorPtr>> descriptorsToAdd;
    std::unique_ptr<std::vector<AppLifecycleHandlerDescriptorPtr>> descriptorsToRemove;
    bool isSorted = false;
    bool isInProgress = false;
};

namespace AppLifecycleDispatcherExtensions {

// Each builds a descriptor, hands it to Add and returns it (which is not
// the registered one when the handler was registered already).
AppLifecycleHandlerDescriptorPtr Add(IAppLifecycleDispatcher& dispatcher, std::shared_ptr<IAppLifecycleHandler> handler,
                                     AppHostLayer layer = AppHostLayer::Application, int order = 0);
AppLifecycleHandlerDescriptorPtr Add(IAppLifecycleDispatcher& dispatcher, std::shared_ptr<IAppLifecycleHandler> handler,
                                     int order);

}  // namespace AppLifecycleDispatcherExtensions

}  // namespace Modules::Trellis
