/*
 * Runs queued pipelines one at a time. Add claims a pipeline, queues it and starts the loop if it
 * is idle; ExecuteInternal then takes the front one and is called again by the continuation of its
 * run until the queue is empty.
 */
#include "host/Pipeline/PipelineExecutor.h"

#include "platform/core/Debug.h"
#include "platform/core/Exceptions.h"
#include "platform/core/StaticState.h"

namespace Modules::Trellis::Pipeline {
namespace {

std::shared_ptr<PipelineExecutor>& instance() {
    static std::shared_ptr<PipelineExecutor> executor;
    return executor;
}

// Drops just this reference: a continuation still pending keeps its executor alive, while the next
// Instance call makes a new one.
engine::StaticReset reset_{"PipelineExecutor.Instance", [] { instance().reset(); }};

}  // namespace

const std::shared_ptr<PipelineExecutor>& PipelineExecutor::Instance() {
    auto& executor = instance();
    if (!executor) executor = std::make_shared<PipelineExecutor>();
    return executor;
}

void PipelineExecutor::Add(std::shared_ptr<PipelineBase> pipeline) {
    if (!pipeline) throw engine::ArgumentNullException("pipeline");
    if (!pipeline->TrySetWaitingToRun()) {
        throw engine::InvalidOperationException("The pipeline is already added to another pipeline executor");
    }
    pipelines.push_back(std::move(pipeline));
    Execute();
}

void PipelineExecutor::Execute() {
    // While a run is in progress the new pipeline just stays queued, and the continuation of that
    // run reaches it.
    if (isRunning || pipelines.empty()) return;
    engine::Debug::Log("Executor: Started.");
    isRunning = true;
    ExecuteInternal();
}

void PipelineExecutor::ExecuteInternal() {
    if (pipelines.empty()) {
        engine::Debug::Log("Executor: Finished.");
        isRunning = false;
        return;
    }
    std::shared_ptr<PipelineBase> pipeline = pipelines.front();
    pipelines.pop_front();
    engine::Task<PipelineStatus> run;
    try {
        run = pipeline->ExecuteAsync();
    } catch (...) {
        // An exception thrown directly by ExecuteAsync becomes a faulted task, so the continuation
        // is still attached; otherwise isRunning would stay true and the queue would stall.
        run = engine::Task<PipelineStatus>::FromException(std::current_exception());
    }
    // However the run ended, the next one starts from the main thread.
    run.ContinueWith([self = shared_from_this()](const engine::Task<PipelineStatus>&) { self->ExecuteInternal(); });
}

}  // namespace Modules::Trellis::Pipeline
