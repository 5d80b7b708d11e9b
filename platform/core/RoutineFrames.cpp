#include <new>

#include "platform/core/Routine.h"
#include "platform/core/StaticState.h"

namespace engine::detail {

namespace {

// Frames are grouped by size in steps of kStep bytes; larger ones go straight
// to the heap. Each list keeps at most kKeep frames.
constexpr std::size_t kStep = 64;
constexpr std::size_t kBuckets = 32;
constexpr std::size_t kKeep = 128;

struct FreeFrame {
    FreeFrame* next;
};

struct FrameLists {
    FreeFrame* head[kBuckets] = {};
    std::size_t count[kBuckets] = {};

    void Clear() noexcept {
        for (std::size_t b = 0; b < kBuckets; ++b) {
            while (head[b]) {
                FreeFrame* f = head[b];
                head[b] = f->next;
                ::operator delete(f);
            }
            count[b] = 0;
        }
    }
};

// Trivially destructible on purpose: routines destroyed during exit may still
// hand frames back; what the lists hold then goes with the process.
FrameLists& Lists() {
    thread_local FrameLists lists;
    return lists;
}

// Address sanitizer builds keep every frame on the heap, so a use after a
// routine ended is still caught.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kReuse = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kReuse = false;
#else
constexpr bool kReuse = true;
#endif
#else
constexpr bool kReuse = true;
#endif

std::size_t BucketOf(std::size_t size) { return (size + kStep - 1) / kStep - 1; }

StaticReset routineFramesReset_{"RoutineFrames", [] { Lists().Clear(); }};

}  // namespace

void* AllocateRoutineFrame(std::size_t size) {
    const std::size_t b = BucketOf(size);
    if (!kReuse || b >= kBuckets) return ::operator new(size);
    FrameLists& lists = Lists();
    if (FreeFrame* f = lists.head[b]) {
        lists.head[b] = f->next;
        --lists.count[b];
        return f;
    }
    return ::operator new((b + 1) * kStep);
}

void FreeRoutineFrame(void* frame, std::size_t size) noexcept {
    const std::size_t b = BucketOf(size);
    if (!kReuse || b >= kBuckets) {
        ::operator delete(frame);
        return;
    }
    FrameLists& lists = Lists();
    if (lists.count[b] >= kKeep) {
        ::operator delete(frame);
        return;
    }
    auto* f = static_cast<FreeFrame*>(frame);
    f->next = lists.head[b];
    lists.head[b] = f;
    ++lists.count[b];
}

}  // namespace engine::detail
