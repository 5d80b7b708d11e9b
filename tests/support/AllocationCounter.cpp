/*
 * Keeps a running allocation total for each thread, from which a counter derives its result by
 * subtracting the total it saw when it was built. Two builds feed the total: with the address
 * sanitizer a hook reports allocations, and otherwise the global operator new family is replaced
 * by versions that count and then use malloc or posix_memalign. The totals only grow, so counters
 * can overlap without disturbing each other. The hook also sees direct malloc calls, which the
 * replaced operators do not.
 */
#include "support/AllocationCounter.h"

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer runtime's own hook (its header is not shipped with every
// compiler).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*onMalloc)(const volatile void*, std::size_t),
                                                         void (*onFree)(const volatile void*));
#endif

namespace {

// Allocations made by each thread since it started; plain and constant
// initialised, so reading it never allocates.
thread_local std::size_t t_allocations = 0;

#if defined(__SANITIZE_ADDRESS__)
// Under the address sanitizer its allocator reports every allocation, so its
// own checks of new and delete stay in force.
void OnMalloc(const volatile void*, std::size_t) { ++t_allocations; }
// Frees are ignored: a block released while a counter lives still counts as one allocation.
void OnFree(const volatile void*) {}

void InstallHooks() {
    // A static local is initialised once, even when several threads build counters together. A
    // second registration would count each allocation twice. The comma expression makes the call
    // and then yields true for the variable.
    static const bool installed = (__sanitizer_install_malloc_and_free_hooks(&OnMalloc, &OnFree), true);
    (void)installed;
}
#else
void InstallHooks() {}

void* Allocate(std::size_t size) {
    ++t_allocations;
    // malloc(0) may return null, which would look like a failure here, while operator new must
    // return a real pointer; so zero bytes become one.
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t align) {
    ++t_allocations;
    void* p = nullptr;
    std::size_t a = static_cast<std::size_t>(align);
    // posix_memalign demands a power of two that is a multiple of the pointer size. On a 64-bit
    // platform an alignment of 4 is therefore raised to 8, which still satisfies the request.
    if (a < sizeof(void*)) a = sizeof(void*);
    if (posix_memalign(&p, a, size ? size : 1) != 0) throw std::bad_alloc();
    return p;
}
#endif

}  // namespace

namespace testsupport {

AllocationCounter::AllocationCounter() {
    // Hooks go in before the starting total is read, so whatever installing them allocates is left
    // out of the count.
    InstallHooks();
    start_ = t_allocations;
}
AllocationCounter::~AllocationCounter() = default;
// Has to be called on the thread that built the counter, because t_allocations here is the calling
// thread's own. If an outer counter starts at 5 and an inner one at 8, then at a total of 10 they
// report 5 and 2.
std::size_t AllocationCounter::count() const { return t_allocations - start_; }

}  // namespace testsupport

#if !defined(__SANITIZE_ADDRESS__)
// Elsewhere the test programs' global allocation functions: the usual heap,
// counted.
void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
// The nothrow forms are noexcept, so a bad_alloc that escaped would end the program; it is turned
// into the null their callers test for.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (...) {
        return nullptr;
    }
}
void* operator new(std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new[](std::size_t size, std::align_val_t align) { return AllocateAligned(size, align); }
void* operator new(std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t align, const std::nothrow_t&) noexcept {
    try {
        return AllocateAligned(size, align);
    } catch (...) {
        return nullptr;
    }
}

// Memory from malloc and from posix_memalign is both released by free, so size and alignment can
// be ignored. These must be replaced together with the operators above, or the default delete
// could receive pointers it did not allocate.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
#endif
