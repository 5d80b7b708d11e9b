#pragma once
#include <exception>
#include <memory>

#include "host/Pipeline/IPipeline.h"
#include "platform/core/Debug.h"

namespace Modules::Trellis::Pipeline::PipelineUtilities {

// Runs one task under the run-case rules: after a failure only tasks with
// OnFailure run, after a cancellation only tasks with OnCancel; a skipped
// task gives None. A task's error is logged, registered on the pipeline and
// gives Failed; it never escapes.
template <class TPipeline, class TContext>
engine::Task<PipelineTaskStatus> ExecuteTaskAsync(std::shared_ptr<TPipeline> pipeline,
                                                  std::shared_ptr<IPipelineTask<TPipeline, TContext>> task,
                                                  std::shared_ptr<TContext> context) {
    const PipelineTaskRunCase runCase = task->RunCase();
    if (pipeline->HasFailedTasks() && !HasFlag(runCase, PipelineTaskRunCase::OnFailure)) {
        co_return PipelineTaskStatus::None;
    }
    if (pipeline->IsCancellationRequested() && !HasFlag(runCase, PipelineTaskRunCase::OnCancel)) {
        co_return PipelineTaskStatus::None;
    }
    std::exception_ptr error;
    try {
        co_return co_await task->ExecuteAsync(pipeline, std::move(context));
    } catch (...) {
        error = std::current_exception();
    }
    engine::Debug::LogException(error);
    pipeline->RegisterException(error);
    co_return PipelineTaskStatus::Failed;
}

}  // namespace Modules::Trellis::Pipeline::PipelineUtilities
