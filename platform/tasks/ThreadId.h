#pragma once

namespace engine {

// A small, stable number for the calling thread, for log lines such as
// "Thread Id = 3": numbers are handed out from 1 in the order threads first
// ask, and never reused while the process runs.
int CurrentManagedThreadId();

}  // namespace engine
