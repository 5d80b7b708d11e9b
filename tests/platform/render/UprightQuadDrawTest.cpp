#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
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
// wholly opaque, wholly clear and mixed texels, both draw the same picture.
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
    for (bool blend : {true, false}) {
        SCOPED_TRACE(blend ? "blended" : "copied");
        QuadTexels view;
        view.pixels = bytes.data();
        view.pitch = kTexels * 4;
        view.width = kTexels;
        view.height = 2;
        view.blend = blend;
        Picture whole, byPixel;
        UprightQuadDraw draw;
        ASSERT_TRUE(draw.Draw(whole.surface, kAll, Quad(2, 3, 2 + kTexels, 5, kWhite).data(), &view));
        for (int u = 0; u < kTexels; ++u) {
            const float x = static_cast<float>(2 + u), u0 = static_cast<float>(u) / kTexels;
            auto one = Quad(x, 3, x + 1, 5, kWhite, {u0, 0}, {u0 + 1.0f / kTexels, 1});
            ASSERT_TRUE(draw.Draw(byPixel.surface, kAll, one.data(), &view));
        }
        for (int y = 0; y < kH; ++y) {
            for (int x = 0; x < kW; ++x) EXPECT_EQ(whole.Get(x, y), byPixel.Get(x, y)) << x << "," << y;
        }
        // The texels reached the picture: opaque ones as they are, clear ones not at all.
        EXPECT_EQ(whole.Get(2 + 3, 3), (Pixel{27, 179, 3, 255}));
        EXPECT_EQ(whole.Get(2 + 9, 4)[3], blend ? 255 : 0);
    }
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
