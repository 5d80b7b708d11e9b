/*
 * Names the status values and keeps the part of a pipeline's state that does not depend on its
 * context type. Status moves from None to WaitingToRun here; the derived run sets the later
 * values.
 */
#include "host/Pipeline/PipelineBase.h"

namespace Modules::Trellis::Pipeline {

const char* ToString(PipelineStatus status) {
    switch (status) {
        case PipelineStatus::None:
            return "None";
        case PipelineStatus::WaitingToRun:
            return "WaitingToRun";
        case PipelineStatus::Running:
            return "Running";
        case PipelineStatus::Succeeded:
            return "Succeeded";
        case PipelineStatus::Failed:
            return "Failed";
        case PipelineStatus::Canceled:
            return "Canceled";
    }
    // Reached only by a value outside the enum, such as one made by a cast.
    return "?";
}

const char* ToString(PipelineTaskStatus status) {
    switch (status) {
        case PipelineTaskStatus::None:
            return "None";
        case PipelineTaskStatus::Succeeded:
            return "Succeeded";
        case PipelineTaskStatus::Failed:
            return "Failed";
        case PipelineTaskStatus::Canceled:
            return "Canceled";
    }
    return "?";
}

bool PipelineBase::IsCompleted() const {
    // A cancel request alone does not complete a pipeline; it counts once the run has stored a
    // final status.
    return status == PipelineStatus::Succeeded || status == PipelineStatus::Failed ||
           status == PipelineStatus::Canceled;
}

void PipelineBase::RegisterException(std::exception_ptr exception) { exceptions.push_back(std::move(exception)); }

bool PipelineBase::TrySetWaitingToRun() {
    // Only the first caller gets true, which lets an executor claim a pipeline so that it is not
    // queued twice.
    if (status != PipelineStatus::None) return false;
    status = PipelineStatus::WaitingToRun;
    return true;
}

}  // namespace Modules::Trellis::Pipeline
