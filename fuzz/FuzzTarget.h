#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace fuzz {

// One parser of outside text under test. `run` must end every input in the
// reader's error, false or empty; a crash, a hang or a sanitizer report is a
// find. A failed property check calls Fail.
struct Target {
    const char* name;
    void (*run)(const std::uint8_t* data, std::size_t size);
};

struct Register {
    Register(const char* name, void (*run)(const std::uint8_t*, std::size_t));
};

// Reports a broken property (for example an unstable round trip) as a find.
[[noreturn]] void Fail(std::string_view what);

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

}  // namespace fuzz

#define FUZZ_TARGET(name)                                                   \
    static void FuzzRun_##name(const std::uint8_t* data, std::size_t size); \
    static ::fuzz::Register fuzzRegister_##name(#name, &FuzzRun_##name);    \
    static void FuzzRun_##name(const std::uint8_t* data, std::size_t size)
