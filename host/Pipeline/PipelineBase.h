#pragma once
#include <exception>
#include <memory>
#include <vector>

#include "host/Pipeline/IPipeline.h"
#include "platform/tasks/AggregateException.h"

namespace Modules::Trellis::Pipeline {

// State every pipeline shares; derived pipelines define the run.
class PipelineBase : public IExecutablePipeline, public std::enable_shared_from_this<PipelineBase> {
public:
    PipelineStatus Status() const override { return status; }
    bool IsCompleted() const override;
    bool IsCancellationRequested() const override { return isCancellationRequested; }
    bool HasFailedTasks() const override { return hasFailedTasks; }
    void RegisterException(std::exception_ptr exception) override;
    void Cancel() override { isCancellationRequested = true; }

    // A new aggregate of the registered errors, in registration order.
    engine::AggregateException Exceptions() const { return engine::AggregateException(exceptions); }
    // None becomes WaitingToRun; answers whether it did.
    bool TrySetWaitingToRun();

protected:
    std::vector<std::exception_ptr> exceptions;
    PipelineStatus status = PipelineStatus::None;
    bool isCancellationRequested = false;
    bool hasFailedTasks = false;
};

}  // namespace Modules::Trellis::Pipeline
