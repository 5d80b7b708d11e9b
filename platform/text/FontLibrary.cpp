// FreeType is opened when the first font is, not at start, and only it:
// the font library built on it pulled in the media library and some sixty
// others, most of a headless start's dynamic linking, for what FreeType
// alone answers. A call the engine starts to make needs its entry in the
// header's list.
#include "platform/text/FontLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine::fonts {

const FreeType* FreeTypeLibrary() {
    static FreeType entries;
    static bool loaded = false;
    static std::once_flag once;
    std::call_once(once, [] {
        void* library = dlopen(kFreeTypeFile, RTLD_LAZY | RTLD_LOCAL);
        if (!library) return;
        FreeType e;
        bool all = true;
#define ENGINE_FREETYPE_FIND(name)                                       \
    e.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    all = all && e.name != nullptr;
        ENGINE_FREETYPE_ENTRIES(ENGINE_FREETYPE_FIND)
#undef ENGINE_FREETYPE_FIND
        // Kept open either way: a library is not unloaded once its code may have run.
        if (all) {
            entries = e;
            loaded = true;
        }
    });
    return loaded ? &entries : nullptr;
}

}  // namespace engine::fonts
