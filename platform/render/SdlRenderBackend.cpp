#include "platform/render/SdlRenderBackend.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/anim/SkeletonAnimation.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Screen.h"
#include "platform/core/Debug.h"
#include "platform/core/Engine.h"
#include "platform/core/LayerMask.h"
#include "platform/core/StaticState.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Mesh.h"
#include "platform/graphics/Texture2D.h"
#include "platform/gui/GUI.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/physics/Collider2D.h"
#include "platform/render/BandWorkers.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/SdlCanvasDraw.h"
#include "platform/render/UprightQuadDraw.h"
#include "platform/render/Window.h"
#include "platform/sprites/ColorQuad.h"
#include "platform/sprites/SlicedSprite.h"
#include "platform/sprites/SortingGroup.h"
#include "platform/sprites/SortingLayer.h"
#include "platform/sprites/SpriteCollectionData.h"
#include "platform/sprites/TiledSprite.h"
#include "platform/sprites/UIMaskBase.h"
#include "platform/text/FontData.h"
#include "platform/text/TextMesh.h"
#include "platform/text/Utf8.h"

namespace engine {

// [SECTION] Colours and small helpers

namespace {

constexpr int kLabelFontSize = 12;
constexpr int kGuiFontSize = 16;
constexpr int kDiscSegments = 12;

SDL_Color ToSdl(Color c) {
    Color32 b(c);
    return {b.r, b.g, b.b, b.a};
}

Color Darker(Color c) { return {c.r * 0.6f, c.g * 0.6f, c.b * 0.6f, c.a}; }

// Black text on light fills, white on dark ones.
Color LabelColorOn(Color fill) {
    float luma = 0.299f * fill.r + 0.587f * fill.g + 0.114f * fill.b;
    return luma > 0.55f ? Color{0, 0, 0, 1} : Color{1, 1, 1, 1};
}

Color FromHsv(float h, float s, float v) {
    float i = std::floor(h * 6.0f);
    float f = h * 6.0f - i;
    float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    switch (static_cast<int>(i) % 6) {
        case 0:
            return {v, t, p, 1};
        case 1:
            return {q, v, p, 1};
        case 2:
            return {p, v, t, 1};
        case 3:
            return {p, q, v, 1};
        case 4:
            return {t, p, v, 1};
        default:
            return {v, p, q, 1};
    }
}

struct Quad {
    SDL_FPoint p[4];  // lower-left, lower-right, upper-left, upper-right (as in the world)
};

// A mask as the camera sees it: its box in picture pixels and its depth.
struct MaskBox {
    SDL_Rect box;
    float depth;
};

// The parts of `r` outside `cut` (up to four), appended to `out`.
void Subtract(const SDL_Rect& r, const SDL_Rect& cut, std::vector<SDL_Rect>& out) {
    SDL_Rect overlap;
    if (!SDL_IntersectRect(&r, &cut, &overlap)) {
        out.push_back(r);
        return;
    }
    if (overlap.y > r.y) out.push_back({r.x, r.y, r.w, overlap.y - r.y});
    const int bottom = r.y + r.h, overlapBottom = overlap.y + overlap.h;
    if (overlapBottom < bottom) out.push_back({r.x, overlapBottom, r.w, bottom - overlapBottom});
    if (overlap.x > r.x) out.push_back({r.x, overlap.y, overlap.x - r.x, overlap.h});
    const int right = r.x + r.w, overlapRight = overlap.x + overlap.w;
    if (overlapRight < right) out.push_back({overlapRight, overlap.y, right - overlapRight, overlap.h});
}

}  // namespace

Color SdlRenderBackend::NameColor(std::string_view name) {
    if (name.empty()) return {0.6f, 0.6f, 0.6f, 1};
    std::uint32_t h = 2166136261u;  // FNV-1a: stable across runs and machines
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    float hue = static_cast<float>(h % 360u) / 360.0f;
    float sat = 0.45f + static_cast<float>((h >> 9) % 30u) / 100.0f;
    float val = 0.75f + static_cast<float>((h >> 17) % 20u) / 100.0f;
    return FromHsv(hue, sat, val);
}

// [SECTION] Kinds of components

namespace {

// What the back end does with a component of one type, found once per type:
// a frame of thousands of sprites would spend much of its time in casts.
struct TypeKinds {
    enum class Drawn : std::uint8_t { Other, Sprite, SlicedSprite, TiledSprite, Text, Mesh, ColorQuad };
    Drawn drawn = Drawn::Other;
    bool particles = false;
    bool skeleton = false;
    bool collider = false;

    bool sprite() const {
        return drawn == Drawn::Sprite || drawn == Drawn::SlicedSprite || drawn == Drawn::TiledSprite;
    }

    static TypeKinds Of(Component* c) {
        TypeKinds k;
        k.particles = dynamic_cast<ParticleSystem*>(c) != nullptr;
        k.skeleton = dynamic_cast<SkeletonAnimation*>(c) != nullptr;
        k.collider = dynamic_cast<Collider2D*>(c) != nullptr;
        if (dynamic_cast<SlicedSprite*>(c)) {
            k.drawn = Drawn::SlicedSprite;
        } else if (dynamic_cast<TiledSprite*>(c)) {
            k.drawn = Drawn::TiledSprite;
        } else if (dynamic_cast<BaseSprite*>(c)) {
            k.drawn = Drawn::Sprite;
        } else if (dynamic_cast<TextMesh*>(c)) {
            k.drawn = Drawn::Text;
        } else if (dynamic_cast<MeshRenderer*>(c)) {
            k.drawn = Drawn::Mesh;
        } else if (dynamic_cast<ColorQuad*>(c)) {
            k.drawn = Drawn::ColorQuad;
        }
        return k;
    }
};

// One thing to draw and its place in the back-to-front order.
struct DrawItem {
    enum class Kind { Renderer, Particles, Skeleton } kind;
    Component* component;
    float depth;             // along the camera's forward axis, for masks and order
    TypeKinds::Drawn drawn;  // what a renderer is drawn as
};

}  // namespace

// [SECTION] Immediate draws

namespace {

// A mesh drawn at once, copied at the call: its points in the world, its
// colours and texture coordinates with the material applied.
struct ImmediateMesh {
    std::vector<Vector3> points;
    std::vector<SDL_Color> colors;
    std::vector<SDL_FPoint> uvs;
    std::vector<int> triangles;
    std::shared_ptr<Texture2D> texture;
};

// Kept between frames (count is what is queued) so warm draws do not allocate.
struct ImmediateQueue {
    std::vector<ImmediateMesh> draws;
    std::size_t count = 0;

    void Drop() {
        for (std::size_t i = 0; i < count; ++i) draws[i].texture.reset();
        count = 0;
    }
};

ImmediateQueue& immediateQueue() {
    static ImmediateQueue queue;
    return queue;
}

StaticReset immediateReset_{"engine::SdlRenderBackend immediate draws", [] { immediateQueue() = ImmediateQueue{}; }};

// Draws nobody drew end with their frame.
const bool immediateHooked_ = [] {
    Engine::AddCreationHook(
        [](Engine& engine) { engine.AddFrameHook(FramePhase::EndOfFrame, [] { immediateQueue().Drop(); }); });
    return true;
}();

}  // namespace

// [SECTION] State

struct SdlRenderBackend::Impl {
    struct FontTexture {
        std::shared_ptr<const FontData> font;
        SDL_Texture* texture = nullptr;
        int version = -1;  // the sheet's textureVersion when uploaded
        int width = 0;
        int height = 0;
    };

    int fixedWidth = 0;
    int fixedHeight = 0;
    SDL_Surface* surface = nullptr;  // the software picture
    SDL_Renderer* renderer = nullptr;
    // The accelerated path: the renderer is the window's, and each frame is
    // drawn into this target, then copied to the window and presented.
    bool accelerated = false;
    SDL_Texture* frameTarget = nullptr;
    int pictureWidth = 0;
    int pictureHeight = 0;
    std::string rendererName = "software";
    bool failed = false;
    Window* window = nullptr;
    bool drawColliders = false;

    struct SheetTexture {
        std::weak_ptr<TexturePixels> pixels;
        SDL_Texture* texture = nullptr;
        std::uint64_t version = 0;
        int width = 0;
        int height = 0;
    };

    std::unordered_map<const FontData*, FontTexture> fontTextures;
    std::unordered_map<const TexturePixels*, SheetTexture> textures;
    std::unordered_map<int, std::shared_ptr<const FontData>> fontsBySize;
    // The number of each texture's last upload (software path).
    std::unordered_map<SDL_Texture*, std::uint64_t> uploads;
    std::uint64_t uploadCount = 0;
    std::unordered_map<int, bool> missingFonts;
    // By the component's dynamic type (its type_info, unique per type).
    std::unordered_map<const std::type_info*, TypeKinds> typeKinds;
    std::pair<const std::type_info*, const TypeKinds*> recentKinds[2]{};

