#pragma once
#include <memory>

#include "host/AppHost/IAppHost.h"

namespace Modules::Trellis::AppHostBuilderExtension {

// Build, run, and log how the run ended.
engine::Task<> BuildAndRunAsync(IAppHostBuilder& builder);
engine::Task<> BuildAndRunAsync(IAppHostBuilder& builder, std::shared_ptr<IAppLifecycleHandler> handler);
// Once the task has ended, on the main thread: logs "Thread Id = {0}" and,
// when it failed, its error through the exception log.
engine::Task<> ApplyEngineExceptionLogger(engine::Task<> task);

}  // namespace Modules::Trellis::AppHostBuilderExtension
