// The media library (windows, drawing, sound output, events) is opened at
// its first call, not at start: it and the display and sound libraries it
// pulls in are most of the dynamic linker's work at start-up, and a
// headless start makes no call to it. These are the library's entry points
// the engine calls; each forwards to the library's own, all found at the
// first call. Without the library nothing can be shown or heard: the first
// call says so and ends the program, as the dynamic linker did when the
// library was linked. A call the engine starts to make needs its entry
// here: the link fails without one.
#include <SDL2/SDL.h>
#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace {

// The one list of names, expanded twice: into the pointers of Entries and into the lookups in
// Sdl(). A forward below does not compile unless its name is here. A name here must exist in the
// installed library even if nothing calls it, since the first call looks up the whole list and
// ends the program when a name is not found.
#define MEDIA_ENTRIES(X)                  \
    X(SDL_AllocRW)                        \
    X(SDL_ClearQueuedAudio)               \
    X(SDL_CloseAudioDevice)               \
    X(SDL_ConvertSurfaceFormat)           \
    X(SDL_CreateRGBSurfaceWithFormat)     \
    X(SDL_CreateRGBSurfaceWithFormatFrom) \
    X(SDL_CreateRenderer)                 \
    X(SDL_CreateSoftwareRenderer)         \
    X(SDL_CreateTexture)                  \
    X(SDL_CreateWindow)                   \
    X(SDL_DestroyRenderer)                \
    X(SDL_DestroyTexture)                 \
    X(SDL_DestroyWindow)                  \
    X(SDL_FreeRW)                         \
    X(SDL_FreeSurface)                    \
    X(SDL_GetDisplayUsableBounds)         \
    X(SDL_GL_GetProcAddress)              \
    X(SDL_GetError)                       \
    X(SDL_GetHint)                        \
    X(SDL_GetKeyName)                     \
    X(SDL_GetQueuedAudioSize)             \
    X(SDL_GetRGB)                         \
    X(SDL_GetRGBA)                        \
    X(SDL_GetRenderDrawBlendMode)         \
    X(SDL_GetRendererInfo)                \
    X(SDL_GetTextureAlphaMod)             \
    X(SDL_GetTextureBlendMode)            \
    X(SDL_GetTextureColorMod)             \
    X(SDL_GetWindowSize)                  \
    X(SDL_GetWindowSurface)               \
    X(SDL_InitSubSystem)                  \
    X(SDL_IntersectRect)                  \
    X(SDL_LockSurface)                    \
    X(SDL_LockTexture)                    \
    X(SDL_OpenAudioDevice)                \
    X(SDL_PauseAudioDevice)               \
    X(SDL_PollEvent)                      \
    X(SDL_PushEvent)                      \
    X(SDL_QueryTexture)                   \
    X(SDL_QueueAudio)                     \
    X(SDL_QuitSubSystem)                  \
    X(SDL_RWFromConstMem)                 \
    X(SDL_RWFromFile)                     \
    X(SDL_RWclose)                        \
    X(SDL_RenderClear)                    \
    X(SDL_RenderCopy)                     \
    X(SDL_RenderCopyExF)                  \
    X(SDL_RenderDrawLineF)                \
    X(SDL_RenderDrawLinesF)               \
    X(SDL_RenderDrawRectF)                \
    X(SDL_RenderFillRect)                 \
    X(SDL_RenderFillRectF)                \
    X(SDL_RenderFlush)                    \
    X(SDL_RenderGeometry)                 \
    X(SDL_RenderGetClipRect)              \
    X(SDL_RenderIsClipEnabled)            \
    X(SDL_RenderPresent)                  \
    X(SDL_RenderReadPixels)               \
    X(SDL_RenderSetClipRect)              \
    X(SDL_ResetHint)                      \
    X(SDL_SetHint)                        \
    X(SDL_SetRenderDrawBlendMode)         \
    X(SDL_SetRenderDrawColor)             \
    X(SDL_SetRenderTarget)                \
    X(SDL_SetSurfaceBlendMode)            \
    X(SDL_SetTextureAlphaMod)             \
    X(SDL_SetTextureBlendMode)            \
    X(SDL_SetTextureColorMod)             \
    X(SDL_SetTextureScaleMode)            \
    X(SDL_TLSCleanup)                     \
    X(SDL_UnlockSurface)                  \
    X(SDL_UnlockTexture)                  \
    X(SDL_UpdateTexture)                  \
    X(SDL_UpdateWindowSurface)            \
    X(SDL_UpperBlit)                      \
    X(SDL_UpperBlitScaled)                \
    X(SDL_strcasecmp)                     \
    X(SDL_SetError)