    // Scratch, kept between frames so a warm frame does not allocate.
    std::vector<Camera*> cameras;
    std::vector<DrawItem> items;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<SkeletonAnimation*> skeletons;
    std::vector<Collider2D*> colliders;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    // The queued indices are PushQuad's alone when this is their count.
    std::size_t quadIndices = 0;
    std::vector<int> sdlIndices;
    std::unique_ptr<UprightQuadDraw> upright = std::make_unique<UprightQuadDraw>(1);
    std::vector<std::size_t> itemOrder;
    struct FlatKey {
        int layerValue, order, queue;
        float depth;
        std::size_t index;
    };
    std::vector<FlatKey> flatKeys;
    std::vector<RenderSortKey> keys;  // where sorting groups are active
    bool flatOrder = true;
    int lastLayerID = 0, lastLayerValue = 0;
    std::vector<std::size_t> lastOrder;  // the last order SortFlat sorted
    std::vector<MaskBox> masks;
    std::vector<SDL_Rect> clips;
    std::vector<SDL_Rect> clipScratch;
    SDL_Rect viewportClip{0, 0, 0, 0};
    // The first camera's background, not yet drawn.
    bool clearPending = false;
    SDL_Color clearColor{0, 0, 0, 255};
    // Sheet sprites in a row share one draw call while their sheet stays the same.
    SDL_Texture* batchTexture = nullptr;
    bool batching = false;
    std::u32string codes;
    std::vector<std::pair<std::size_t, std::size_t>> lines;

    const Camera* camera = nullptr;                        // the camera being drawn
    const SpriteCollectionData* lastCollection = nullptr;  // and its sheet, while a camera is drawn
    SDL_Texture* lastSheet = nullptr;
    Color lastTint{1, 1, 1, 1};
    SDL_Color lastTintSdl = ToSdl({1, 1, 1, 1});
    // What of the camera's mapping to the picture holds for every point
    // (an orthographic camera's), taken once per camera: a frame maps
    // thousands of points.
    struct Projection {
        bool known = false;
        Quaternion inverse;
        Vector3 eye;
        Vector2 half;
        Rect pixels;
        bool turned = false;  // else the inverse turn leaves points as they are
    } projection;
    // Perspective cameras see nothing behind them; orthographic ones see all.
    bool seesAll = true;
    // The camera's place and forward axis, for the depths of what it draws.
    Vector3 eyeAt, eyeForward;

    void UseCamera(const Camera* cam) {
        camera = cam;
        lastCollection = nullptr;
        lastSheet = nullptr;
        if (cam) {
            eyeAt = cam->transform()->position();
            eyeForward = cam->transform()->forward();
        }
        projection.known = cam && cam->orthographic;
        seesAll = !cam || cam->orthographic;
        if (!projection.known) return;
        const Transform* t = cam->transform();
        projection.inverse = Quaternion::Inverse(t->rotation());
        projection.eye = t->position();
        projection.half = {cam->orthographicSize * cam->aspect(), cam->orthographicSize};  // as the camera has it
        projection.pixels = cam->pixelRect();
        const Quaternion& q = projection.inverse;
        projection.turned = q.x != 0.0f || q.y != 0.0f || q.z != 0.0f;
    }

    ~Impl() { Release(); }

    const TypeKinds& KindsOf(Component* c) {
        // The last two types asked for first: objects are mostly a transform and one more.
        const std::type_info* type = &typeid(*c);
        for (const auto& [known, kinds] : recentKinds) {
            if (known == type) return *kinds;
        }
        auto [it, fresh] = typeKinds.try_emplace(type);
        if (fresh) it->second = TypeKinds::Of(c);
        recentKinds[1] = recentKinds[0];
        recentKinds[0] = {type, &it->second};
        return it->second;
    }

    void ReleaseTextures() {
        for (auto& [key, ft] : fontTextures) SDL_DestroyTexture(ft.texture);
        fontTextures.clear();
        for (auto& [key, st] : textures) SDL_DestroyTexture(st.texture);
        textures.clear();
        uploads.clear();
        if (frameTarget) SDL_DestroyTexture(frameTarget);
        frameTarget = nullptr;
    }

    void Release() {
        ReleaseTextures();
        if (renderer) SDL_DestroyRenderer(renderer);
        if (surface) SDL_FreeSurface(surface);
        renderer = nullptr;
        surface = nullptr;
        accelerated = false;
        pictureWidth = pictureHeight = 0;
    }

    // The GL renderer's own name (GL_RENDERER) for SDL's GL drivers; empty
    // for others.
    static std::string GlRendererOf(const SDL_RendererInfo& info) {
        if (!info.name || std::string_view(info.name).substr(0, 6) != "opengl") return {};
        using GetString = const unsigned char* (*)(unsigned int);
        auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
        constexpr unsigned int kGlRenderer = 0x1F01;
        const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
        return name ? reinterpret_cast<const char*>(name) : "";
    }

    static bool IsCpuRasteriser(std::string_view gl) {
        for (std::string_view cpu : {"llvmpipe", "softpipe", "swrast", "SWR"}) {
            if (gl.find(cpu) != std::string_view::npos) return true;
        }
        return false;
    }

    // The window's own accelerated renderer, or false (with the reason)
    // when SDL has none to give here, or only one that draws on the CPU.
    bool MakeAccelerated(std::string& why) {
        const char* forced = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
        if (forced && SDL_strcasecmp(forced, "software") == 0) {
            why = "SDL_RENDER_DRIVER asks for the software renderer";
            return false;
        }
        forced = forced && *forced ? forced : nullptr;
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        constexpr Uint32 kNeeds = SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE;
        SDL_Renderer* made = SDL_CreateRenderer(window->sdlWindow(), -1, kNeeds | SDL_RENDERER_PRESENTVSYNC);
        if (!made) made = SDL_CreateRenderer(window->sdlWindow(), -1, kNeeds);
        if (!made) {
            why = SDL_GetError();
            return false;
        }
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(made, &info) != 0 || (info.flags & kNeeds) != kNeeds) {
            why = std::string("SDL's ") + (info.name ? info.name : "?") + " renderer is not accelerated";
            SDL_DestroyRenderer(made);
            return false;
        }
        // A GL that rasterises on the CPU (Mesa's llvmpipe on a machine
        // without a GPU) draws a full-screen frame slower than the software
        // picture, and far slower when the other cores are busy: the
        // software path is used then, unless a driver was asked for by name.
        const std::string gl = GlRendererOf(info);
        if (!forced && IsCpuRasteriser(gl)) {
            why = std::string("SDL's ") + info.name + " renderer draws through " + gl + ", which rasterises on the CPU";
            SDL_DestroyRenderer(made);
            return false;
        }
        renderer = made;
        accelerated = true;
        rendererName = info.name ? info.name : "accelerated";
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        return true;
    }

    void UseWindow(Window* w) {
        Release();
        failed = false;
        window = w;
        rendererName = "software";
        if (!window) {
            EnsureTarget();
            return;
        }
        std::string why;
        if (MakeAccelerated(why)) {
            Debug::Log("The window is drawn by SDL's " + rendererName + " renderer");
        } else {
            Debug::Log("The window is drawn by SDL's software renderer (no accelerated one: " + why + ")");
            // A full-screen picture drawn by one core leaves little margin for a
            // 60 Hz frame: its rows are shared out (the picture is the same).
            upright = std::make_unique<UprightQuadDraw>(BandWorkers::DefaultThreads());
        }
        EnsureTarget();
    }

    int TargetWidth() const { return fixedWidth > 0 ? fixedWidth : std::max(1, Screen::width()); }
    int TargetHeight() const { return fixedHeight > 0 ? fixedHeight : std::max(1, Screen::height()); }

    bool EnsureTarget() {
        const int w = TargetWidth(), h = TargetHeight();
        if (accelerated) return EnsureFrameTarget(w, h);
        if (surface && surface->w == w && surface->h == h) return true;
        if (failed && !surface) return false;
        Release();
        surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (surface) renderer = SDL_CreateSoftwareRenderer(surface);
        if (!surface || !renderer) {
            Debug::LogError(std::string("The SDL render back end could not make its picture: ") + SDL_GetError());
            Release();
            failed = true;
            return false;
        }
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderFlush(renderer);
        pictureWidth = w;
        pictureHeight = h;
        return true;
    }

