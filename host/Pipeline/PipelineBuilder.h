#pragma once
#include <memory>
#include <type_traits>

#include "host/Pipeline/Pipeline.h"
#include "host/Pipeline/PipelineExecutor.h"

namespace Modules::Trellis::Pipeline {

// PipelineBuilder<T> collects tasks over one context; PipelineBuilder<>
// holds the factories.
template <class T = void>
class PipelineBuilder;

template <class T>
class PipelineBuilder {
    static_assert(std::is_base_of_v<IPipelineContext, T>, "a pipeline's context is an IPipelineContext");

public:
    explicit PipelineBuilder(std::shared_ptr<T> context)
        : tasks(std::make_shared<PipelineTaskQueue<T>>()), context_(std::move(context)) {}

    const std::shared_ptr<T>& Context() const { return context_; }
    const std::shared_ptr<IPipelineExecutor<PipelineBase>>& Executor() const { return executor_; }

    // A task for T or for a base of T.
    template <class TContext>
    PipelineBuilder& AddTask(std::shared_ptr<IPipelineTask<IPipeline<>, TContext>> task) {
        if (auto queued = AsPipelineTask<T>(std::move(task))) tasks->push_back(std::move(queued));
        return *this;
    }
    template <class TTask>
    requires(!std::is_same_v<TTask, IPipelineTask<IPipeline<>, typename TTask::ContextType>>)
        PipelineBuilder& AddTask(std::shared_ptr<TTask> task) {
        return AddTask(std::shared_ptr<IPipelineTask<IPipeline<>, typename TTask::ContextType>>(std::move(task)));
    }
    PipelineBuilder& SetExecutor(std::shared_ptr<IPipelineExecutor<PipelineBase>> executor) {
        executor_ = std::move(executor);
        return *this;
    }

    // A pipeline over the builder's own queue, not a copy: two pipelines
    // built from one builder share their tasks.
    std::shared_ptr<Pipeline<T>> Build() const { return std::make_shared<Pipeline<T>>(context_, tasks); }
    // Build, then hand it to Executor() or, without one, to
    // PipelineExecutor::Instance().
    std::shared_ptr<Pipeline<T>> BuildAndSubmit() const {
        auto pipeline = Build();
        std::shared_ptr<IPipelineExecutor<PipelineBase>> executor = executor_;
        if (!executor) executor = PipelineExecutor::Instance();
        executor->Add(pipeline);
        return pipeline;
    }

private:
    std::shared_ptr<PipelineTaskQueue<T>> tasks;
    std::shared_ptr<T> context_;
    std::shared_ptr<IPipelineExecutor<PipelineBase>> executor_;
};

template <>
class PipelineBuilder<void> {
public:
    // Over a new NullPipelineContext.
    static PipelineBuilder<IPipelineContext> Create() {
        return PipelineBuilder<IPipelineContext>(std::make_shared<NullPipelineContext>());
    }
    // Over a new T made by its parameterless constructor.
    template <class T>
    static PipelineBuilder<T> Create() {
        return PipelineBuilder<T>(std::make_shared<T>());
    }
    template <class T>
    static PipelineBuilder<T> Create(std::shared_ptr<T> context) {
        return PipelineBuilder<T>(std::move(context));
    }
};

}  // namespace Modules::Trellis::Pipeline
