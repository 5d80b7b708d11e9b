/*
 * Fills the shared queue with three services when the component awakes, then uses them through
 * their interfaces once the queue reports completion.
 */
#include "framework/init/sample/TestInitializationQueue.h"

#include "framework/CustomDebug.h"
#include "framework/Services.h"
#include "framework/init/InitializationQueue.h"
#include "framework/init/sample/ServiceA.h"
#include "framework/init/sample/ServiceB.h"
#include "framework/init/sample/ServiceC.h"
#include "platform/resources/ComponentRegistry.h"

namespace Modules::General::InitializationQueue::Sample {

using ServicesInitialization::IInitializableService;
using ServicesInitialization::InitializationStatus;

ENGINE_REGISTER_COMPONENT(TestInitializationQueue);

void TestInitializationQueue::Awake() {
    // The queue keeps the callback and may run it after this component is gone, so the lambda
    // holds a Ref and tests it instead of capturing a bare pointer.
    engine::Ref<TestInitializationQueue> self(this);
    InitializationQueue::Instance()
        .AddService<ServiceA>()
        .AddService<ServiceB>()
        .AddService<ServiceC>(serviceCTemplate)
        .SetOnComplete(engine::Action<>([self] {
            if (self) self->OnComplete();
        }))
        .SetOnError(InitializationQueue::ErrorCallback(
            [](IInitializableService*, InitializationStatus) { CustomDebug::LogError(FailedText); }))
        .Apply();
}

void TestInitializationQueue::OnComplete() {
    // Each lookup is tested by itself, so one service that is not found does not keep the others
    // from being used.
    if (auto a = Services::GetService<IServiceA>()) a->Test();
    if (auto b = Services::GetService<IServiceB>()) b->Test();
    if (auto c = Services::GetService<IServiceC>()) CustomDebug::Log(c->ObjectName());
}

}  // namespace Modules::General::InitializationQueue::Sample