    // The accelerated frame, at the screen's size (the window's copy scales it).
    bool EnsureFrameTarget(int w, int h) {
        if (frameTarget && pictureWidth == w && pictureHeight == h) return true;
        if (frameTarget) SDL_DestroyTexture(frameTarget);
        frameTarget = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!frameTarget) {
            if (!failed)
                Debug::LogError(std::string("The window's renderer could not make its frame: ") + SDL_GetError());
            failed = true;
            pictureWidth = pictureHeight = 0;
            return false;
        }
        failed = false;
        SDL_SetTextureBlendMode(frameTarget, SDL_BLENDMODE_NONE);
        pictureWidth = w;
        pictureHeight = h;
        SDL_SetRenderTarget(renderer, frameTarget);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_SetRenderTarget(renderer, nullptr);
        return true;
    }

    // A texture the back end fills from memory: streaming on the software
    // path (upright quads read its pixels in place), static on the GPU.
    SDL_Texture* CreateTexture(int w, int h) {
        return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32,
                                 accelerated ? SDL_TEXTUREACCESS_STATIC : SDL_TEXTUREACCESS_STREAMING, w, h);
    }

    // New pixels for a texture, under a new number: the quads drawn from
    // it know them by it.
    void Upload(SDL_Texture* texture, const void* pixels, int pitch) {
        SDL_UpdateTexture(texture, nullptr, pixels, pitch);
        uploads[texture] = ++uploadCount;
    }

    std::uint64_t UploadOf(SDL_Texture* texture) const {
        auto it = uploads.find(texture);
        return it == uploads.end() ? 0 : it->second;
    }

    // [SECTION] Fonts

    const FontData* FontOfSize(int size) {
        auto it = fontsBySize.find(size);
        if (it != fontsBySize.end()) return it->second.get();
        if (missingFonts.contains(size)) return nullptr;
        auto font = FontData::Get(FontData::kDefaultFont, size);
        if (!font) {
            missingFonts[size] = true;  // logged once by the font loader
            return nullptr;
        }
        return (fontsBySize[size] = std::move(font)).get();
    }

    // The SDL copy of a font's glyph sheet, uploaded again whenever the sheet
    // grew (new glyphs also move the old ones' v, so a stale copy samples
    // the wrong pixels).
    SDL_Texture* TextureFor(const FontData* font, const std::shared_ptr<const FontData>& owner = nullptr) {
        FontTexture& ft = fontTextures[font];
        if (owner) ft.font = owner;
        if (ft.version == font->textureVersion) return ft.texture;  // also a bad sheet, not retried every frame
        ft.version = font->textureVersion;
        const int w = font->textureWidth, h = font->textureHeight;
        const std::size_t expected =
            static_cast<std::size_t>(std::max(w, 0)) * static_cast<std::size_t>(std::max(h, 0)) * 4;
        if (w <= 0 || h <= 0 || font->texturePixels().size() != expected) {
            SDL_DestroyTexture(ft.texture);
            ft.texture = nullptr;
            return nullptr;
        }
        if (ft.texture && (ft.width != w || ft.height != h)) {
            SDL_DestroyTexture(ft.texture);
            ft.texture = nullptr;
        }
        if (!ft.texture) {
            ft.texture = CreateTexture(w, h);
            if (!ft.texture) return nullptr;
            SDL_SetTextureBlendMode(ft.texture, SDL_BLENDMODE_BLEND);
            ft.width = w;
            ft.height = h;
        }
        Upload(ft.texture, font->texturePixels().data(), w * 4);
        return ft.texture;
    }

    // Decodes a label's text into `codes` and has the font add any glyphs
    // it lacks, before the sheet is uploaded.
    void DecodeLabel(const FontData& font, std::string_view text) {
        codes.clear();
        DecodeUtf8(text, codes);
        font.RequestCharacters(codes);
    }

    // [SECTION] Textures

    // The SDL copy of a texture's pixels, uploaded again when they changed.
    // Rows go up as stored (from the bottom), so texture coordinates need no
    // turning.
    SDL_Texture* TextureFor(const Texture2D* texture) {
        if (!texture || texture->isUnloaded()) return nullptr;
        const std::shared_ptr<TexturePixels>& px = texture->pixels();
        SheetTexture& st = textures[px.get()];
        if (st.texture && st.version == px->version && st.width == px->width && st.height == px->height &&
            !st.pixels.expired())
            return st.texture;
        if (st.texture && (st.width != px->width || st.height != px->height || st.pixels.expired())) {
            SDL_DestroyTexture(st.texture);
            st.texture = nullptr;
        }
        if (!st.texture) {
            st.texture = CreateTexture(px->width, px->height);
            if (!st.texture) return nullptr;
            SDL_SetTextureBlendMode(st.texture, SDL_BLENDMODE_BLEND);
        }
        SDL_SetTextureScaleMode(
            st.texture, texture->filterMode() == FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        Upload(st.texture, px->data.data(), px->width * 4);
        st.pixels = px;
        st.version = px->version;
        st.width = px->width;
        st.height = px->height;
        return st.texture;
    }

    // Drops the copies of textures nobody holds any more.
    void PruneTextures() {
        for (auto it = textures.begin(); it != textures.end();) {
            if (it->second.pixels.expired()) {
                uploads.erase(it->second.texture);
                SDL_DestroyTexture(it->second.texture);
                it = textures.erase(it);
            } else {
                ++it;
            }
        }
    }

    // [SECTION] Geometry

    __attribute__((always_inline)) SDL_FPoint ToPicture(Vector3 world) const {
        if (!projection.known) return ThroughCamera(world);
        // Camera::WorldToScreenPoint operation for operation, so the points are the same.
        Vector3 local = world - projection.eye;
        if (projection.turned) local = projection.inverse * local;
        const Vector2 half = projection.half;
        const float vx = half.x != 0.0f ? (local.x / half.x + 1.0f) * 0.5f : 0.5f;
        const float vy = half.y != 0.0f ? (local.y / half.y + 1.0f) * 0.5f : 0.5f;
        const Rect& r = projection.pixels;
        return {r.x + vx * r.width, static_cast<float>(pictureHeight) - (r.y + vy * r.height)};
    }

    SDL_FPoint ThroughCamera(Vector3 world) const {
        Vector3 s = camera->WorldToScreenPoint(world);
        return {s.x, static_cast<float>(pictureHeight) - s.y};
    }

    // In front of the camera (perspective cameras see nothing behind them).
    bool Visible(Vector3 world) const {
        if (seesAll) return true;
        Vector3 local =
            Quaternion::Inverse(camera->transform()->rotation()) * (world - camera->transform()->position());
        return local.z > camera->nearClipPlane;
    }

    // Wholly outside the camera's viewport (picture points).
    bool OutsideView(float x0, float y0, float x1, float y1) const {
        return x1 < static_cast<float>(viewportClip.x) || x0 > static_cast<float>(viewportClip.x + viewportClip.w) ||
               y1 < static_cast<float>(viewportClip.y) || y0 > static_cast<float>(viewportClip.y + viewportClip.h);
    }

    bool OutsideView(const Quad& q) const {
        float x0 = q.p[0].x, x1 = x0, y0 = q.p[0].y, y1 = y0;
        for (const SDL_FPoint& p : q.p) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y0 = std::min(y0, p.y);
            y1 = std::max(y1, p.y);
        }
        return OutsideView(x0, y0, x1, y1);
    }

    // The queued vertices are all outside the view: dropped, and true.
    bool DropIfOutsideView() {
        if (vertices.empty()) return false;
        float x0 = vertices[0].position.x, x1 = x0, y0 = vertices[0].position.y, y1 = y0;
        for (const SDL_Vertex& v : vertices) {
            x0 = std::min(x0, v.position.x);
            x1 = std::max(x1, v.position.x);
            y0 = std::min(y0, v.position.y);
            y1 = std::max(y1, v.position.y);
        }
        if (!OutsideView(x0, y0, x1, y1)) return false;
        ClearQueue();
        return true;
    }

    Quad QuadOf(const Transform* t, Rect local) const {
        Vector3 c[4] = {{local.xMin(), local.yMin(), 0},
                        {local.xMax(), local.yMin(), 0},
                        {local.xMin(), local.yMax(), 0},
                        {local.xMax(), local.yMax(), 0}};
        Quad q;
        for (int i = 0; i < 4; ++i) q.p[i] = ToPicture(t->TransformPoint(c[i]));
        return q;
    }

    void PushQuad(const Quad& q, SDL_Color color, const SDL_FPoint* uv = nullptr) {
        const int base = static_cast<int>(vertices.size());
        if (quadIndices == indices.size()) quadIndices += 6;
        for (int i = 0; i < 4; ++i) vertices.push_back({q.p[i], color, uv ? uv[i] : SDL_FPoint{0, 0}});
        for (int i : {0, 1, 2, 1, 3, 2}) indices.push_back(base + i);
    }

    // The camera's background, where the first batch did not draw it.
    void ClearNow() {
        if (!clearPending) return;
        clearPending = false;
        SDL_SetRenderDrawColor(renderer, clearColor.r, clearColor.g, clearColor.b, 255);
        SDL_Rect all{0, 0, pictureWidth, pictureHeight};
        // Opaque: a plain fill, not a blend per pixel.
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_RenderFillRect(renderer, &all);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    void Flush(SDL_Texture* texture = nullptr) {
        if (!indices.empty() && !FlushQuads(texture)) {
            ClearNow();
            SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                               static_cast<int>(indices.size()));
        }
        ClearQueue();
    }

    void ClearQueue() {
        vertices.clear();
        indices.clear();
        quadIndices = 0;
    }

    // A batch of pushed quads: the upright ones drawn straight into the
    // picture, which SDL's triangles make slow, the others through SDL, in
    // their order. False, with nothing drawn, when the batch is not all quads.
    bool FlushQuads(SDL_Texture* texture) {
        static constexpr int kQuad[6] = {0, 1, 2, 1, 3, 2};
        // The GPU draws triangles fast and its pictures cannot be written here.
        if (accelerated || indices.size() % 6 != 0) return false;
        for (std::size_t k = quadIndices == indices.size() ? indices.size() : 0; k < indices.size(); k += 6) {
            const int base = indices[k];
            if (base < 0 || static_cast<std::size_t>(base) + 4 > vertices.size()) return false;
            for (int i = 0; i < 6; ++i) {
                if (indices[k + static_cast<std::size_t>(i)] != base + kQuad[i]) return false;
            }
        }
        QuadTexels texels;
        if (texture ? !LockTexels(texture, texels) : !FillsBlend()) return false;
        if (texture) texels.version = UploadOf(texture);
        SDL_Rect clip{0, 0, surface->w, surface->h};
        if (SDL_RenderIsClipEnabled(renderer)) SDL_RenderGetClipRect(renderer, &clip);
        // What SDL still holds goes into the picture first.
        SDL_RenderFlush(renderer);
        if (clearPending) {
            // The background first, an opaque fill under the batch.
            const float w = static_cast<float>(pictureWidth), h = static_cast<float>(pictureHeight);
            const SDL_Vertex all[4] = {{{0, h}, clearColor, {0, 0}},
                                       {{w, h}, clearColor, {0, 0}},
                                       {{0, 0}, clearColor, {0, 0}},
                                       {{w, 0}, clearColor, {0, 0}}};
            if (upright->Queue(surface, clip, all, nullptr)) {
                clearPending = false;
            } else {
                ClearNow();
            }
        }
        sdlIndices.clear();
        auto handOver = [&] {
            if (sdlIndices.empty()) return;
            SDL_RenderGeometry(renderer, texture, vertices.data(), static_cast<int>(vertices.size()), sdlIndices.data(),
                               static_cast<int>(sdlIndices.size()));
            SDL_RenderFlush(renderer);
            sdlIndices.clear();
        };
        const QuadTexels* source = texture ? &texels : nullptr;
        for (std::size_t k = 0; k < indices.size(); k += 6) {
            const SDL_Vertex* quad = &vertices[static_cast<std::size_t>(indices[k])];
            if (!UprightQuadDraw::Fits(quad, source)) {
                sdlIndices.insert(sdlIndices.end(), indices.begin() + static_cast<std::ptrdiff_t>(k),
                                  indices.begin() + static_cast<std::ptrdiff_t>(k + 6));
                continue;
            }
            if (!sdlIndices.empty()) {
                upright->DrawQueued(surface);
                handOver();
            }
            upright->Queue(surface, clip, quad, source);
        }
        upright->DrawQueued(surface);
        handOver();
        return true;
    }

    // One upright quad drawn now into the software picture (for the
    // canvases, which draw element by element); false where SDL must.
    bool DrawUprightNow(SDL_Texture* texture, const SDL_Vertex quad[4]) {
        if (accelerated || !surface) return false;
        QuadTexels texels;
        if (texture ? !LockTexels(texture, texels) : !FillsBlend()) return false;
        if (texture) texels.version = UploadOf(texture);
        const QuadTexels* source = texture ? &texels : nullptr;
        if (!UprightQuadDraw::Fits(quad, source)) return false;
        SDL_Rect clip{0, 0, surface->w, surface->h};
        if (SDL_RenderIsClipEnabled(renderer)) SDL_RenderGetClipRect(renderer, &clip);
        // What SDL still holds goes into the picture first.
        SDL_RenderFlush(renderer);
        return upright->Draw(surface, clip, quad, source);
    }

    // The texture's own pixels, read in place: the software renderer keeps
    // a streaming texture's pixels where the lock shows them until the
    // texture is updated or destroyed. False for a texture that cannot be
    // read so or blends in another way.
    static bool LockTexels(SDL_Texture* texture, QuadTexels& out) {
        SDL_BlendMode mode;
        Uint32 format = 0;
        if (SDL_GetTextureBlendMode(texture, &mode) != 0 || (mode != SDL_BLENDMODE_BLEND && mode != SDL_BLENDMODE_NONE))
            return false;
        if (SDL_QueryTexture(texture, &format, nullptr, &out.width, &out.height) != 0 ||
            format != SDL_PIXELFORMAT_RGBA32)
            return false;
        SDL_GetTextureColorMod(texture, &out.mod.r, &out.mod.g, &out.mod.b);
        SDL_GetTextureAlphaMod(texture, &out.mod.a);
        out.blend = mode == SDL_BLENDMODE_BLEND;
        void* pixels = nullptr;
        if (SDL_LockTexture(texture, nullptr, &pixels, &out.pitch) != 0) return false;
        SDL_UnlockTexture(texture);
        out.pixels = static_cast<const std::uint8_t*>(pixels);
        return true;
    }

    bool FillsBlend() const {
        SDL_BlendMode mode;
        return SDL_GetRenderDrawBlendMode(renderer, &mode) == 0 && mode == SDL_BLENDMODE_BLEND;
    }

    void FillQuad(const Quad& q, Color color) {
        PushQuad(q, ToSdl(color));
        Flush();
    }

    void OutlineQuad(const Quad& q, Color color) {
        ClearNow();
        SDL_FPoint loop[5] = {q.p[0], q.p[1], q.p[3], q.p[2], q.p[0]};
        SDL_Color c = ToSdl(color);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderDrawLinesF(renderer, loop, 5);
    }

    void Line(SDL_FPoint a, SDL_FPoint b, Color color) {
        ClearNow();
        SDL_Color c = ToSdl(color);
        SDL_SetRenderDrawColor(renderer, c.r, c.g, c.b, c.a);
        SDL_RenderDrawLineF(renderer, a.x, a.y, b.x, b.y);
    }

    Quad BoxQuad(const Bounds& b) const {
        Vector3 lo = b.min(), hi = b.max();
        return {{ToPicture({lo.x, lo.y, b.center.z}), ToPicture({hi.x, lo.y, b.center.z}),
                 ToPicture({lo.x, hi.y, b.center.z}), ToPicture({hi.x, hi.y, b.center.z})}};
    }

    // [SECTION] Screen-space text (labels and the GUI)

    float Measure(const FontData& font, std::size_t begin, std::size_t end) const {
        float w = 0;
        for (std::size_t i = begin; i < end; ++i) w += font.GetChar(static_cast<int>(codes[i])).advance;
        return w;
    }

    // Queues codes[begin, end) with the pen at x on the line whose bottom is at `bottom` (picture pixels).
    void PushText(const FontData& font, std::size_t begin, std::size_t end, float x, float bottom, SDL_Color color) {
        for (std::size_t i = begin; i < end; ++i) {
            const FontChar& ch = font.GetChar(static_cast<int>(codes[i]));
            if (ch.p1.x > ch.p0.x && ch.p0.y > ch.p1.y) {
                Quad q{{{x + ch.p0.x, bottom - ch.p1.y},
                        {x + ch.p1.x, bottom - ch.p1.y},
                        {x + ch.p0.x, bottom - ch.p0.y},
                        {x + ch.p1.x, bottom - ch.p0.y}}};
                SDL_FPoint uv[4] = {{ch.uv0.x, 1 - ch.uv1.y},
                                    {ch.uv1.x, 1 - ch.uv1.y},
                                    {ch.uv0.x, 1 - ch.uv0.y},
                                    {ch.uv1.x, 1 - ch.uv0.y}};
                PushQuad(q, color, uv);
            }
            x += ch.advance;
        }
    }

    // A one-line caption inside the upper-left corner of a box (picture
    // pixels), when it fits; the middle stays clear.
    void CornerLabel(std::string_view text, float left, float top, float width, float height, Color color) {
        const FontData* font = FontOfSize(kLabelFontSize);
        if (!font || text.empty() || font->lineHeight + 4 > height) return;
        DecodeLabel(*font, text);
        SDL_Texture* tex = TextureFor(font);
        if (!tex) return;
        if (Measure(*font, 0, codes.size()) + 6 > width) return;
        PushText(*font, 0, codes.size(), left + 3, top + 2 + font->lineHeight, ToSdl(color));
        Flush(tex);
    }

    // [SECTION] Scene renderers

    // Sheet coordinates of a part of a sprite's picture (fractions, x right
    // and y up, of the unturned picture) for its corners lower-left,
    // lower-right, upper-left, upper-right. A sprite stored turned in the
    // sheet maps as the kit's turned glyphs do; a negative kit scale
    // mirrors.
    static void SheetUv(const SpriteDefinition& d, Rect part, Vector3 kitScale, SDL_FPoint out[4]) {
        float x0 = part.xMin(), x1 = part.xMax(), y0 = part.yMin(), y1 = part.yMax();
        if (kitScale.x < 0) std::swap(x0, x1);
        if (kitScale.y < 0) std::swap(y0, y1);
        const float px[4] = {x0, x1, x0, x1}, py[4] = {y0, y0, y1, y1};
        const Rect& uv = d.uv;
        for (int i = 0; i < 4; ++i) {
            out[i] = d.flipped ? SDL_FPoint{uv.xMax() - py[i] * uv.width, uv.yMax() - px[i] * uv.height}
                               : SDL_FPoint{uv.x + px[i] * uv.width, uv.y + py[i] * uv.height};
        }
    }

    // The sheet of a sprite's collection, when it has one to draw with.
    // Sprites mostly come in runs of one collection: the last one's sheet
    // is kept for the camera being drawn (nothing changes a sheet while a
    // frame is drawn).
    SDL_Texture* SheetOf(BaseSprite& s) {
        const auto& collection = s.collection();
        if (!collection) return nullptr;
        if (collection.get() == lastCollection) return lastSheet;
        collection->InitPlatformData();
        SDL_Texture* sheet = TextureFor(collection->texture().get());
        lastCollection = sheet ? collection.get() : nullptr;
        lastSheet = sheet;
        return sheet;
    }

    // Sprites mostly share a tint.
    SDL_Color TintOf(Color c) {
        if (!(c.r == lastTint.r && c.g == lastTint.g && c.b == lastTint.b && c.a == lastTint.a)) {
            lastTint = c;
            lastTintSdl = ToSdl(c);
        }
        return lastTintSdl;
    }

    void PushLocalQuad(const Transform* t, Rect local, SDL_Color color, const SDL_FPoint uv[4]) {
        PushQuad(QuadOf(t, local), color, uv);
    }

    void FlushBatch() {
        if (!batching) return;
        Flush(batchTexture);
        batching = false;
        batchTexture = nullptr;
    }

    // A sprite with its picture from the sheet, tinted by its colour; queued
    // with the sprites before it that use the same sheet.
    // `whole` is the sprite's rectangle in the picture.
    void DrawSpriteArt(BaseSprite& s, const SpriteDefinition& d, SDL_Texture* sheet, const Quad& whole,
                       TypeKinds::Drawn kind) {
        if (batchTexture != sheet) FlushBatch();
        const SDL_Color tint = TintOf(s.color());
        const Transform* t = s.transform();
        SDL_FPoint uv[4];
        if (kind == TypeKinds::Drawn::SlicedSprite) {
            for (const SpriteSlice& slice : static_cast<SlicedSprite&>(s).Slices()) {
                if (slice.rect.width <= 0 || slice.rect.height <= 0) continue;
                // Slices() gives sheet fractions of an unturned picture: back to picture fractions.
                auto frac = [](float v, float from, float size) { return size != 0 ? (v - from) / size : 0.0f; };
                Rect part = Rect::MinMaxRect(
                    frac(slice.uv.xMin(), d.uv.x, d.uv.width), frac(slice.uv.yMin(), d.uv.y, d.uv.height),
                    frac(slice.uv.xMax(), d.uv.x, d.uv.width), frac(slice.uv.yMax(), d.uv.y, d.uv.height));
                SheetUv(d, part, s.scale(), uv);
                PushLocalQuad(t, slice.rect, tint, uv);
            }
        } else if (kind == TypeKinds::Drawn::TiledSprite) {
            auto* tiled = static_cast<TiledSprite*>(&s);
            const Rect r = tiled->LocalRect();
            const float tw = d.size.x * std::fabs(s.scale().x), th = d.size.y * std::fabs(s.scale().y);
            if (tw <= 0 || th <= 0) return;
            for (int j = 0; j < tiled->TilesY(); ++j) {
                for (int i = 0; i < tiled->TilesX(); ++i) {
                    // The last row and column are cut where the dimensions end.
                    float x0 = r.xMin() + tw * static_cast<float>(i), y0 = r.yMin() + th * static_cast<float>(j);
                    float x1 = std::min(x0 + tw, r.xMax()), y1 = std::min(y0 + th, r.yMax());
                    SheetUv(d, {0, 0, (x1 - x0) / tw, (y1 - y0) / th}, {1, 1, 1}, uv);
                    PushLocalQuad(t, Rect::MinMaxRect(x0, y0, x1, y1), tint, uv);
                }
            }
        } else {
            SheetUv(d, {0, 0, 1, 1}, s.scale(), uv);
            PushQuad(whole, tint, uv);
        }
        batching = true;
        batchTexture = sheet;
    }

    void DrawSprite(BaseSprite& s, TypeKinds::Drawn kind) {
        const SpriteDefinition* def = s.CurrentSprite();
        auto corners = s.WorldCorners();
        if (!seesAll && !Visible(corners[0])) return;
        Quad q;
        bool inFront = true;  // else the picture points say nothing of the view
        for (int i = 0; i < 4; ++i) {
            inFront = inFront && (seesAll || Visible(corners[i]));
            q.p[i] = ToPicture(corners[i]);
        }
        if (inFront && OutsideView(q)) return;
        if (def) {
            if (SDL_Texture* sheet = SheetOf(s)) return DrawSpriteArt(s, *def, sheet, q, kind);
        }
        FlushBatch();
        const std::string* label = def ? &def->name : &s.gameObject()->name();
        Color fill = NameColor(*label) * s.color();
        FillQuad(q, fill);
        Color edge = Darker(fill);
        if (auto* sliced = dynamic_cast<SlicedSprite*>(&s)) {
            OutlineQuad(QuadOf(sliced->transform(), sliced->Slices()[4].rect), edge);
        } else if (auto* tiled = dynamic_cast<TiledSprite*>(&s)) {
            DrawTileGrid(*tiled, edge);
        }
        OutlineQuad(q, edge);
        // Captions only on upright boxes: on a turned one the corner box would stick out.
        if (std::fabs(q.p[0].y - q.p[1].y) > 0.5f) return;
        float left = q.p[0].x, right = q.p[0].x, top = q.p[0].y, bottom = q.p[0].y;
        for (const SDL_FPoint& p : q.p) {
            left = std::min(left, p.x);
            right = std::max(right, p.x);
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
        CornerLabel(*label, left, top, right - left, bottom - top, LabelColorOn(fill) * Color{1, 1, 1, fill.a});
    }

    void DrawTileGrid(TiledSprite& t, Color color) {
        const SpriteDefinition* d = t.CurrentSprite();
        if (!d) return;
        Rect r = t.LocalRect();
        float tw = d->size.x * std::fabs(t.scale().x), th = d->size.y * std::fabs(t.scale().y);
        const Transform* tr = t.transform();
        for (int i = 1; i < t.TilesX(); ++i) {
            float x = r.xMin() + tw * static_cast<float>(i);
            Line(ToPicture(tr->TransformPoint({x, r.yMin(), 0})), ToPicture(tr->TransformPoint({x, r.yMax(), 0})),
                 color);
        }
        for (int j = 1; j < t.TilesY(); ++j) {
            float y = r.yMin() + th * static_cast<float>(j);
            Line(ToPicture(tr->TransformPoint({r.xMin(), y, 0})), ToPicture(tr->TransformPoint({r.xMax(), y, 0})),
                 color);
        }
    }

    void DrawText(TextMesh& t) {
        const auto& font = t.font();
        if (!font) return;
        const auto& glyphs = t.glyphs();
        if (glyphs.empty() || !Visible(t.transform()->position())) return;
        SDL_Texture* tex = TextureFor(font.get(), font);
        if (!tex) return;
        SDL_Color color = ToSdl(t.color());
        const Transform* tr = t.transform();
        for (const GlyphQuad& g : glyphs) {
            Quad q{{ToPicture(tr->TransformPoint({g.p0.x, g.p1.y, g.p0.z})),
                    ToPicture(tr->TransformPoint({g.p1.x, g.p1.y, g.p0.z})),
                    ToPicture(tr->TransformPoint({g.p0.x, g.p0.y, g.p0.z})),
                    ToPicture(tr->TransformPoint({g.p1.x, g.p0.y, g.p0.z}))}};
            SDL_FPoint uv[4] = {
                {g.uv0.x, 1 - g.uv1.y}, {g.uv1.x, 1 - g.uv1.y}, {g.uv0.x, 1 - g.uv0.y}, {g.uv1.x, 1 - g.uv0.y}};
            PushQuad(q, color, uv);
        }
        if (!DropIfOutsideView()) Flush(tex);
    }

    // A mesh with its material: vertex colours times the material colour,
    // the main texture placed by its offset and scale.
    void DrawMesh(MeshRenderer& r) {
        const Mesh* mesh = r.CurrentMesh();
        if (!mesh || mesh->triangles().empty() || !Visible(r.transform()->position())) return;
        const Material* material = r.sharedMaterial().get();
        const Color tint = material ? material->color() : Color::white();
        SDL_Texture* tex = material ? TextureFor(material->mainTexture().get()) : nullptr;
        const Vector2 offset = material ? material->mainTextureOffset() : Vector2{0, 0};
        const Vector2 scale = material ? material->mainTextureScale() : Vector2{1, 1};
        const auto& pos = mesh->vertices();
        const auto& colors = mesh->colors32();
        const auto& uvs = mesh->uv();
        const Transform* t = r.transform();
        for (std::size_t i = 0; i < pos.size(); ++i) {
            Color c = i < colors.size() ? Color(colors[i]) * tint : tint;
            Vector2 uv = i < uvs.size() ? uvs[i] : Vector2{0, 0};
            vertices.push_back({ToPicture(t->TransformPoint(pos[i])),
                                ToSdl(c),
                                {uv.x * scale.x + offset.x, uv.y * scale.y + offset.y}});
        }
        const int count = static_cast<int>(pos.size());
        for (int index : mesh->triangles()) {
            if (index < 0 || index >= count) {  // vertices shrank after the triangles were set
                ClearQueue();
                return;
            }
            indices.push_back(index);
        }
        if (!DropIfOutsideView()) Flush(tex);
    }

    void DrawRenderer(Renderer& r, TypeKinds::Drawn kind) {
        using Drawn = TypeKinds::Drawn;
        switch (kind) {
            case Drawn::Sprite:
            case Drawn::SlicedSprite:
            case Drawn::TiledSprite:
                return DrawSprite(static_cast<BaseSprite&>(r), kind);
            case Drawn::Text:
                return DrawText(static_cast<TextMesh&>(r));
            case Drawn::Mesh:
                return DrawMesh(static_cast<MeshRenderer&>(r));
            default:
                break;
        }
        Bounds b = r.bounds();
        if (!Visible(b.center)) return;
        if (kind == Drawn::ColorQuad) {
            auto* q = static_cast<ColorQuad*>(&r);
            const Quad box = QuadOf(q->transform(), q->LocalRect());
            if (!OutsideView(box)) FillQuad(box, q->TintColor());
            return;
        }
        // A kind of renderer this back end does not know: its box in its name's colour.
        OutlineQuad(BoxQuad(b), NameColor(r.gameObject()->name()));
    }

    void DrawParticles(ParticleSystem& ps) {
        const Material* material = ps.renderer.sharedMaterial.get();
        if (SDL_Texture* tex = material ? TextureFor(material->mainTexture().get()) : nullptr) {
            return DrawParticleSquares(ps, *material, tex);
        }
        const Transform* tr = ps.transform();
        const Vector3 right = camera->transform()->right();
        for (const Particle& p : ps.particles()) {
            Vector3 world = tr->TransformPoint(p.position);
            if (!Visible(world)) continue;
            SDL_FPoint c = ToPicture(world);
            SDL_FPoint e = ToPicture(world + right * (p.size * 0.5f));
            float radius = std::max(1.0f, std::hypot(e.x - c.x, e.y - c.y));
            SDL_Color color = ToSdl(p.color);
            int base = static_cast<int>(vertices.size());
            vertices.push_back({c, color, {0, 0}});
            for (int i = 0; i < kDiscSegments; ++i) {
                float a = 6.2831853f * static_cast<float>(i) / kDiscSegments;
                vertices.push_back({{c.x + radius * std::cos(a), c.y + radius * std::sin(a)}, color, {0, 0}});
            }
            for (int i = 0; i < kDiscSegments; ++i) {
                indices.push_back(base);
                indices.push_back(base + 1 + i);
                indices.push_back(base + 1 + (i + 1) % kDiscSegments);
            }
        }
        Flush();
    }

    // Each particle a square of the texture facing the camera.
    void DrawParticleSquares(ParticleSystem& ps, const Material& material, SDL_Texture* tex) {
        const Transform* tr = ps.transform();
        const Vector3 right = camera->transform()->right(), up = camera->transform()->up();
        const Color tint = material.color();
        const Vector2 o = material.mainTextureOffset(), k = material.mainTextureScale();
        const SDL_FPoint uv[4] = {{o.x, o.y}, {o.x + k.x, o.y}, {o.x, o.y + k.y}, {o.x + k.x, o.y + k.y}};
        for (const Particle& p : ps.particles()) {
            Vector3 c = tr->TransformPoint(p.position);
            if (!Visible(c)) continue;
            const Vector3 h = right * (p.size * 0.5f), v = up * (p.size * 0.5f);
            Quad q{{ToPicture(c - h - v), ToPicture(c + h - v), ToPicture(c - h + v), ToPicture(c + h + v)}};
            PushQuad(q, ToSdl(p.color * tint), uv);
        }
        Flush(tex);
    }

    void DrawSkeleton(SkeletonAnimation& s) {
        Bounds b = s.GetBounds();
        if (!Visible(b.center)) return;
        // The bone box is for debugging, or for a skeleton that has no pictures to show.
        if (!DrawSkeletonSlots(s) || drawColliders) DrawSkeletonBox(s, b);
    }

    // Each slot's attachment as its sprite, pivot on the slot's bone and
    // turned and scaled with it, in slot order; false when no slot has a
    // sprite to draw.
    bool DrawSkeletonSlots(SkeletonAnimation& s) {
        const Skeleton* skeleton = s.skeleton();
        const auto& collection = s.collection();
        if (!skeleton || !collection) return false;
        collection->InitPlatformData();
        SDL_Texture* sheet = TextureFor(collection->texture().get());
        const Color tint = skeleton->color();
        const Transform* t = s.transform();
        const auto& slots = skeleton->data().slots();
        bool any = false;
        for (std::size_t i = 0; i < slots.size(); ++i) {
            const int slot = static_cast<int>(i);
            const SpriteDefinition* d = s.SlotSprite(slot);
            if (!d) continue;
            any = true;
            if (!s.SlotShown(slot)) continue;
            const Bone& bone = skeleton->bones()[static_cast<std::size_t>(slots[i].bone)];
            const Rect r = d->bounds();
            const Vector2 corners[4] = {
                {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}, {r.xMin(), r.yMax()}, {r.xMax(), r.yMax()}};
            Quad q;
            for (int k = 0; k < 4; ++k) {
                const Vector2 p = bone.ToSkeleton(corners[k]);
                q.p[k] = ToPicture(t->TransformPoint({p.x, p.y, 0.0f}));
            }
            if (sheet) {
                SDL_FPoint uv[4];
                SheetUv(*d, {0, 0, 1, 1}, {1, 1, 1}, uv);
                PushQuad(q, ToSdl(tint), uv);
            } else {
                // A collection without a sheet draws its sprites as boxes in their names' colours.
                FillQuad(q, NameColor(d->name) * tint);
            }
        }
        if (sheet) Flush(sheet);
        return any;
    }

    void DrawSkeletonBox(SkeletonAnimation& s, const Bounds& b) {
        Color color = NameColor(s.skeletonName);
        Quad q = BoxQuad(b);
        // A skeleton without bones still shows where it is.
        float minSide = 8;
        if (std::fabs(q.p[3].x - q.p[0].x) < minSide || std::fabs(q.p[3].y - q.p[0].y) < minSide) {
            SDL_FPoint m{(q.p[0].x + q.p[3].x) / 2, (q.p[0].y + q.p[3].y) / 2};
            float half = minSide / 2;
            q = {{{m.x - half, m.y + half},
                  {m.x + half, m.y + half},
                  {m.x - half, m.y - half},
                  {m.x + half, m.y - half}}};
        }
        OutlineQuad(q, color);
        std::string animation = s.AnimationName(0);
        const FontData* font = FontOfSize(kLabelFontSize);
        if (!font || animation.empty()) return;
        DecodeLabel(*font, animation);
        SDL_Texture* tex = TextureFor(font);
        if (!tex) return;
        // Above the box's upper-left corner, where it does not hide the skeleton.
        float left = std::min(q.p[2].x, q.p[0].x), top = std::min(q.p[2].y, q.p[3].y);
        PushText(*font, 0, codes.size(), left, top - 2, ToSdl(color));
        Flush(tex);
    }

    // [SECTION] Frame

    void CollectSceneComponents() {
        particleSystems.clear();
        skeletons.clear();
        colliders.clear();
        Engine* engine = Engine::Current();
        if (!engine) return;
        engine->ForEachObject([this](GameObject* go) {
            if (!go->activeInHierarchy()) return;
            const Transform* own = go->transform();
            for (const auto& owned : go->components()) {
                Component* c = owned.get();
                if (c == own || c->IsDestroyed() || !c->enabled()) continue;
                const TypeKinds& kinds = KindsOf(c);
                if (kinds.particles) {
                    auto* ps = static_cast<ParticleSystem*>(c);
                    if (ps->renderer.enabled && ps->particleCount() > 0) particleSystems.push_back(ps);
                } else if (kinds.skeleton) {
                    auto* sk = static_cast<SkeletonAnimation*>(c);
                    if (sk->rendererEnabled()) skeletons.push_back(sk);
                } else if (kinds.collider) {
                    if (drawColliders) colliders.push_back(static_cast<Collider2D*>(c));
                }
            }
        });
    }

    float DepthOf(const Component* c) const { return Vector3::Dot(c->transform()->position() - eyeAt, eyeForward); }

    bool Sees(const Component* c) const { return LayerMask::Contains(camera->cullingMask, c->gameObject()->layer()); }

    // Where no sorting group is active every key has one level, kept as a
    // small record (RenderSortKey's order, its tie the item's place).
    void AddItem(DrawItem::Kind kind, Component* c, int layerID, int order, int queue,
                 TypeKinds::Drawn drawn = TypeKinds::Drawn::Other) {
        const auto tie = static_cast<std::int64_t>(items.size());
        const float depth = DepthOf(c);
        if (flatOrder) {
            if (layerID != lastLayerID) {
                lastLayerID = layerID;
                lastLayerValue = SortingLayer::GetLayerValueFromID(layerID);
            }
            flatKeys.push_back({lastLayerValue, order, queue, depth, items.size()});
        } else {
            keys.push_back(RenderSortKey::For(*c, layerID, order, queue, tie, eyeAt, eyeForward));
        }
        items.push_back({kind, c, depth, drawn});
    }

    // The flat keys ordered as RenderSortKey orders them.
    void SortFlat() {
        bool numbers = true;  // no depth is NaN, so the order is total
        for (const FlatKey& k : flatKeys) numbers = numbers && !std::isnan(k.depth);
        auto before = [](const FlatKey& a, const FlatKey& b) {
            if (a.layerValue != b.layerValue) return a.layerValue < b.layerValue;
            if (a.order != b.order) return a.order < b.order;
            if (a.queue != b.queue) return a.queue < b.queue;
            if (a.depth != b.depth) return a.depth > b.depth;
            return a.index < b.index;
        };
        // Most frames keep the last frame's order: checked in one pass, as
        // a total order has one sorted arrangement.
        if (numbers && lastOrder.size() == flatKeys.size()) {
            bool sorted = true;
            for (std::size_t i = 1; i < lastOrder.size() && sorted; ++i)
                sorted = before(flatKeys[lastOrder[i - 1]], flatKeys[lastOrder[i]]);
            if (sorted) {
                itemOrder.assign(lastOrder.begin(), lastOrder.end());
                return;
            }
        }
        std::sort(flatKeys.begin(), flatKeys.end(), before);
        itemOrder.resize(flatKeys.size());
        for (std::size_t i = 0; i < flatKeys.size(); ++i) itemOrder[i] = flatKeys[i].index;
        lastOrder.assign(itemOrder.begin(), itemOrder.end());
    }

    void CollectItems() {
        items.clear();
        keys.clear();
        flatKeys.clear();
        flatOrder = SortingGroup::activeCount() <= 0;
        lastLayerID = 0;
        lastLayerValue = SortingLayer::GetLayerValueFromID(0);
        for (Renderer* r : Renderer::allRenderers()) {
            if (Sees(r)) {
                AddItem(DrawItem::Kind::Renderer, r, r->sortingLayerID(), r->sortingOrder(), r->RenderQueue(),
                        KindsOf(r).drawn);
            }
        }
        for (ParticleSystem* ps : particleSystems) {
            if (!Sees(ps)) continue;
            const Material* m = ps->renderer.sharedMaterial.get();
            AddItem(DrawItem::Kind::Particles, ps, ps->renderer.sortingLayerID, ps->renderer.sortingOrder,
                    m ? m->renderQueue() : Material::kDefaultRenderQueue);
        }
        for (SkeletonAnimation* sk : skeletons) {
            if (Sees(sk)) AddItem(DrawItem::Kind::Skeleton, sk, 0, 0, Material::kDefaultRenderQueue);
        }
        if (flatOrder) return SortFlat();
        itemOrder.resize(items.size());
        for (std::size_t i = 0; i < itemOrder.size(); ++i) itemOrder[i] = i;
        std::sort(itemOrder.begin(), itemOrder.end(),
                  [this](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
    }

    // The masks this camera sees, as boxes in the picture.
    void CollectMasks() {
        masks.clear();
        for (UIMaskBase* m : UIMaskBase::activeMasks()) {
            if (!Sees(m)) continue;
            auto corners = m->WorldCorners();
            float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
            for (const Vector3& c : corners) {
                SDL_FPoint p = ToPicture(c);
                x0 = std::min(x0, p.x);
                x1 = std::max(x1, p.x);
                y0 = std::min(y0, p.y);
                y1 = std::max(y1, p.y);
            }
            SDL_Rect box{static_cast<int>(std::lround(x0)), static_cast<int>(std::lround(y0)), 0, 0};
            box.w = static_cast<int>(std::lround(x1)) - box.x;
            box.h = static_cast<int>(std::lround(y1)) - box.y;
            if (box.w <= 0 || box.h <= 0) continue;
            const float depth =
                Vector3::Dot(m->WorldCenter() - camera->transform()->position(), camera->transform()->forward());
            masks.push_back({box, depth});
        }
    }

    // What of the camera's viewport is left to an item once the masks in
    // front of it are cut away; false when nothing is.
    bool ClipsFor(const DrawItem& item) {
        clips.clear();
        clips.push_back(viewportClip);
        for (const MaskBox& m : masks) {
            if (m.depth >= item.depth) continue;  // only what stands behind a mask is hidden
            clipScratch.clear();
            for (const SDL_Rect& r : clips) Subtract(r, m.box, clipScratch);
            clips.swap(clipScratch);
            if (clips.empty()) return false;
        }
        return true;
    }

    void DrawItemNow(const DrawItem& item) {
        using Drawn = TypeKinds::Drawn;
        const bool sprite =
            item.drawn == Drawn::Sprite || item.drawn == Drawn::SlicedSprite || item.drawn == Drawn::TiledSprite;
        if (item.kind != DrawItem::Kind::Renderer || !sprite) FlushBatch();
        switch (item.kind) {
            case DrawItem::Kind::Renderer:
                DrawRenderer(*static_cast<Renderer*>(item.component), item.drawn);
                break;
            case DrawItem::Kind::Particles:
                DrawParticles(*static_cast<ParticleSystem*>(item.component));
                break;
            case DrawItem::Kind::Skeleton:
                DrawSkeleton(*static_cast<SkeletonAnimation*>(item.component));
                break;
        }
    }

    // The camera's viewport in picture pixels.
    SDL_Rect ViewportOf(const Camera& cam) const {
        Rect px = cam.pixelRect();
        return {static_cast<int>(std::lround(px.xMin())), static_cast<int>(std::lround(pictureHeight - px.yMax())),
                static_cast<int>(std::lround(std::fabs(px.width))),
                static_cast<int>(std::lround(std::fabs(px.height)))};
    }

    bool CoversPicture(const SDL_Rect& r) const {
        return r.x <= 0 && r.y <= 0 && r.x + r.w >= pictureWidth && r.y + r.h >= pictureHeight;
    }

    void DrawCamera(const Camera& cam, bool clear) {
        UseCamera(&cam);
        const SDL_Rect clip = ViewportOf(cam);
        if (clip.w <= 0 || clip.h <= 0) return;
        viewportClip = clip;
        SDL_RenderSetClipRect(renderer, &clip);
        CollectItems();
        CollectMasks();
        // Mostly one quad an item, batched: room for them at once.
        vertices.reserve(items.size() * 4);
        indices.reserve(items.size() * 6);
        if (clear) {
            Color bg = cam.backgroundColor;
            clearColor = ToSdl({bg.r, bg.g, bg.b, 1});
            clearColor.a = 255;
            clearPending = true;
            // On the software path the first batch of upright quads fills
            // the rest as it draws, so what it hides is written once.
            if (accelerated || !masks.empty()) ClearNow();
        }
        for (std::size_t i : itemOrder) {
            const DrawItem& item = items[i];
            if (masks.empty()) {
                DrawItemNow(item);
                continue;
            }
            if (!ClipsFor(item)) continue;
            FlushBatch();
            for (const SDL_Rect& r : clips) {
                SDL_RenderSetClipRect(renderer, &r);
                DrawItemNow(item);
                FlushBatch();
            }
            SDL_RenderSetClipRect(renderer, &viewportClip);
        }
        FlushBatch();
        ClearNow();
        for (Collider2D* col : colliders) {
            if (Sees(col)) OutlineQuad(BoxQuad(col->bounds()), {0.2f, 1.0f, 0.3f, 1});
        }
        SDL_RenderSetClipRect(renderer, nullptr);
        UseCamera(nullptr);
    }

    // [SECTION] Immediate-mode GUI

    // Splits codes into lines at breaks, and at spaces where `wrapWidth` > 0 asks for it.
    void BreakLines(const FontData& font, float wrapWidth) {
        lines.clear();
        std::size_t start = 0;
        for (std::size_t i = 0; i <= codes.size(); ++i) {
            if (i == codes.size() || codes[i] == U'\n') {
                if (wrapWidth <= 0) {
                    lines.emplace_back(start, i);
                } else {
                    WrapParagraph(font, start, i, wrapWidth);
                }
                start = i + 1;
            }
        }
    }

    // Chinese and Japanese text has no spaces: a line may end before any of
    // its wide characters, but not before closing punctuation.
    static bool BreaksBefore(char32_t code) {
        if (code < U'\u2E80') return false;
        for (char32_t closing : U"\u3001\u3002\u300B\u300D\uFF01\uFF09\uFF0C\uFF1A\uFF1B\uFF1F") {
            if (code == closing) return false;
        }
        return true;
    }

    void WrapParagraph(const FontData& font, std::size_t begin, std::size_t end, float width) {
        // A line can end at lastBreak; a space there is dropped, a wide
        // character starts the next line.
        std::size_t lineStart = begin, lastBreak = std::string::npos;
        bool breakIsSpace = false;
        float x = 0;
        for (std::size_t i = begin; i < end; ++i) {
            if (codes[i] == U' ') {
                lastBreak = i;
                breakIsSpace = true;
            } else if (BreaksBefore(codes[i]) && i > lineStart) {
                lastBreak = i;
                breakIsSpace = false;
            }
            x += font.GetChar(static_cast<int>(codes[i])).advance;
            if (x > width && lastBreak != std::string::npos && lastBreak > lineStart) {
                lines.emplace_back(lineStart, lastBreak);
                lineStart = breakIsSpace ? lastBreak + 1 : lastBreak;
                lastBreak = std::string::npos;
                x = Measure(font, lineStart, i + 1);
            }
        }
        lines.emplace_back(lineStart, end);
    }

    void GuiText(const Rect& r, std::string_view text, const GUIStyle& style, TextAnchor alignment, Color color) {
        const FontData* font = FontOfSize(style.fontSize > 0 ? style.fontSize : kGuiFontSize);
        if (!font || text.empty()) return;
        DecodeLabel(*font, text);
        SDL_Texture* tex = TextureFor(font);
        if (!tex) return;
        BreakLines(*font, style.wordWrap ? r.width : 0.0f);
        const int row = static_cast<int>(alignment) / 3, column = static_cast<int>(alignment) % 3;
        const float blockHeight = font->lineHeight * static_cast<float>(lines.size());
        float top = r.y;
        if (row == 1) top = r.y + (r.height - blockHeight) / 2;
        if (row == 2) top = r.y + r.height - blockHeight;
        SDL_Color c = ToSdl(color);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            auto [b, e] = lines[i];
            float w = Measure(*font, b, e);
            float x = r.x;
            if (column == 1) x = r.x + (r.width - w) / 2;
            if (column == 2) x = r.x + r.width - w;
            PushText(*font, b, e, x, top + font->lineHeight * static_cast<float>(i + 1), c);
        }
        SDL_Rect clip{static_cast<int>(r.x), static_cast<int>(r.y), static_cast<int>(std::ceil(r.width)),
                      static_cast<int>(std::ceil(r.height))};
        SDL_RenderSetClipRect(renderer, &clip);
        Flush(tex);
        SDL_RenderSetClipRect(renderer, nullptr);
    }

    void DrawGui() {
        for (const GUI::DrawCommand& cmd : GUI::drawList()) {
            if (cmd.kind == GUI::DrawCommand::Kind::Button) {
                SDL_FRect box{cmd.rect.x, cmd.rect.y, cmd.rect.width, cmd.rect.height};
                Uint8 shade = cmd.pressed ? 90 : 50;
                SDL_SetRenderDrawColor(renderer, shade, shade, shade, 220);
                SDL_RenderFillRectF(renderer, &box);
                SDL_SetRenderDrawColor(renderer, 200, 200, 200, 255);
                SDL_RenderDrawRectF(renderer, &box);
                GuiText(cmd.rect, cmd.text, cmd.style, TextAnchor::MiddleCenter, Color::white());
            } else {
                GuiText(cmd.rect, cmd.text, cmd.style, cmd.style.alignment, cmd.style.normal.textColor);
            }
        }
    }

    // [SECTION] Immediate draws

    // The meshes drawn at once since the last picture, over the scene as
    // the main camera (else the first) sees it, in call order.
    void DrawImmediate() {
        ImmediateQueue& queue = immediateQueue();
        if (queue.count == 0) return;
        Camera* main = Camera::main();
        if (!main || std::find(cameras.begin(), cameras.end(), main) == cameras.end())
            main = cameras.empty() ? nullptr : cameras.front();
        if (main) {
            UseCamera(main);
            Rect px = main->pixelRect();
            SDL_Rect clip{static_cast<int>(std::lround(px.xMin())),
                          static_cast<int>(std::lround(pictureHeight - px.yMax())),
                          static_cast<int>(std::lround(std::fabs(px.width))),
                          static_cast<int>(std::lround(std::fabs(px.height)))};
            viewportClip = clip;
            SDL_RenderSetClipRect(renderer, &clip);
            for (std::size_t i = 0; i < queue.count; ++i) DrawImmediateMesh(queue.draws[i]);
            SDL_RenderSetClipRect(renderer, nullptr);
            UseCamera(nullptr);
        }
        queue.Drop();
    }

    void DrawImmediateMesh(const ImmediateMesh& m) {
        for (const Vector3& p : m.points) {
            if (!Visible(p)) return;
        }
        SDL_Texture* tex = TextureFor(m.texture.get());
        for (std::size_t i = 0; i < m.points.size(); ++i) {
            vertices.push_back({ToPicture(m.points[i]), m.colors[i], m.uvs[i]});
        }
        indices.insert(indices.end(), m.triangles.begin(), m.triangles.end());
        if (!DropIfOutsideView()) Flush(tex);
    }

    // [SECTION] The picture

    void Frame() {
        if (!EnsureTarget()) return;
        if (accelerated) SDL_SetRenderTarget(renderer, frameTarget);
        const auto& all = Camera::allCameras();
        cameras.assign(all.begin(), all.end());
        // Black under what no camera clears; a first camera that clears the whole picture leaves nothing.
        if (accelerated || cameras.empty() || !CoversPicture(ViewportOf(*cameras.front()))) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
        CollectSceneComponents();
        for (std::size_t i = 0; i < cameras.size(); ++i) DrawCamera(*cameras[i], i == 0);
        DrawImmediate();
        DrawCanvases(
            renderer, pictureHeight,
            [this](const Rect& r, std::string_view text, const GUIStyle& style) {
                GuiText(r, text, style, style.alignment, style.normal.textColor);
            },
            [this](const Texture2D* texture) { return TextureFor(texture); },
            [this](SDL_Texture* texture, const SDL_Vertex quad[4]) { return DrawUprightNow(texture, quad); });
        DrawGui();
        SDL_RenderFlush(renderer);
        PruneTextures();
        if (accelerated) {
            Present();
        } else if (window) {
            window->Present(surface);
        }
    }

    // The frame onto the window, scaled to it when their sizes differ.
    void Present() {
        SDL_SetRenderTarget(renderer, nullptr);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, frameTarget, nullptr, nullptr);
        SDL_RenderPresent(renderer);
    }

    void Read(Image& out) const {
        if (accelerated) return ReadFrameTarget(out);
        if (!surface) {
            out = Image();
            return;
        }
        if (out.width != surface->w || out.height != surface->h) out = Image(surface->w, surface->h);
        const bool lock = SDL_MUSTLOCK(surface);
        if (lock) SDL_LockSurface(surface);
        const std::size_t row = static_cast<std::size_t>(surface->w) * 4;
        for (int y = 0; y < surface->h; ++y) {
            std::memcpy(
                out.pixels.data() + row * static_cast<std::size_t>(y),
                static_cast<const std::uint8_t*>(surface->pixels) + static_cast<std::size_t>(surface->pitch) * y, row);
        }
        if (lock) SDL_UnlockSurface(surface);
    }

    // The accelerated frame read back from the renderer (kept there after
    // it was presented).
    void ReadFrameTarget(Image& out) const {
        if (!frameTarget) {
            out = Image();
            return;
        }
        if (out.width != pictureWidth || out.height != pictureHeight) out = Image(pictureWidth, pictureHeight);
        SDL_SetRenderTarget(renderer, frameTarget);
        const bool read =
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, out.pixels.data(), pictureWidth * 4) == 0;
        SDL_SetRenderTarget(renderer, nullptr);
        if (!read) {
            Debug::LogError(std::string("The window's frame could not be read back: ") + SDL_GetError());
            out = Image();
        }
    }
};

