#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "platform/render/UprightQuadDraw.h"

using namespace engine;

namespace {

constexpr int kW = 32;
constexpr int kH = 24;
constexpr SDL_Color kWhite{255, 255, 255, 255};

using Pixel = std::array<std::uint8_t, 4>;

// An RGBA32 picture filled with a pattern, so blends show what they kept.
struct Picture {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_RGBA32);
    Picture() {
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) Set(x, y, {Byte(x * 7), Byte(y * 9), Byte(200 - x * 3), 255});
        }
    }
    ~Picture() { SDL_FreeSurface(surface); }
    static std::uint8_t Byte(int v) { return static_cast<std::uint8_t>(v & 255); }
    std::uint8_t* At(int x, int y) const {
        return static_cast<std::uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    }
    Pixel Get(int x, int y) const { return {At(x, y)[0], At(x, y)[1], At(x, y)[2], At(x, y)[3]}; }
    void Set(int x, int y, Pixel p) { std::copy(p.begin(), p.end(), At(x, y)); }
};

// Vertices as the back end pushes them: lower-left, lower-right, upper-left, upper-right.
std::array<SDL_Vertex, 4> Quad(float x0, float y0, float x1, float y1, SDL_Color c, SDL_FPoint uv0 = {0, 0},
                               SDL_FPoint uv1 = {1, 1}) {
    return {{{{x0, y0}, c, {uv0.x, uv0.y}},
             {{x1, y0}, c, {uv1.x, uv0.y}},
             {{x0, y1}, c, {uv0.x, uv1.y}},
             {{x1, y1}, c, {uv1.x, uv1.y}}}};
}

// A texture of 2 x 2 distinct opaque texels, rows as stored.
struct Texels {
    std::vector<std::uint8_t> bytes{10, 0, 0, 255, 20, 0, 0, 255, 30, 0, 0, 255, 40, 0, 0, 255};
    QuadTexels View() const {
        QuadTexels t;
        t.pixels = bytes.data();
        t.pitch = 8;
        t.width = 2;
        t.height = 2;
        return t;
    }
};

const SDL_Rect kAll{0, 0, kW, kH};

TEST(UprightQuadDrawTest, EachPixelTakesTheTexelUnderItsCentre) {
    Texels tex;
    const QuadTexels view = tex.View();
    struct Case {
        const char* what;
        std::array<SDL_Vertex, 4> quad;
        // Texel red at the four 4 x 4 blocks from (0,0): left-top, right-top, left-bottom, right-bottom.
        std::array<int, 4> blocks;
    };
    const Case cases[] = {
        {"as stored", Quad(0, 0, 8, 8, kWhite), {10, 20, 30, 40}},
        {"mirrored sideways", Quad(8, 0, 0, 8, kWhite), {20, 10, 40, 30}},
        {"upside down", Quad(0, 8, 8, 0, kWhite), {30, 40, 10, 20}},
        {"the right half of the texture", Quad(0, 0, 8, 8, kWhite, {0.5f, 0}, {1, 1}), {20, 20, 40, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture picture;
        UprightQuadDraw draw;
        ASSERT_TRUE(draw.Draw(picture.surface, kAll, c.quad.data(), &view));
        EXPECT_EQ(picture.Get(1, 1)[0], c.blocks[0]);
        EXPECT_EQ(picture.Get(6, 1)[0], c.blocks[1]);
        EXPECT_EQ(picture.Get(1, 6)[0], c.blocks[2]);
        EXPECT_EQ(picture.Get(6, 6)[0], c.blocks[3]);
        // Nothing outside the quad.
        EXPECT_EQ(picture.Get(8, 3), Picture().Get(8, 3));
        EXPECT_EQ(picture.Get(3, 8), Picture().Get(3, 8));
    }
}

TEST(UprightQuadDrawTest, CoversThePixelsWhoseCentresItHoldsAndKeepsToTheClip) {
    Picture picture;
    const Picture before;
    UprightQuadDraw draw;
    const SDL_Rect clip{4, 4, 10, 6};
    auto quad = Quad(2.6f, 3.4f, 20.4f, 30.0f, {0, 255, 0, 255});
    ASSERT_TRUE(draw.Draw(picture.surface, clip, quad.data(), nullptr));
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const bool inside = x >= 4 && x < 14 && y >= 4 && y < 10;
            const Pixel green{0, 255, 0, 255};
            EXPECT_EQ(picture.Get(x, y) == green, inside) << x << "," << y;
            if (!inside) {
                EXPECT_EQ(picture.Get(x, y), before.Get(x, y)) << x << "," << y;
            }
        }
    }
    Picture unclipped;
    ASSERT_TRUE(draw.Draw(unclipped.surface, kAll, quad.data(), nullptr));
    // Centres 2.5 and 20.5 lie outside [2.6, 20.4); 3.5 and 29.5 inside [3.4, 30).
    EXPECT_NE(unclipped.Get(2, 5)[1], 255);
    EXPECT_EQ(unclipped.Get(3, 5)[1], 255);
    EXPECT_EQ(unclipped.Get(19, 5)[1], 255);
    EXPECT_NE(unclipped.Get(20, 5)[1], 255);
    EXPECT_NE(unclipped.Get(5, 2)[1], 255);
    EXPECT_EQ(unclipped.Get(5, 3)[1], 255);
    EXPECT_EQ(unclipped.Get(5, kH - 1)[1], 255);
}

