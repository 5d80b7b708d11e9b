/*
 * Quiets the engine's log once per process, turns a broken property into an abort, and cuts inputs
 * into views without copying.
 */
#include <cstdio>
#include <cstdlib>

#include "fuzz/FuzzTarget.h"
#include "platform/core/Debug.h"

namespace fuzz {

void Prepare() {
    static const bool prepared = [] {
        engine::Debug::SetPrintToStderr(false);
        return true;
    }();
    (void)prepared;
}

void Fail(std::string_view what) {
    std::fprintf(stderr, "fuzz: property broken: %.*s\n", static_cast<int>(what.size()), what.data());
    // libFuzzer keeps the input of a process that aborts.
    std::abort();
}

// "a\n--\n" gives "a" and then an empty piece, and an empty text gives one empty piece; done_
// tells that last piece from the end.
bool Pieces::Next(std::string_view& piece) {
    if (done_) return false;
    constexpr std::string_view separator = "\n--\n";
    const std::size_t at = rest_.find(separator);
    if (at == std::string_view::npos) {
        piece = rest_;
        done_ = true;
        return true;
    }
    piece = rest_.substr(0, at);
    rest_.remove_prefix(at + separator.size());
    return true;
}

}  // namespace fuzz
