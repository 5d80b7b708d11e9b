/*
 * A shared atomic counter numbers each thread once; thread-local storage keeps it.
 */
#include "platform/tasks/ThreadId.h"

#include <atomic>

namespace engine {

int CurrentManagedThreadId() {
    static std::atomic<int> next{1};
    thread_local const int id = next.fetch_add(1);
    return id;
}

}  // namespace engine