// Tints and blends as SDL's own triangles do (a one-texel texture, so only
// the blend can differ), to within rounding.
TEST(UprightQuadDrawTest, BlendsAndTintsAsSdlDoes) {
    const std::vector<std::uint8_t> texel{200, 120, 40, 160};
    struct Case {
        const char* what;
        bool textured;
        SDL_Color color;
    };
    const Case cases[] = {
        {"half clear fill", false, {10, 200, 90, 128}},
        {"opaque fill", false, {10, 200, 90, 255}},
        {"clear fill", false, {10, 200, 90, 0}},
        {"see-through texel", true, kWhite},
        {"tinted see-through texel", true, {100, 200, 255, 180}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Picture bySdl, byDraw;
        SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(bySdl.surface);
        ASSERT_NE(renderer, nullptr);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, 1, 1);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_UpdateTexture(texture, nullptr, texel.data(), 4);
        auto quad = Quad(3, 2, 27, 20, c.color);
        const int indices[6] = {0, 1, 2, 1, 3, 2};
        SDL_RenderGeometry(renderer, c.textured ? texture : nullptr, quad.data(), 4, indices, 6);
        SDL_RenderFlush(renderer);
        SDL_DestroyTexture(texture);
        SDL_DestroyRenderer(renderer);

        QuadTexels view;
        view.pixels = texel.data();
        view.pitch = 4;
        view.width = view.height = 1;
        UprightQuadDraw draw;
        ASSERT_TRUE(draw.Draw(byDraw.surface, kAll, quad.data(), c.textured ? &view : nullptr));
        int worst = 0;
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) {
                for (int k = 0; k < 4; ++k) worst = std::max(worst, std::abs(bySdl.Get(x, y)[k] - byDraw.Get(x, y)[k]));
            }
        }
        EXPECT_LE(worst, 2);
    }
}

