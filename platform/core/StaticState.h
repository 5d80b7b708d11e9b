#pragma once
#include <functional>
#include <string>

namespace engine {

// Every piece of process-wide state registers how to reset itself, so a test
// (or a restart of the engine) can bring the whole process back to a clean
// start with one call.
class StaticState {
public:
    using Reset = std::function<void()>;

    // Returns an id usable with Unregister. Registration is thread-safe.
    static int Register(std::string name, Reset reset);
    static void Unregister(int id);
    // Runs every registered reset, in registration order.
    static void ResetAll();
    static int Count();
};

// Registers a reset for the lifetime of the program; use at namespace scope:
//   static engine::StaticReset reset_{"Foo", [] { Foo::cache.clear(); }};
class StaticReset {
public:
    StaticReset(std::string name, StaticState::Reset reset)
        : id_(StaticState::Register(std::move(name), std::move(reset))) {}
    StaticReset(const StaticReset&) = delete;
    StaticReset& operator=(const StaticReset&) = delete;

private:
    int id_;
};

}  // namespace engine
