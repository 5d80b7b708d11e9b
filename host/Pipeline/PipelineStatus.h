#pragma once

namespace Modules::Trellis::Pipeline {

enum class PipelineStatus : int { None = 0, WaitingToRun = 1, Running = 2, Succeeded = 3, Failed = 4, Canceled = 5 };

// None: the task was skipped.
enum class PipelineTaskStatus : int { None = 0, Succeeded = 1, Failed = 2, Canceled = 3 };

// When a task runs besides a clean pipeline (which runs every task).
enum class PipelineTaskRunCase : int { None = 0, OnSuccess = 1, OnFailure = 2, OnCancel = 4, Always = 7 };

constexpr PipelineTaskRunCase operator|(PipelineTaskRunCase a, PipelineTaskRunCase b) {
    return static_cast<PipelineTaskRunCase>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(PipelineTaskRunCase value, PipelineTaskRunCase flag) {
    return (static_cast<int>(value) & static_cast<int>(flag)) == static_cast<int>(flag);
}

const char* ToString(PipelineStatus status);
const char* ToString(PipelineTaskStatus status);

}  // namespace Modules::Trellis::Pipeline