// [SECTION] Public

SdlRenderBackend::SdlRenderBackend(int width, int height) : impl_(std::make_unique<Impl>()) {
    impl_->fixedWidth = std::max(0, width);
    impl_->fixedHeight = std::max(0, height);
    impl_->EnsureTarget();
}

SdlRenderBackend::~SdlRenderBackend() = default;

void SdlRenderBackend::RenderFrame() { impl_->Frame(); }

bool SdlRenderBackend::valid() const { return impl_->surface != nullptr || impl_->frameTarget != nullptr; }
int SdlRenderBackend::width() const { return valid() ? impl_->pictureWidth : 0; }
int SdlRenderBackend::height() const { return valid() ? impl_->pictureHeight : 0; }

bool SdlRenderBackend::ReadPixels(Image& out) const {
    impl_->Read(out);
    return !out.empty();
}

Image SdlRenderBackend::ReadPixels() const {
    Image out;
    impl_->Read(out);
    return out;
}

bool SdlRenderBackend::SavePng(const std::string& path, std::string* error) const {
    Image image;
    impl_->Read(image);
    return ImageCodec::SavePng(image, path, error);
}

void SdlRenderBackend::SetWindow(Window* window) {
    if (window != impl_->window) impl_->UseWindow(window);
}
bool SdlRenderBackend::accelerated() const { return impl_->accelerated; }
const std::string& SdlRenderBackend::rendererName() const { return impl_->rendererName; }