// One pointer per listed function, named like the function itself. The types are taken from SDL's
// own declarations, so a forward that passes unsuitable arguments fails to compile.
struct Entries {
// SDL_GetError, for example, becomes a member SDL_GetError of type pointer to ::SDL_GetError. The
// leading :: is needed because the member being declared has the same name as the global function.
#define MEDIA_ENTRY(name) decltype(&::name) name = nullptr;
    MEDIA_ENTRIES(MEDIA_ENTRY)
#undef MEDIA_ENTRY
};

// Gives the filled table, opening the library on the first call from whichever thread comes first.
// A caller gets either a complete table or no return at all, so the forwards need no null checks.
// The handle is not closed, which keeps the pointers valid until the process ends.
const Entries& Sdl() {
    // Local statics are set up on first use, so a forward called from another file's static
    // initialiser still finds them ready.
    static Entries entries;
    static std::once_flag once;
    // Threads that arrive during the first call wait here until the table is filled; later calls
    // pass straight through.
    std::call_once(once, [] {
        // Bound lazily: binding all of it and its dependencies' functions
        // up front is most of what opening it costs.
        void* library = dlopen("libSDL2-2.0.so.0", RTLD_LAZY | RTLD_LOCAL);
        // Doubles as the failure flag: null means all is well. The dlerror text is taken at once
        // because later dl calls can replace it.
        const char* why = library ? nullptr : dlerror();
        Entries e;
// Looks a function up by the text of its name. The search starts from the library's handle, so it
// finds the library's function and not the forward of the same name in this file. Without a
// library the lookups are skipped and the dlopen message stays. If several names are not found,
// the last in list order is reported: with SDL_RenderGeometry and SDL_SetTextureScaleMode both
// absent, the message names the second.
#define MEDIA_FIND(name)                                                     \
    if (library) {                                                           \
        e.name = reinterpret_cast<decltype(&::name)>(dlsym(library, #name)); \
        if (!e.name) why = #name;                                            \
    }
        MEDIA_ENTRIES(MEDIA_FIND)
#undef MEDIA_FIND
        if (why) {
            // Plain stdio, because an SDL call here would enter Sdl() again while call_once is
            // still running.
            std::fprintf(stderr, "game: the media library (libSDL2-2.0.so.0) cannot be used: %s\n", why);
            // Unlike exit, abort runs no static destructors or exit handlers, which could call a
            // forward in the middle of this failed first call.
            std::abort();
        }
        // Copied only after the check, so the shared table goes from all null to complete in one
        // step.
        entries = e;
    });
    return entries;
}

}  // namespace

extern "C" {

// Variable arguments cannot be passed on to another variadic function, so the message is formatted
// here and handed over as finished text.
int SDL_SetError(const char* fmt, ...) {
    char text[1024];
    va_list args;
    va_start(args, fmt);
    // Writes at most 1023 characters and the closing zero; a longer message is cut.
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    // The "%s" keeps percent signs in the finished text from being read as a format again: "%d%%"
    // with 50 has become "50%" by now.
    return Sdl().SDL_SetError("%s", text);
}

// From here on the pattern is the same: SDL's declared signature, and a call through the table.
// The Sdl(). in front is essential, as the bare name would make the function call itself without
// end. Arguments and results pass through unchecked, so null and error codes mean what they mean
// to SDL.
SDL_RWops* SDL_AllocRW(void) { return Sdl().SDL_AllocRW(); }
void SDL_ClearQueuedAudio(SDL_AudioDeviceID dev) { Sdl().SDL_ClearQueuedAudio(dev); }
void SDL_CloseAudioDevice(SDL_AudioDeviceID dev) { Sdl().SDL_CloseAudioDevice(dev); }
SDL_Surface* SDL_ConvertSurfaceFormat(SDL_Surface* src, Uint32 pixel_format, Uint32 flags) {
    return Sdl().SDL_ConvertSurfaceFormat(src, pixel_format, flags);
}
SDL_Surface* SDL_CreateRGBSurfaceWithFormat(Uint32 flags, int width, int height, int depth, Uint32 format) {
    return Sdl().SDL_CreateRGBSurfaceWithFormat(flags, width, height, depth, format);
}
// The surface uses the caller's pixels in place, so they must outlive it, and freeing the surface
// leaves them to the caller.
SDL_Surface* SDL_CreateRGBSurfaceWithFormatFrom(void* pixels, int width, int height, int depth, int pitch,
                                                Uint32 format) {
    return Sdl().SDL_CreateRGBSurfaceWithFormatFrom(pixels, width, height, depth, pitch, format);
}
// Null means that SDL could not make such a renderer. MakeAccelerated relies on this to try again
// without vertical sync before it gives up.
SDL_Renderer* SDL_CreateRenderer(SDL_Window* window, int index, Uint32 flags) {
    return Sdl().SDL_CreateRenderer(window, index, flags);
}
// The renderer draws into the given surface, so the surface has to live longer: Impl::Release
// destroys the renderer first and frees the surface after it.
SDL_Renderer* SDL_CreateSoftwareRenderer(SDL_Surface* surface) { return Sdl().SDL_CreateSoftwareRenderer(surface); }
// The access value decides what can be done later: SDL_LockTexture, which LockTexels depends on,
// works on streaming textures only.
SDL_Texture* SDL_CreateTexture(SDL_Renderer* renderer, Uint32 format, int access, int w, int h) {
    return Sdl().SDL_CreateTexture(renderer, format, access, w, h);
}
SDL_Window* SDL_CreateWindow(const char* title, int x, int y, int w, int h, Uint32 flags) {
    return Sdl().SDL_CreateWindow(title, x, y, w, h, flags);
}
// SDL frees a renderer's textures along with it, so textures have to be destroyed before this
// call, as Impl::Release does, and not after.
void SDL_DestroyRenderer(SDL_Renderer* renderer) { Sdl().SDL_DestroyRenderer(renderer); }
// Null can arrive here: the back end keeps a null texture for a font sheet it could not use and
// still passes it when releasing. SDL does nothing with it but set an error.
void SDL_DestroyTexture(SDL_Texture* texture) { Sdl().SDL_DestroyTexture(texture); }
void SDL_DestroyWindow(SDL_Window* window) { Sdl().SDL_DestroyWindow(window); }
void SDL_FreeRW(SDL_RWops* area) { Sdl().SDL_FreeRW(area); }
void SDL_FreeSurface(SDL_Surface* surface) { Sdl().SDL_FreeSurface(surface); }
// The result has no usable type until the caller casts it to the function's real signature, as
// GlRendererOf does for glGetString.
void* SDL_GL_GetProcAddress(const char* proc) { return Sdl().SDL_GL_GetProcAddress(proc); }
int SDL_GetDisplayUsableBounds(int displayIndex, SDL_Rect* rect) {
    return Sdl().SDL_GetDisplayUsableBounds(displayIndex, rect);
}
// Holds the message of the latest failure on this thread, so it must be read before further SDL
// calls: EnsureTarget logs it before Release.
const char* SDL_GetError(void) { return Sdl().SDL_GetError(); }
// Null when the hint is not set, which callers have to test before comparing the text.
const char* SDL_GetHint(const char* name) { return Sdl().SDL_GetHint(name); }
const char* SDL_GetKeyName(SDL_Keycode key) { return Sdl().SDL_GetKeyName(key); }
// Counts bytes, not sample frames: 4096 bytes of 16-bit stereo are 4096 / 4 = 1024 frames.
Uint32 SDL_GetQueuedAudioSize(SDL_AudioDeviceID dev) { return Sdl().SDL_GetQueuedAudioSize(dev); }
void SDL_GetRGB(Uint32 pixel, const SDL_PixelFormat* format, Uint8* r, Uint8* g, Uint8* b) {
    Sdl().SDL_GetRGB(pixel, format, r, g, b);
}
void SDL_GetRGBA(Uint32 pixel, const SDL_PixelFormat* format, Uint8* r, Uint8* g, Uint8* b, Uint8* a) {
    Sdl().SDL_GetRGBA(pixel, format, r, g, b, a);
}
int SDL_GetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode* blendMode) {
    return Sdl().SDL_GetRenderDrawBlendMode(renderer, blendMode);
}
int SDL_GetRendererInfo(SDL_Renderer* renderer, SDL_RendererInfo* info) {
    return Sdl().SDL_GetRendererInfo(renderer, info);
}
int SDL_GetTextureAlphaMod(SDL_Texture* texture, Uint8* alpha) { return Sdl().SDL_GetTextureAlphaMod(texture, alpha); }
int SDL_GetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode* blendMode) {
    return Sdl().SDL_GetTextureBlendMode(texture, blendMode);
}
int SDL_GetTextureColorMod(SDL_Texture* texture, Uint8* r, Uint8* g, Uint8* b) {
    return Sdl().SDL_GetTextureColorMod(texture, r, g, b);
}
void SDL_GetWindowSize(SDL_Window* window, int* w, int* h) { Sdl().SDL_GetWindowSize(window, w, h); }
// The surface belongs to the window and must not be freed by the caller.
SDL_Surface* SDL_GetWindowSurface(SDL_Window* window) { return Sdl().SDL_GetWindowSurface(window); }
// SDL counts these calls per subsystem, so each successful one needs its own SDL_QuitSubSystem.
int SDL_InitSubSystem(Uint32 flags) { return Sdl().SDL_InitSubSystem(flags); }
SDL_bool SDL_IntersectRect(const SDL_Rect* A, const SDL_Rect* B, SDL_Rect* result) {
    return Sdl().SDL_IntersectRect(A, B, result);
}
int SDL_LockSurface(SDL_Surface* surface) { return Sdl().SDL_LockSurface(surface); }
int SDL_LockTexture(SDL_Texture* texture, const SDL_Rect* rect, void** pixels, int* pitch) {
    return Sdl().SDL_LockTexture(texture, rect, pixels, pitch);
}
// Returns 0 on failure. A newly opened device is paused and stays silent until
// SDL_PauseAudioDevice is called with 0.
SDL_AudioDeviceID SDL_OpenAudioDevice(const char* device, int iscapture, const SDL_AudioSpec* desired,
                                      SDL_AudioSpec* obtained, int allowed_changes) {
    return Sdl().SDL_OpenAudioDevice(device, iscapture, desired, obtained, allowed_changes);
}
void SDL_PauseAudioDevice(SDL_AudioDeviceID dev, int pause_on) { Sdl().SDL_PauseAudioDevice(dev, pause_on); }
int SDL_PollEvent(SDL_Event* event) { return Sdl().SDL_PollEvent(event); }
int SDL_PushEvent(SDL_Event* event) { return Sdl().SDL_PushEvent(event); }
// Outputs the caller does not want may be null; DrawRawImage asks for the width and height alone
// this way.
int SDL_QueryTexture(SDL_Texture* texture, Uint32* format, int* access, int* w, int* h) {
    return Sdl().SDL_QueryTexture(texture, format, access, w, h);
}
// SDL copies the samples, so the caller may reuse its buffer as soon as this returns.
int SDL_QueueAudio(SDL_AudioDeviceID dev, const void* data, Uint32 len) { return Sdl().SDL_QueueAudio(dev, data, len); }
void SDL_QuitSubSystem(Uint32 flags) { Sdl().SDL_QuitSubSystem(flags); }
// The memory is read in place, so it must stay valid until the stream is closed.
SDL_RWops* SDL_RWFromConstMem(const void* mem, int size) { return Sdl().SDL_RWFromConstMem(mem, size); }
SDL_RWops* SDL_RWFromFile(const char* file, const char* mode) { return Sdl().SDL_RWFromFile(file, mode); }
int SDL_RWclose(SDL_RWops* context) { return Sdl().SDL_RWclose(context); }
int SDL_RenderClear(SDL_Renderer* renderer) { return Sdl().SDL_RenderClear(renderer); }
int SDL_RenderCopy(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_Rect* dstrect) {
    return Sdl().SDL_RenderCopy(renderer, texture, srcrect, dstrect);
}
int SDL_RenderCopyExF(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Rect* srcrect, const SDL_FRect* dstrect,
                      const double angle, const SDL_FPoint* center, const SDL_RendererFlip flip) {
    return Sdl().SDL_RenderCopyExF(renderer, texture, srcrect, dstrect, angle, center, flip);
}
int SDL_RenderDrawLineF(SDL_Renderer* renderer, float x1, float y1, float x2, float y2) {
    return Sdl().SDL_RenderDrawLineF(renderer, x1, y1, x2, y2);
}
int SDL_RenderDrawLinesF(SDL_Renderer* renderer, const SDL_FPoint* points, int count) {
    return Sdl().SDL_RenderDrawLinesF(renderer, points, count);
}
int SDL_RenderDrawRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
    return Sdl().SDL_RenderDrawRectF(renderer, rect);
}
int SDL_RenderFillRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    return Sdl().SDL_RenderFillRect(renderer, rect);
}
int SDL_RenderFillRectF(SDL_Renderer* renderer, const SDL_FRect* rect) {
    return Sdl().SDL_RenderFillRectF(renderer, rect);
}
// SDL may hold draws back in a queue. Code that writes into the software picture directly, such as
// FlushQuads, has to call this first, or older draws would land on top of newer ones.
int SDL_RenderFlush(SDL_Renderer* renderer) { return Sdl().SDL_RenderFlush(renderer); }
int SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_Vertex* vertices, int num_vertices,
                       const int* indices, int num_indices) {
    return Sdl().SDL_RenderGeometry(renderer, texture, vertices, num_vertices, indices, num_indices);
}
// Gives an empty rectangle when clipping is off, so callers check SDL_RenderIsClipEnabled first
// and otherwise use the whole surface.
void SDL_RenderGetClipRect(SDL_Renderer* renderer, SDL_Rect* rect) { Sdl().SDL_RenderGetClipRect(renderer, rect); }
SDL_bool SDL_RenderIsClipEnabled(SDL_Renderer* renderer) { return Sdl().SDL_RenderIsClipEnabled(renderer); }
void SDL_RenderPresent(SDL_Renderer* renderer) { Sdl().SDL_RenderPresent(renderer); }
// Reads from the current render target, so ReadFrameTarget selects the frame before the call and
// deselects it after. The pitch is in bytes: 640 pixels of 4 bytes need 2560.
int SDL_RenderReadPixels(SDL_Renderer* renderer, const SDL_Rect* rect, Uint32 format, void* pixels, int pitch) {
    return Sdl().SDL_RenderReadPixels(renderer, rect, format, pixels, pitch);
}
// A null rectangle turns clipping off, which is how the back end ends a camera or a GUI text.
int SDL_RenderSetClipRect(SDL_Renderer* renderer, const SDL_Rect* rect) {
    return Sdl().SDL_RenderSetClipRect(renderer, rect);
}
SDL_bool SDL_ResetHint(const char* name) { return Sdl().SDL_ResetHint(name); }
SDL_bool SDL_SetHint(const char* name, const char* value) { return Sdl().SDL_SetHint(name, value); }
int SDL_SetRenderDrawBlendMode(SDL_Renderer* renderer, SDL_BlendMode blendMode) {
    return Sdl().SDL_SetRenderDrawBlendMode(renderer, blendMode);
}
int SDL_SetRenderDrawColor(SDL_Renderer* renderer, Uint8 r, Uint8 g, Uint8 b, Uint8 a) {
    return Sdl().SDL_SetRenderDrawColor(renderer, r, g, b, a);
}
// A null texture selects the renderer's default target again, the window's in the accelerated
// path.
int SDL_SetRenderTarget(SDL_Renderer* renderer, SDL_Texture* texture) {
    return Sdl().SDL_SetRenderTarget(renderer, texture);
}
int SDL_SetSurfaceBlendMode(SDL_Surface* surface, SDL_BlendMode blendMode) {
    return Sdl().SDL_SetSurfaceBlendMode(surface, blendMode);
}
int SDL_SetTextureAlphaMod(SDL_Texture* texture, Uint8 alpha) { return Sdl().SDL_SetTextureAlphaMod(texture, alpha); }
int SDL_SetTextureBlendMode(SDL_Texture* texture, SDL_BlendMode blendMode) {
    return Sdl().SDL_SetTextureBlendMode(texture, blendMode);
}
// The colour stays on the texture and multiplies later copies until it is set again; 255 for all
// three leaves the pixels as they are.
int SDL_SetTextureColorMod(SDL_Texture* texture, Uint8 r, Uint8 g, Uint8 b) {
    return Sdl().SDL_SetTextureColorMod(texture, r, g, b);
}
int SDL_SetTextureScaleMode(SDL_Texture* texture, SDL_ScaleMode scaleMode) {
    return Sdl().SDL_SetTextureScaleMode(texture, scaleMode);
}
// Like the other forwards, this opens the library if nothing has called it before, even though
// there is then nothing to clean up.
void SDL_TLSCleanup() { Sdl().SDL_TLSCleanup(); }
void SDL_UnlockSurface(SDL_Surface* surface) { Sdl().SDL_UnlockSurface(surface); }
void SDL_UnlockTexture(SDL_Texture* texture) { Sdl().SDL_UnlockTexture(texture); }
int SDL_UpdateTexture(SDL_Texture* texture, const SDL_Rect* rect, const void* pixels, int pitch) {
    return Sdl().SDL_UpdateTexture(texture, rect, pixels, pitch);
}
int SDL_UpdateWindowSurface(SDL_Window* window) { return Sdl().SDL_UpdateWindowSurface(window); }
// SDL_BlitSurface is a macro for this name, so code that uses the macro links against this entry.
// The destination rectangle is not const because SDL writes the clipped result back into it.
int SDL_UpperBlit(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    return Sdl().SDL_UpperBlit(src, srcrect, dst, dstrect);
}
// The function behind the SDL_BlitScaled macro, needed here under its real name for the same
// reason.
int SDL_UpperBlitScaled(SDL_Surface* src, const SDL_Rect* srcrect, SDL_Surface* dst, SDL_Rect* dstrect) {
    return Sdl().SDL_UpperBlitScaled(src, srcrect, dst, dstrect);
}
// Returns 0 for texts that match without regard to case, so MakeAccelerated accepts "Software" as
// well as "software".
int SDL_strcasecmp(const char* str1, const char* str2) { return Sdl().SDL_strcasecmp(str1, str2); }

}  // extern "C"
