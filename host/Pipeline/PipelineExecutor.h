#pragma once
#include <deque>
#include <memory>

#include "host/Pipeline/PipelineBase.h"

namespace Modules::Trellis::Pipeline {

// Runs submitted pipelines strictly one after another, each started once
// the one before it has ended in any way. Meant for the engine's main
// thread: the next pipeline starts from the main-thread queue, also when a
// pipeline ended on another thread.
class PipelineExecutor final : public IPipelineExecutor<PipelineBase>,
                               public std::enable_shared_from_this<PipelineExecutor> {
public:
    // Made on first use; a static reset drops it.
    static const std::shared_ptr<PipelineExecutor>& Instance();

    bool IsRunning() const override { return isRunning; }
    // A pipeline that is not None fails with "The pipeline is already added
    // to another pipeline executor"; otherwise it waits its turn.
    void Add(std::shared_ptr<PipelineBase> pipeline) override;

private:
    void Execute();
    void ExecuteInternal();

    std::deque<std::shared_ptr<PipelineBase>> pipelines;
    bool isRunning = false;
};

}  // namespace Modules::Trellis::Pipeline