void SdlRenderBackend::DrawMeshNow(const Mesh& mesh, const Material& material, Vector3 position, Quaternion rotation,
                                   Vector3 scale) {
    const auto& points = mesh.vertices();
    const auto& triangles = mesh.triangles();
    if (points.empty() || triangles.empty()) return;
    const int count = static_cast<int>(points.size());
    for (int index : triangles) {
        if (index < 0 || index >= count) return;  // vertices shrank after the triangles were set
    }
    ImmediateQueue& queue = immediateQueue();
    if (queue.count == queue.draws.size()) queue.draws.emplace_back();
    ImmediateMesh& m = queue.draws[queue.count++];
    const Color tint = material.color();
    const Vector2 offset = material.mainTextureOffset(), texScale = material.mainTextureScale();
    const auto& colors = mesh.colors32();
    const auto& uvs = mesh.uv();
    m.points.clear();
    m.colors.clear();
    m.uvs.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
        m.points.push_back(position + rotation * Vector3::Scale(scale, points[i]));
        m.colors.push_back(ToSdl(i < colors.size() ? Color(colors[i]) * tint : tint));
        const Vector2 uv = i < uvs.size() ? uvs[i] : Vector2{0, 0};
        m.uvs.push_back({uv.x * texScale.x + offset.x, uv.y * texScale.y + offset.y});
    }
    m.triangles.assign(triangles.begin(), triangles.end());
    m.texture = material.mainTexture();
}
void SdlRenderBackend::SetDrawThreads(int threads) { impl_->upright = std::make_unique<UprightQuadDraw>(threads); }
bool SdlRenderBackend::drawColliders() const { return impl_->drawColliders; }
void SdlRenderBackend::SetDrawColliders(bool on) { impl_->drawColliders = on; }

}  // namespace engine
