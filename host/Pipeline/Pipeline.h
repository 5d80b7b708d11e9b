#pragma once
#include <deque>
#include <memory>
#include <type_traits>
#include <vector>

#include "host/Pipeline/PipelineBase.h"
#include "host/Pipeline/PipelineUtilities.h"
#include "platform/core/Exceptions.h"

namespace Modules::Trellis::Pipeline {

template <class T>
using PipelineTaskQueue = std::deque<std::shared_ptr<IPipelineTask<IPipeline<>, T>>>;

namespace detail {

// A task written for a more general context, queued where T is expected.
template <class T, class TContext>
class GeneralContextTask final : public IPipelineTask<IPipeline<>, T> {
public:
    explicit GeneralContextTask(std::shared_ptr<IPipelineTask<IPipeline<>, TContext>> task) : task_(std::move(task)) {}

    PipelineTaskRunCase RunCase() const override { return task_->RunCase(); }
    PipelineTaskStatus Status() const override { return task_->Status(); }
    void Prepare(const std::shared_ptr<IPipeline<>>& pipeline) override { task_->Prepare(pipeline); }
    engine::Task<PipelineTaskStatus> ExecuteAsync(std::shared_ptr<IPipeline<>> pipeline,
                                                  std::shared_ptr<T> context) override {
        return task_->ExecuteAsync(std::move(pipeline), std::shared_ptr<TContext>(std::move(context)));
    }

private:
    std::shared_ptr<IPipelineTask<IPipeline<>, TContext>> task_;
};

}  // namespace detail

// The task as one queued in a pipeline over T; tasks for a base of T are
// wrapped.
template <class T, class TContext>
requires std::is_base_of_v<TContext, T> || std::is_same_v<TContext, T> std::shared_ptr<IPipelineTask<IPipeline<>, T>>
AsPipelineTask(std::shared_ptr<IPipelineTask<IPipeline<>, TContext>> task) {
    if (!task) return nullptr;
    if constexpr (std::is_same_v<TContext, T>) {
        return task;
    } else {
        return std::make_shared<detail::GeneralContextTask<T, TContext>>(std::move(task));
    }
}

// Runs its queue of tasks one after another over one context. It runs once.
template <class T>
class Pipeline final : public PipelineBase, public IPipeline<T> {
    static_assert(std::is_base_of_v<IPipelineContext, T>, "a pipeline's context is an IPipelineContext");

public:
    // The tasks are copied into a new queue.
    Pipeline(std::shared_ptr<T> context, const std::vector<std::shared_ptr<IPipelineTask<IPipeline<>, T>>>& tasks)
        : context_(std::move(context)),
          tasksQueue(std::make_shared<PipelineTaskQueue<T>>(tasks.begin(), tasks.end())) {}
    // The queue itself is used: pipelines made over one queue share it.
    Pipeline(std::shared_ptr<T> context, std::shared_ptr<PipelineTaskQueue<T>> queue)
        : context_(std::move(context)),
          tasksQueue(queue ? std::move(queue) : std::make_shared<PipelineTaskQueue<T>>()) {}

    using PipelineBase::Cancel;
    using PipelineBase::HasFailedTasks;
    using PipelineBase::IsCancellationRequested;
    using PipelineBase::IsCompleted;
    using PipelineBase::RegisterException;
    using PipelineBase::Status;

    const std::shared_ptr<T>& Context() const override { return context_; }
    // Tasks appended here while the pipeline runs are run too (without Prepare).
    PipelineTaskQueue<T>& TasksQueue() { return *tasksQueue; }

    // A second run fails with "The pipeline is already awaiting execution."
    // through the task. An error outside the tasks (from Prepare) faults the
    // task and leaves the status Running.
    engine::Task<PipelineStatus> ExecuteAsync() override { return Run(Self()); }

private:
    std::shared_ptr<Pipeline> Self() {
        if (auto self = std::static_pointer_cast<Pipeline>(weak_from_this().lock())) return self;
        // Not shared-owned: the caller keeps it alive for the run.
        return std::shared_ptr<Pipeline>(std::shared_ptr<void>(), this);
    }

    static engine::Task<PipelineStatus> Run(std::shared_ptr<Pipeline> self) {
        if (self->status > PipelineStatus::WaitingToRun) {
            throw engine::InvalidOperationException("The pipeline is already awaiting execution.");
        }
        self->status = PipelineStatus::Running;
        std::shared_ptr<IPipeline<>> asPipeline = self;
        const auto queue = self->tasksQueue;
        for (const auto& task : *queue) task->Prepare(asPipeline);
        while (!queue->empty()) {
            auto task = queue->front();
            queue->pop_front();
            PipelineTaskStatus result = co_await PipelineUtilities::ExecuteTaskAsync(asPipeline, task, self->context_);
            if (result == PipelineTaskStatus::Failed) self->hasFailedTasks = true;
        }
        self->status = self->isCancellationRequested ? PipelineStatus::Canceled
                       : self->hasFailedTasks        ? PipelineStatus::Failed
                                                     : PipelineStatus::Succeeded;
        co_return self->status;
    }

    std::shared_ptr<T> context_;
    std::shared_ptr<PipelineTaskQueue<T>> tasksQueue;
};

}  // namespace Modules::Trellis::Pipeline
