// The picture library is opened when the first picture is decoded or
// written, not at start: it and the decoders it pulls in are a good part of
// the dynamic linker's work at start-up, and a headless start reads no
// picture. These are the library's entry points the engine calls; each
// forwards to the library's own, found once. Without the library no picture
// can be read or written (SDL's error says why).
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <dlfcn.h>

#include <mutex>

namespace {

#define IMAGE_ENTRIES(X) \
    X(IMG_Init)          \
    X(IMG_Load_RW)       \
    X(IMG_SavePNG_RW)    \
    X(IMG_SaveJPG)

struct Entries {
#define IMAGE_ENTRY(name) decltype(&::name) name = nullptr;
    IMAGE_ENTRIES(IMAGE_ENTRY)
#undef IMAGE_ENTRY
    bool loaded = false;
};

const Entries* Loaded() {
    static Entries entries;
    static std::once_flag once;
    std::call_once(once, [] {
        // Bound lazily: binding all of it and its dependencies' functions
        // up front is most of what opening it costs.
        void* library = dlopen("libSDL2_image-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!library) return;
        Entries e;
        bool all = true;
#define IMAGE_FIND(name)                                                 \
    e.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    all = all && e.name != nullptr;
        IMAGE_ENTRIES(IMAGE_FIND)
#undef IMAGE_FIND
        e.loaded = all;  // kept open either way: a library is not unloaded once its code may have run
        if (all) entries = e;
    });
    if (entries.loaded) return &entries;
    SDL_SetError("the picture library (libSDL2_image-2.0.so.0) cannot be opened");
    return nullptr;
}

}  // namespace

extern "C" {

int IMG_Init(int flags) {
    const Entries* e = Loaded();
    return e ? e->IMG_Init(flags) : 0;
}

SDL_Surface* IMG_Load_RW(SDL_RWops* src, int freesrc) {
    if (const Entries* e = Loaded()) return e->IMG_Load_RW(src, freesrc);
    if (src && freesrc) SDL_RWclose(src);
    return nullptr;
}

int IMG_SavePNG_RW(SDL_Surface* surface, SDL_RWops* dst, int freedst) {
    if (const Entries* e = Loaded()) return e->IMG_SavePNG_RW(surface, dst, freedst);
    if (dst && freedst) SDL_RWclose(dst);
    return -1;
}

int IMG_SaveJPG(SDL_Surface* surface, const char* file, int quality) {
    const Entries* e = Loaded();
    return e ? e->IMG_SaveJPG(surface, file, quality) : -1;
}

}  // extern "C"
