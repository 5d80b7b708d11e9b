#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#include "platform/core/Component.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define COMPONENT_POISON(p, n) ASAN_POISON_MEMORY_REGION(p, n)
#define COMPONENT_UNPOISON(p, n) ASAN_UNPOISON_MEMORY_REGION(p, n)
#else
#define COMPONENT_POISON(p, n) ((void)(p), (void)(n))
#define COMPONENT_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {

// Blocks for components, one pool per size in steps of 16 bytes. Fresh
// blocks are handed out in address order, so components made one after the
// other (as the frame's lists hold them) sit one after the other. Freed
// blocks are reused, never returned: the pools hold no state a test could
// see, only memory. Free blocks are poisoned for the address sanitizer, so
// a use after destruction is still caught.
class ComponentPools {
public:
    static constexpr std::size_t kStep = 16;
    static constexpr std::size_t kLargest = 1024;  // bigger ones use the heap
    static constexpr std::size_t kChunkBytes = 64 * 1024;

    void* Allocate(std::size_t size) {
        std::lock_guard lock(mutex_);
        Pool& pool = pools_[size / kStep - 1];
        void* p;
        if (!pool.free.empty()) {
            p = pool.free.back();
            pool.free.pop_back();
        } else {
            if (pool.next == pool.end) NewChunk(pool, size);
            p = pool.next;
            pool.next += size;
        }
        COMPONENT_UNPOISON(p, size);
        return p;
    }

    void Free(void* p, std::size_t size) {
        std::lock_guard lock(mutex_);
        COMPONENT_POISON(p, size);
        pools_[size / kStep - 1].free.push_back(p);
    }

    static std::size_t Rounded(std::size_t size) { return (size + kStep - 1) / kStep * kStep; }

private:
    struct Pool {
        std::byte* next = nullptr;
        std::byte* end = nullptr;
        std::vector<void*> free;
    };

    void NewChunk(Pool& pool, std::size_t size) {
        std::size_t count = kChunkBytes / size;
        auto* chunk = static_cast<std::byte*>(::operator new (count* size, std::align_val_t{kStep}));
        chunks_.push_back(chunk);
        COMPONENT_POISON(chunk, count * size);
        pool.next = chunk;
        pool.end = chunk + count * size;
    }

    std::mutex mutex_;
    std::vector<void*> chunks_;
    Pool pools_[kLargest / kStep];
};

// Never destroyed: components may outlive every other static.
ComponentPools& pools() {
    static auto* p = new ComponentPools;
    return *p;
}

}  // namespace

void* Component::operator new(std::size_t size) {
    std::size_t rounded = ComponentPools::Rounded(size);
    if (rounded == 0 || rounded > ComponentPools::kLargest) return ::operator new(size);
    return pools().Allocate(rounded);
}

void Component::operator delete(void* p, std::size_t size) noexcept {
    if (!p) return;
    std::size_t rounded = ComponentPools::Rounded(size);
    if (rounded == 0 || rounded > ComponentPools::kLargest) {
        ::operator delete(p, size);
        return;
    }
    pools().Free(p, rounded);
}

}  // namespace engine
