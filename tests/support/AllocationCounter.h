#pragma once
#include <cstddef>

namespace testsupport {

// Counts the heap allocations made on the calling thread while it lives (fed
// by the address sanitizer's allocation hook, or else by a replaced global
// operator new). Counters nest: each sees the allocations of its own life.
//
//   testsupport::AllocationCounter allocations;
//   engine->RunFrame();
//   EXPECT_EQ(allocations.count(), 0u);
class AllocationCounter {
public:
    AllocationCounter();
    ~AllocationCounter();
    AllocationCounter(const AllocationCounter&) = delete;
    AllocationCounter& operator=(const AllocationCounter&) = delete;

    std::size_t count() const;

private:
    std::size_t start_ = 0;
};

}  // namespace testsupport