// Wide rows go through a faster loop than a pixel or two: run by run of
// wholly opaque, wholly clear and mixed texels, tinted or not, and for
// fills of one colour, both draw the same picture.
TEST(UprightQuadDrawTest, AWideRowDrawsAsItsPixelsOneByOne) {
    constexpr int kTexels = 27;
    std::vector<std::uint8_t> bytes;
    for (int row = 0; row < 2; ++row) {
        for (int u = 0; u < kTexels; ++u) {
            // Texels 0-7 opaque, 8-15 clear, then opaque, clear and see-through mixed.
            const int alpha = u < 8 ? 255 : u < 16 ? 0 : (u % 3 == 0 ? 255 : u % 3 == 1 ? 0 : 40 + u * 5);
            for (int v : {u * 9, 200 - u * 7, row * 100 + u, alpha}) bytes.push_back(static_cast<std::uint8_t>(v));
        }
    }
    // Untinted, tinted, see-through tints and a texture's own modulation.
    const SDL_Color tints[] = {kWhite, {200, 120, 60, 255}, {255, 255, 255, 140}, {90, 180, 255, 200}};
    for (bool blend : {true, false}) {
        for (const SDL_Color& tint : tints) {
            for (bool modulated : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << (blend ? "blended" : "copied") << " tint " << int(tint.r) << "," << int(tint.g) << ","
                             << int(tint.b) << "," << int(tint.a) << (modulated ? " modulated" : ""));
                QuadTexels view;
                view.pixels = bytes.data();
                view.pitch = kTexels * 4;
                view.width = kTexels;
                view.height = 2;
                view.blend = blend;
                if (modulated) view.mod = {250, 128, 30, 230};
                Picture whole, byPixel;
                UprightQuadDraw draw;
                ASSERT_TRUE(draw.Draw(whole.surface, kAll, Quad(2, 3, 2 + kTexels, 5, tint).data(), &view));
                for (int u = 0; u < kTexels; ++u) {
                    const float x = static_cast<float>(2 + u), u0 = static_cast<float>(u) / kTexels;
                    auto one = Quad(x, 3, x + 1, 5, tint, {u0, 0}, {u0 + 1.0f / kTexels, 1});
                    ASSERT_TRUE(draw.Draw(byPixel.surface, kAll, one.data(), &view));
                }
                for (int y = 0; y < kH; ++y) {
                    for (int x = 0; x < kW; ++x) EXPECT_EQ(whole.Get(x, y), byPixel.Get(x, y)) << x << "," << y;
                }
                if (tint.r == 255 && tint.a == 255 && !modulated) {
                    // The texels reached the picture: opaque ones as they are, clear ones not at all.
                    EXPECT_EQ(whole.Get(2 + 3, 3), (Pixel{27, 179, 3, 255}));
                    EXPECT_EQ(whole.Get(2 + 9, 4)[3], blend ? 255 : 0);
                } else {
                    // A tint changes what an opaque texel leaves.
                    EXPECT_NE(whole.Get(2 + 3, 3), (Pixel{27, 179, 3, 255}));
                }
            }
        }
    }
    // One colour, opaque, half clear and nearly clear.
    for (const SDL_Color& fill : {SDL_Color{10, 200, 90, 128}, SDL_Color{10, 200, 90, 255}, SDL_Color{250, 3, 77, 9}}) {
        SCOPED_TRACE(testing::Message() << "fill alpha " << int(fill.a));
        Picture whole, byPixel;
        UprightQuadDraw draw;
        ASSERT_TRUE(draw.Draw(whole.surface, kAll, Quad(2, 3, 2 + kTexels, 5, fill).data(), nullptr));
        for (int u = 0; u < kTexels; ++u) {
            const float x = static_cast<float>(2 + u);
            ASSERT_TRUE(draw.Draw(byPixel.surface, kAll, Quad(x, 3, x + 1, 5, fill).data(), nullptr));
        }
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) EXPECT_EQ(whole.Get(x, y), byPixel.Get(x, y)) << x << "," << y;
        }
    }
}

