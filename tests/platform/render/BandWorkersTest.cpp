#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "platform/render/BandWorkers.h"

using namespace engine;

namespace {

struct Tally {
    std::vector<std::atomic<int>> runs;
    std::atomic<int> badSlot{0};
    int threads = 0;
    explicit Tally(int tasks, int threadCount) : runs(static_cast<std::size_t>(tasks)), threads(threadCount) {}
    static void Count(void* self, int task, int slot) {
        auto& t = *static_cast<Tally*>(self);
        t.runs[static_cast<std::size_t>(task)].fetch_add(1);
        if (slot < 0 || slot >= t.threads) t.badSlot.fetch_add(1);
    }
};

// Every task runs once a call, on a slot of its own thread, over many calls
// in a row (a thread slow to wake must not take a later call's task), and
// the call returns only when all are done.
TEST(BandWorkersTest, EachTaskRunsOnceACallOnAThreadsOwnSlot) {
    for (int threads : {1, 3, 8}) {
        SCOPED_TRACE(threads);
        BandWorkers workers(threads);
        EXPECT_EQ(workers.threads(), threads);
        for (int call = 0; call < 300; ++call) {
            const int tasks = 1 + call % 37;
            Tally tally(tasks, threads);
            workers.Run(tasks, &Tally::Count, &tally);
            for (int t = 0; t < tasks; ++t) ASSERT_EQ(tally.runs[static_cast<std::size_t>(t)].load(), 1) << call;
            ASSERT_EQ(tally.badSlot.load(), 0);
        }
        workers.Run(0, &Tally::Count, nullptr);  // nothing to do: returns at once
    }
}

}  // namespace
