#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

// One parser of outside text as a libFuzzer target. The body must end every
// input in the reader's error, false or empty; a crash, a hang, a sanitizer
// report or a broken property (Fail) is a find.
#define FUZZ_TARGET()                                                                   \
    static void FuzzRun(const std::uint8_t* data, std::size_t size);                    \
    extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) { \
        ::fuzz::Prepare();                                                              \
        FuzzRun(data, size);                                                            \
        return 0;                                                                       \
    }                                                                                   \
    static void FuzzRun(const std::uint8_t* data, std::size_t size)

namespace fuzz {

// Once per process: the parsers' refusals are logged; quiet, they would
// flood the run's output and slow it down.
void Prepare();

// Reports a broken property (for example an unstable round trip) as a find.
[[noreturn]] void Fail(std::string_view what);

inline std::string_view Text(const std::uint8_t* data, std::size_t size) {
    return {reinterpret_cast<const char*>(data), size};
}

// Splits an input into pieces at a separator line ("\n--\n"), so one input
// can carry a sequence of answers.
class Pieces {
public:
    explicit Pieces(std::string_view text) : rest_(text) {}
    bool Next(std::string_view& piece);

private:
    std::string_view rest_;
    bool done_ = false;
};

}  // namespace fuzz