// Quads queued together skip what a later opaque quad hides and share the
// rows out among threads: the picture is the one drawing each quad in turn
// makes, through every hiding order, clip and kind of quad.
TEST(UprightQuadDrawTest, QueuedQuadsDrawTheSamePictureAsEachInTurn) {
    constexpr int kSide = 16;
    // An opaque texture, and one whose texels run from clear to opaque.
    std::vector<std::uint8_t> opaque, mixed;
    for (int v = 0; v < kSide; ++v) {
        for (int u = 0; u < kSide; ++u) {
            for (int k : {u * 16, v * 16, 255 - u * 8, 255}) opaque.push_back(static_cast<std::uint8_t>(k));
            for (int k : {v * 15, u * 15, 90, (u * 37 + v * 11) % 256}) mixed.push_back(static_cast<std::uint8_t>(k));
        }
    }
    auto view = [&](const std::vector<std::uint8_t>& bytes, bool blend, std::uint64_t version) {
        QuadTexels t;
        t.pixels = bytes.data();
        t.pitch = kSide * 4;
        t.width = t.height = kSide;
        t.blend = blend;
        t.version = version;
        return t;
    };
    const QuadTexels solid = view(opaque, true, 1), seeThrough = view(mixed, true, 2), copied = view(mixed, false, 0),
                     unversioned = view(opaque, true, 0);
    QuadTexels faded = solid;
    faded.mod.a = 200;
    struct Item {
        std::array<SDL_Vertex, 4> quad;
        const QuadTexels* texels;
        SDL_Rect clip;
    };
    // Sizes past the threads' threshold as well as small ones.
    for (const auto& [w, h] : {std::pair{64, 48}, std::pair{520, 300}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        const float fw = static_cast<float>(w), fh = static_cast<float>(h);
        const SDL_Rect all{0, 0, w, h}, left{0, 0, w / 2, h};
        std::vector<Item> items = {
            {Quad(0, 0, fw, fh, {20, 40, 60, 255}), nullptr, all},                      // an opaque fill
            {Quad(3, 2, fw * 0.7f, fh * 0.8f, kWhite), &seeThrough, all},               // see-through texels
            {Quad(fw * 0.2f, 5, fw * 0.9f, fh * 0.6f, kWhite), &solid, left},           // opaque, clipped
            {Quad(1.5f, fh * 0.3f, fw * 0.5f, fh, {200, 100, 50, 255}), &solid, all},   // tinted, opaque
            {Quad(fw * 0.1f, fh * 0.1f, fw * 0.3f, fh * 0.9f, kWhite), &faded, all},    // faded: hides nothing
            {Quad(fw * 0.4f, 0, fw, fh * 0.5f, {90, 90, 90, 128}), nullptr, all},       // a half-clear fill
            {Quad(fw * 0.6f, fh * 0.2f, fw * 0.95f, fh * 0.7f, kWhite), &copied, all},  // copied with clear texels
            {Quad(fw * 0.3f, fh, fw * 0.8f, fh * 0.4f, kWhite), &unversioned, all},     // upside down, unversioned
            {Quad(fw * 0.05f, fh * 0.05f, fw * 0.45f, fh * 0.35f, kWhite), &seeThrough, all},
        };
        SDL_Surface* inTurn = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_Surface* queued = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        for (int rep = 0; rep < 3; ++rep) {
            for (SDL_Surface* picture : {inTurn, queued}) {
                for (int y = 0; y < h; ++y) {
                    auto* row = static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch;
                    for (int x = 0; x < w * 4; ++x) row[x] = static_cast<std::uint8_t>(x * 7 + y * 3);
                }
            }
            UprightQuadDraw oneByOne(1);
            oneByOne.SetSkipHidden(false);
            for (const Item& item : items) ASSERT_TRUE(oneByOne.Draw(inTurn, item.clip, item.quad.data(), item.texels));
            UprightQuadDraw together(4);
            for (const Item& item : items)
                ASSERT_TRUE(together.Queue(queued, item.clip, item.quad.data(), item.texels));
            EXPECT_EQ(together.queued(), items.size());
            ASSERT_TRUE(together.DrawQueued(queued));
            EXPECT_EQ(together.queued(), 0u);
            for (int y = 0; y < h; ++y) {
                ASSERT_EQ(std::memcmp(static_cast<std::uint8_t*>(inTurn->pixels) + y * inTurn->pitch,
                                      static_cast<std::uint8_t*>(queued->pixels) + y * queued->pitch,
                                      static_cast<std::size_t>(w) * 4),
                          0)
                    << "row " << y << " after " << rep << " shuffles";
            }
            // Another order of the same quads hides other parts.
            std::rotate(items.begin(), items.begin() + 2, items.end());
        }
        SDL_FreeSurface(inTurn);
        SDL_FreeSurface(queued);
    }
}

// Many quads over several bands of rows: each one's open parts run down
// its rows until another quad's edge, they are hidden in some rows and not
// others, cross the bands' and the picture's edges, and move between
// frames through the same drawer (what it learnt of their texels must not
// hold where they now take others). The picture is the one drawing each
// quad in turn makes.
TEST(UprightQuadDrawTest, ManyOverlappingQuadsDrawAsEachInTurn) {
    constexpr int kW2 = 173, kH2 = 131, kSide = 32;
    // Opaque but for one clear texel, so a quad takes it or not by where it stands and how it is clipped.
    std::vector<std::uint8_t> holed, seeThrough;
    for (int v = 0; v < kSide; ++v) {
        for (int u = 0; u < kSide; ++u) {
            const int alpha = u == 20 && v == 9 ? 0 : 255;
            for (int k : {u * 8, v * 8, 100 + u, alpha}) holed.push_back(static_cast<std::uint8_t>(k));
            for (int k : {v * 7, 255 - u * 5, 60, (u * 29 + v * 13) % 256})
                seeThrough.push_back(static_cast<std::uint8_t>(k));
        }
    }
    auto view = [&](const std::vector<std::uint8_t>& bytes, std::uint64_t version) {
        QuadTexels t;
        t.pixels = bytes.data();
        t.pitch = kSide * 4;
        t.width = t.height = kSide;
        t.version = version;
        return t;
    };
    const QuadTexels kinds[] = {view(holed, 7), view(holed, 0), view(seeThrough, 8)};
    struct Item {
        std::array<SDL_Vertex, 4> quad;
        const QuadTexels* texels;
        SDL_Rect clip;
    };
    std::uint32_t seed = 12345;
    auto next = [&seed](int n) {
        seed = seed * 1664525u + 1013904223u;
        return static_cast<int>((seed >> 8) % static_cast<std::uint32_t>(n));
    };
    std::vector<Item> items;
    const SDL_Rect all{0, 0, kW2, kH2}, inner{9, 14, kW2 - 30, kH2 - 40};
    for (int i = 0; i < 260; ++i) {
        // Mostly sprite-sized, some wider than a word of a row's bits, some a pixel.
        const float w = static_cast<float>(i % 23 == 0 ? 70 + next(60) : 1 + next(40));
        const float h = static_cast<float>(i % 17 == 0 ? 60 + next(50) : 1 + next(40));
        const float x = static_cast<float>(next(kW2 + 40) - 30) + 0.25f * static_cast<float>(next(4));
        const float y = static_cast<float>(next(kH2 + 40) - 30) + 0.25f * static_cast<float>(next(4));
        const float u0 = static_cast<float>(next(kSide / 2)) / kSide,
                    u1 = u0 + static_cast<float>(1 + next(kSide / 2)) / kSide;
        const float v0 = static_cast<float>(next(kSide / 2)) / kSide,
                    v1 = v0 + static_cast<float>(1 + next(kSide / 2)) / kSide;
        const int kind = next(8);
        const SDL_Color tint = next(5) == 0 ? SDL_Color{200, 150, 90, 255} : kWhite;
        const SDL_Rect& clip = next(6) == 0 ? inner : all;
        if (kind < 2) {
            const SDL_Color fill = kind == 0 ? SDL_Color{30, 60, 90, 255} : SDL_Color{200, 10, 90, 120};
            items.push_back({Quad(x, y, x + w, y + h, fill), nullptr, clip});
        } else {
            // Mirrored now and then.
            const bool mirror = next(4) == 0;
            items.push_back({Quad(x, y, x + w, y + h, tint, {mirror ? u1 : u0, v0}, {mirror ? u0 : u1, v1}),
                             &kinds[kind < 6   ? 0
                                    : kind < 7 ? 1
                                               : 2],
                             clip});
        }
    }
    SDL_Surface* inTurn = SDL_CreateRGBSurfaceWithFormat(0, kW2, kH2, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* queued = SDL_CreateRGBSurfaceWithFormat(0, kW2, kH2, 32, SDL_PIXELFORMAT_RGBA32);
    for (int threads : {1, 3}) {
        UprightQuadDraw together(threads);
        for (int frame = 0; frame < 4; ++frame) {
            SCOPED_TRACE(testing::Message() << threads << " threads, frame " << frame);
            for (SDL_Surface* picture : {inTurn, queued}) {
                for (int y = 0; y < kH2; ++y) {
                    auto* row = static_cast<std::uint8_t*>(picture->pixels) + y * picture->pitch;
                    for (int x = 0; x < kW2 * 4; ++x) row[x] = static_cast<std::uint8_t>(x * 5 + y * 11);
                }
            }
            UprightQuadDraw oneByOne(1);
            oneByOne.SetSkipHidden(false);
            for (const Item& item : items) ASSERT_TRUE(oneByOne.Draw(inTurn, item.clip, item.quad.data(), item.texels));
            for (const Item& item : items)
                ASSERT_TRUE(together.Queue(queued, item.clip, item.quad.data(), item.texels));
            ASSERT_TRUE(together.DrawQueued(queued));
            for (int y = 0; y < kH2; ++y) {
                ASSERT_EQ(std::memcmp(static_cast<std::uint8_t*>(inTurn->pixels) + y * inTurn->pitch,
                                      static_cast<std::uint8_t*>(queued->pixels) + y * queued->pitch,
                                      static_cast<std::size_t>(kW2) * 4),
                          0)
                    << "row " << y;
            }
            // Every quad moves by a pixel and a bit.
            for (Item& item : items) {
                for (SDL_Vertex& vertex : item.quad) {
                    vertex.position.x += 1.3f;
                    vertex.position.y -= 0.6f;
                }
            }
        }
    }
    SDL_FreeSurface(inTurn);
    SDL_FreeSurface(queued);
}

TEST(UprightQuadDrawTest, LeavesToSdlWhatItCannotDrawAsSdlWould) {
    Texels tex;
    const QuadTexels view = tex.View();
    auto turned = Quad(0, 0, 8, 8, kWhite);
    turned[1].position.y = 2;
    auto mixedColours = Quad(0, 0, 8, 8, kWhite);
    mixedColours[3].color = {0, 0, 0, 255};
    auto uvAcross = Quad(0, 0, 8, 8, kWhite);
    std::swap(uvAcross[1].tex_coord, uvAcross[2].tex_coord);
    auto uvOutside = Quad(0, 0, 8, 8, kWhite, {0, 0}, {2, 1});
    auto notANumber = Quad(0, 0, 8, 8, kWhite);
    notANumber[0].position.x = notANumber[2].position.x = std::numeric_limits<float>::quiet_NaN();
    for (const auto* quad : {&turned, &mixedColours, &uvAcross, &uvOutside, &notANumber}) {
        Picture picture;
        UprightQuadDraw draw;
        EXPECT_FALSE(draw.Draw(picture.surface, kAll, quad->data(), &view));
        EXPECT_EQ(picture.Get(2, 2), Picture().Get(2, 2));
    }
    // A quad far off the picture is drawn (as nothing), not refused.
    Picture picture;
    UprightQuadDraw draw;
    auto far = Quad(-1e30f, -1e30f, -1e29f, -1e29f, kWhite);
    EXPECT_TRUE(draw.Draw(picture.surface, kAll, far.data(), &view));
    EXPECT_EQ(picture.Get(0, 0), Picture().Get(0, 0));
}

}  // namespace
