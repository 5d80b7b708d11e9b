// The TrueType font library on SDL, opened at the first call, for the tests
// that hold the game's own font reading to what it gives. Each entry
// forwards to the library's own, found once; without the library they fail
// as its own calls fail (SDL's error says why). A call a test starts to make
// needs its entry here.
#include "SdlTtfLibrary.h"

#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <mutex>

namespace {

#define FONT_ENTRIES(X)               \
    X(TTF_Init)                       \
    X(TTF_Quit)                       \
    X(TTF_OpenFont)                   \
    X(TTF_OpenFontRW)                 \
    X(TTF_CloseFont)                  \
    X(TTF_SetFontHinting)             \
    X(TTF_SetFontKerning)             \
    X(TTF_FontHeight)                 \
    X(TTF_FontAscent)                 \
    X(TTF_FontDescent)                \
    X(TTF_FontLineSkip)               \
    X(TTF_GlyphIsProvided32)          \
    X(TTF_GlyphMetrics32)             \
    X(TTF_GetFontKerningSizeGlyphs32) \
    X(TTF_RenderGlyph32_Blended)      \
    X(TTF_SizeUTF8)

struct Entries {
#define FONT_ENTRY(name) decltype(&::name) name = nullptr;
    FONT_ENTRIES(FONT_ENTRY)
#undef FONT_ENTRY
    bool loaded = false;
};

const Entries& Library() {
    static Entries entries;
    static std::once_flag once;
    std::call_once(once, [] {
        // Bound lazily: binding all of it and its dependencies' functions
        // up front is most of what opening it costs.
        void* library = dlopen("libSDL2_ttf-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
        if (!library) return;
        Entries e;
        bool all = true;
#define FONT_FIND(name)                                                  \
    e.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
    all = all && e.name != nullptr;
        FONT_ENTRIES(FONT_FIND)
#undef FONT_FIND
        e.loaded = all;  // kept open either way: a library is not unloaded once its code may have run
        if (all) entries = e;
    });
    return entries;
}

const Entries* Loaded() {
    const Entries& e = Library();
    if (e.loaded) return &e;
    SDL_SetError("the font library (libSDL2_ttf-2.0.so.0) cannot be opened");
    return nullptr;
}

}  // namespace

bool SdlTtfAvailable() { return Library().loaded; }

extern "C" {

int TTF_Init() {
    const Entries* e = Loaded();
    return e ? e->TTF_Init() : -1;
}

void TTF_Quit() {
    if (const Entries* e = Loaded()) e->TTF_Quit();
}

TTF_Font* TTF_OpenFont(const char* file, int ptsize) {
    const Entries* e = Loaded();
    return e ? e->TTF_OpenFont(file, ptsize) : nullptr;
}

TTF_Font* TTF_OpenFontRW(SDL_RWops* src, int freesrc, int ptsize) {
    if (const Entries* e = Loaded()) return e->TTF_OpenFontRW(src, freesrc, ptsize);
    if (src && freesrc) SDL_RWclose(src);
    return nullptr;
}

// The calls below take a font or a surface, which only the library can have made.
void TTF_CloseFont(TTF_Font* font) {
    if (font) Library().TTF_CloseFont(font);
}
void TTF_SetFontHinting(TTF_Font* font, int hinting) { Library().TTF_SetFontHinting(font, hinting); }
void TTF_SetFontKerning(TTF_Font* font, int allowed) { Library().TTF_SetFontKerning(font, allowed); }
int TTF_FontHeight(const TTF_Font* font) { return Library().TTF_FontHeight(font); }
int TTF_FontAscent(const TTF_Font* font) { return Library().TTF_FontAscent(font); }
int TTF_FontDescent(const TTF_Font* font) { return Library().TTF_FontDescent(font); }
int TTF_FontLineSkip(const TTF_Font* font) { return Library().TTF_FontLineSkip(font); }
int TTF_GlyphIsProvided32(TTF_Font* font, Uint32 ch) { return Library().TTF_GlyphIsProvided32(font, ch); }
int TTF_GlyphMetrics32(TTF_Font* font, Uint32 ch, int* minx, int* maxx, int* miny, int* maxy, int* advance) {
    return Library().TTF_GlyphMetrics32(font, ch, minx, maxx, miny, maxy, advance);
}
int TTF_GetFontKerningSizeGlyphs32(TTF_Font* font, Uint32 previous, Uint32 ch) {
    return Library().TTF_GetFontKerningSizeGlyphs32(font, previous, ch);
}
SDL_Surface* TTF_RenderGlyph32_Blended(TTF_Font* font, Uint32 ch, SDL_Color fg) {
    return Library().TTF_RenderGlyph32_Blended(font, ch, fg);
}
int TTF_SizeUTF8(TTF_Font* font, const char* text, int* w, int* h) { return Library().TTF_SizeUTF8(font, text, w, h); }

}  // extern "C"
