/*
 * Builds a host, starts it and attaches a logging continuation to its run, so that a failure
 * reaches the log. The overload with a handler registers it on the builder before the build, then
 * takes the same path.
 */
#include "host/AppHost/AppHostBuilderExtension.h"

#include <string>

#include "platform/core/Debug.h"
#include "platform/tasks/ThreadId.h"

namespace Modules::Trellis::AppHostBuilderExtension {

engine::Task<> BuildAndRunAsync(IAppHostBuilder& builder) {
    auto host = builder.Build();
    return ApplyEngineExceptionLogger(host->RunAsync());
}

engine::Task<> BuildAndRunAsync(IAppHostBuilder& builder, std::shared_ptr<IAppLifecycleHandler> handler) {
    builder.AddAppLifecycleHandler(std::move(handler));
    return BuildAndRunAsync(builder);
}

engine::Task<> ApplyEngineExceptionLogger(engine::Task<> task) {
    return task.ContinueWith([](const engine::Task<>& ended) {
        engine::Debug::Log("Thread Id = " + std::to_string(engine::CurrentManagedThreadId()));
        // IsFaulted is tested first because the exception is dereferenced.
        if (ended.IsFaulted()) engine::Debug::LogException(*ended.Exception());
    });
}

}  // namespace Modules::Trellis::AppHostBuilderExtension
