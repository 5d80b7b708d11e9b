/*
 * Builds the proxies that carry native answers and keeps one scene object whose address marks
 * their delayed deliveries in the scheduler. The constructor sees to that object and stores the
 * callback with its delay; Invoke later passes the arguments on. Threads share the identity and
 * the posted flag under a mutex, while the object itself belongs to the main thread.
 */
#include "framework/native/KXAndroidJavaCallback.h"

#include <mutex>

#include "framework/native/ThreadDispatcher.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/MainThread.h"
#include "platform/core/StaticState.h"

namespace {

struct Statics {
    std::mutex mutex;
    // Touched on the main thread only.
    engine::Ref<engine::GameObject> dummyObject;
    // What other threads read: the identity of the last dummy made.
    const void* dummyIdentity = nullptr;
    bool creationPosted = false;
};

Statics& statics() {
    static Statics s;
    return s;
}

engine::StaticReset reset_{"KXAndroidJavaCallback", [] {
                               Statics& s = statics();
                               std::lock_guard lock(s.mutex);
                               s.dummyObject.Reset();
                               s.dummyIdentity = nullptr;
                               s.creationPosted = false;
                           }};

// Main thread: the scene is only ever touched there.
void EnsureDummyObject() {
    Statics& s = statics();
    {
        // Cleared before the work, so a proxy made on another thread from now on can post again,
        // for example when no engine was running yet or the object was destroyed since.
        std::lock_guard lock(s.mutex);
        s.creationPosted = false;
    }
    if (s.dummyObject || !engine::Engine::Current()) return;
    engine::GameObject* go = engine::GameObject::Create(KXAndroidJavaCallback::DummyObjectName);
    s.dummyObject = go;
    // Published once the object exists. The address stays after the object is destroyed, until a
    // new dummy replaces it or the statics are reset.
    std::lock_guard lock(s.mutex);
    s.dummyIdentity = go;
}

}  // namespace

KXAndroidJavaCallback::JavaCallbackProxy::JavaCallbackProxy(KXAndroidCallback::Delegate callback, float time)
    : JavaProxy(InterfaceName), proxyCallback_(std::make_unique<KXAndroidCallback>()) {
    if (engine::Engine::IsMainThread()) {
        EnsureDummyObject();
    } else {
        Statics& s = statics();
        std::lock_guard lock(s.mutex);
        // One pending post is enough: five proxies made on worker threads before the main thread
        // gets to run share a single creation.
        if (!s.creationPosted) {
            s.creationPosted = true;
            engine::MainThread::Post(EnsureDummyObject);
        }
    }
    proxyCallback_->Setup(std::move(callback), time);
}

Modules::General::SchedulerTarget KXAndroidJavaCallback::JavaCallbackProxy::DeliveryTarget() {
    Statics& s = statics();
    std::lock_guard lock(s.mutex);
    // Before any dummy exists the statics stand in as the one identity.
    return Modules::General::SchedulerTarget(s.dummyIdentity ? s.dummyIdentity : static_cast<const void*>(&s));
}

engine::android::JavaValue KXAndroidJavaCallback::JavaCallbackProxy::Invoke(std::string_view,
                                                                            const engine::android::JavaArgs& args) {
    if (proxyCallback_) proxyCallback_->DynamicInvoke(args);
    return {};
}

std::shared_ptr<KXAndroidJavaCallback::JavaCallbackProxy> KXAndroidJavaCallback::Make(
    KXAndroidCallback::Delegate callback, float time) {
    std::shared_ptr<JavaCallbackProxy> proxy;
    // The lambda fills a local by reference, so it has to finish before CheckThreadAttach returns.
    ThreadDispatcher::CheckThreadAttach(
        [&] { proxy = std::make_shared<JavaCallbackProxy>(std::move(callback), time); });
    return proxy;
}
