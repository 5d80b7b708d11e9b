#include "platform/graphics/ScreenReadback.h"

#include <atomic>

namespace engine {
namespace {
// Code, not state: set once while the program starts, never reset.
std::atomic<ScreenReader> reader{nullptr};
}  // namespace

void SetScreenReader(ScreenReader r) { reader.store(r); }

bool ReadScreen(Image& out) {
    ScreenReader r = reader.load();
    if (!r) {
        out = Image();
        return false;
    }
    return r(out);
}

}  // namespace engine
