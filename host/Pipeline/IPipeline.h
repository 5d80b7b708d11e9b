#pragma once
#include <exception>
#include <memory>

#include "host/Pipeline/PipelineStatus.h"
#include "platform/tasks/Task.h"

namespace Modules::Trellis::Pipeline {

// Marker of the objects a pipeline's tasks share.
class IPipelineContext {
public:
    virtual ~IPipelineContext() = default;
};

// An empty context.
class NullPipelineContext final : public IPipelineContext {};

// IPipeline<> is any pipeline; IPipeline<T> one over a context of type T.
template <class T = void>
class IPipeline;

template <>
class IPipeline<void> {
public:
    virtual ~IPipeline() = default;
    virtual PipelineStatus Status() const = 0;
    // Succeeded, Failed or Canceled.
    virtual bool IsCompleted() const = 0;
    virtual bool IsCancellationRequested() const = 0;
    virtual bool HasFailedTasks() const = 0;
    virtual void RegisterException(std::exception_ptr exception) = 0;
    // Later tasks run only when their run case has OnCancel.
    virtual void Cancel() = 0;
};

template <class T>
class IPipeline : public virtual IPipeline<> {
public:
    virtual const std::shared_ptr<T>& Context() const = 0;
};

class IExecutablePipeline : public virtual IPipeline<> {
public:
    virtual engine::Task<PipelineStatus> ExecuteAsync() = 0;
};

// IPipelineTask<TPipeline, TContext>; IPipelineTask<TContext> is the form
// for any pipeline (IPipeline<> as the pipeline type).
template <class... A>
class IPipelineTask;

template <class TPipeline, class TContext>
class IPipelineTask<TPipeline, TContext> {
public:
    using PipelineType = TPipeline;
    using ContextType = TContext;

    virtual ~IPipelineTask() = default;
    virtual PipelineTaskRunCase RunCase() const = 0;
    // Never read by the framework.
    virtual PipelineTaskStatus Status() const = 0;
    // Called on every queued task before the first one runs.
    virtual void Prepare(const std::shared_ptr<TPipeline>& pipeline) = 0;
    virtual engine::Task<PipelineTaskStatus> ExecuteAsync(std::shared_ptr<TPipeline> pipeline,
                                                          std::shared_ptr<TContext> context) = 0;
};

template <class TContext>
class IPipelineTask<TContext> : public IPipelineTask<IPipeline<>, TContext> {};

template <class T>
class IPipelineExecutor {
public:
    virtual ~IPipelineExecutor() = default;
    virtual bool IsRunning() const = 0;
    virtual void Add(std::shared_ptr<T> pipeline) = 0;
};

}  // namespace Modules::Trellis::Pipeline
