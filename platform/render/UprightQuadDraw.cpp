#include "platform/render/UprightQuadDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

constexpr float kEpsilon = 1e-3f;
// Far outside any picture; keeps the float-to-int steps in range.
constexpr float kFar = 1.0e7f;

bool Same(float a, float b) { return std::fabs(a - b) <= kEpsilon; }

bool SameColor(const SDL_Color& a, const SDL_Color& b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

// The rows or columns [first, last) whose pixel centres lie between a and b.
void Cover(float a, float b, int lo, int hi, int& first, int& last) {
    a = std::clamp(a, -kFar, kFar);
    b = std::clamp(b, -kFar, kFar);
    first = std::max(lo, static_cast<int>(std::ceil(a - 0.5f)));
    last = std::min(hi, static_cast<int>(std::ceil(b - 0.5f)));
}

// floor, then kept to the texture; by hand, as a call to floor is most of
// what a column costs.
int Texel(float uv, int size) {
    const float f = std::clamp(uv * static_cast<float>(size), -1.0f, static_cast<float>(size));
    int i = static_cast<int>(f);
    i -= f < static_cast<float>(i) ? 1 : 0;
    return std::clamp(i, 0, size - 1);
}

// As SDL blends: the source premultiplied by its alpha, the destination
// kept by the rest.
inline void BlendPixel(std::uint8_t* d, unsigned r, unsigned g, unsigned b, unsigned a) {
    if (a == 0) return;
    if (a == 255) {
        d[0] = static_cast<std::uint8_t>(r);
        d[1] = static_cast<std::uint8_t>(g);
        d[2] = static_cast<std::uint8_t>(b);
        d[3] = 255;
        return;
    }
    const unsigned keep = 255 - a;
    d[0] = static_cast<std::uint8_t>(r * a / 255 + d[0] * keep / 255);
    d[1] = static_cast<std::uint8_t>(g * a / 255 + d[1] * keep / 255);
    d[2] = static_cast<std::uint8_t>(b * a / 255 + d[2] * keep / 255);
    d[3] = static_cast<std::uint8_t>(a + d[3] * keep / 255);
}

struct Rows {
    const std::uint8_t* texels;
    int texelPitch;
    std::uint8_t* first;  // the quad's first column in row 0 of the picture
    int pitch;
    const int* columns;  // byte offset of each column's texel in its row
    int width;
    const std::uint8_t (*mod)[256];  // each channel's value times its modulation
};

// One loop per kind of quad, so the pixel loop holds no choices but the
// texel's own alpha.
template <bool kModulate, bool kBlend, typename RowOf>
void DrawRows(const Rows& r, int y0, int y1, const RowOf& rowOf) {
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* src = r.texels + static_cast<std::ptrdiff_t>(rowOf(y)) * r.texelPitch;
        std::uint8_t* d = r.first + static_cast<std::ptrdiff_t>(y) * r.pitch;
        for (int i = 0; i < r.width; ++i, d += 4) {
            const std::uint8_t* s = src + r.columns[i];
            if constexpr (!kModulate && !kBlend) {
                std::memcpy(d, s, 4);
            } else if constexpr (!kModulate) {
                // Most texels are wholly opaque or clear: one word read, at
                // most one written.
                std::uint32_t t;
                std::memcpy(&t, s, 4);
                if (t >= 0xFF000000u) {
                    std::memcpy(d, &t, 4);
                } else if (t >> 24) {
                    BlendPixel(d, s[0], s[1], s[2], s[3]);
                }
            } else {
                unsigned c[4] = {s[0], s[1], s[2], s[3]};
                if constexpr (kModulate) {
                    for (int k = 0; k < 4; ++k) c[k] = r.mod[k][c[k]];
                }
                if constexpr (kBlend) {
                    BlendPixel(d, c[0], c[1], c[2], c[3]);
                } else {
                    for (int k = 0; k < 4; ++k) d[k] = static_cast<std::uint8_t>(c[k]);
                }
            }
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define ENGINE_UPRIGHT_AVX2 1

// The untinted rows eight pixels at a time: the texels gathered by column,
// an opaque group stored whole, a clear one skipped, and only the pixels
// between left to BlendPixel, so the picture is the same as DrawRows'.
template <bool kBlend, typename RowOf>
__attribute__((target("avx2"))) void DrawPlainRowsAvx2(const Rows& r, int y0, int y1, const RowOf& rowOf) {
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* src = r.texels + static_cast<std::ptrdiff_t>(rowOf(y)) * r.texelPitch;
        std::uint8_t* d = r.first + static_cast<std::ptrdiff_t>(y) * r.pitch;
        int i = 0;
        for (; i + 8 <= r.width; i += 8) {
            const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(r.columns + i));
            const __m256i t = _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), at, 1);
            auto* out = reinterpret_cast<__m256i*>(d + static_cast<std::ptrdiff_t>(i) * 4);
            if constexpr (!kBlend) {
                _mm256_storeu_si256(out, t);
            } else {
                const __m256i a = _mm256_and_si256(t, alphaBits);
                const __m256i opaque = _mm256_cmpeq_epi32(a, alphaBits);
                const int full = _mm256_movemask_ps(_mm256_castsi256_ps(opaque));
                if (full == 0xFF) {
                    _mm256_storeu_si256(out, t);
                    continue;
                }
                const int clear = _mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(a, zero)));
                if (clear == 0xFF) continue;
                if (full) _mm256_maskstore_epi32(reinterpret_cast<int*>(out), opaque, t);
                for (int partial = 0xFF & ~(full | clear); partial; partial &= partial - 1) {
                    const int k = __builtin_ctz(static_cast<unsigned>(partial));
                    const std::uint8_t* s = src + r.columns[i + k];
                    BlendPixel(d + static_cast<std::ptrdiff_t>(i + k) * 4, s[0], s[1], s[2], s[3]);
                }
            }
        }
        for (; i < r.width; ++i) {
            const std::uint8_t* s = src + r.columns[i];
            std::uint8_t* p = d + static_cast<std::ptrdiff_t>(i) * 4;
            if constexpr (kBlend) {
                BlendPixel(p, s[0], s[1], s[2], s[3]);
            } else {
                std::memcpy(p, s, 4);
            }
        }
    }
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

}  // namespace

bool UprightQuadDraw::Fits(const SDL_Vertex q[4], const QuadTexels* texels) {
    const SDL_FPoint &p0 = q[0].position, &p1 = q[1].position, &p2 = q[2].position, &p3 = q[3].position;
    if (!Same(p0.y, p1.y) || !Same(p2.y, p3.y) || !Same(p0.x, p2.x) || !Same(p1.x, p3.x)) return false;
    if (!SameColor(q[0].color, q[1].color) || !SameColor(q[0].color, q[2].color) || !SameColor(q[0].color, q[3].color))
        return false;
    for (int i = 0; i < 4; ++i) {
        if (!std::isfinite(q[i].position.x) || !std::isfinite(q[i].position.y)) return false;
    }
    if (!texels) return true;
    if (!texels->pixels || texels->width <= 0 || texels->height <= 0) return false;
    if (!Same(q[0].tex_coord.y, q[1].tex_coord.y) || !Same(q[2].tex_coord.y, q[3].tex_coord.y) ||
        !Same(q[0].tex_coord.x, q[2].tex_coord.x) || !Same(q[1].tex_coord.x, q[3].tex_coord.x))
        return false;
    // SDL refuses coordinates outside the texture; they are left to it.
    for (int i = 0; i < 4; ++i) {
        const SDL_FPoint& t = q[i].tex_coord;
        if (!(t.x >= 0.0f && t.x <= 1.0f && t.y >= 0.0f && t.y <= 1.0f)) return false;
    }
    return true;
}

bool UprightQuadDraw::Draw(SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex q[4], const QuadTexels* texels) {
    if (!Fits(q, texels)) return false;
    const SDL_FPoint &p0 = q[0].position, &p1 = q[1].position, &p2 = q[2].position;
    float ua = q[0].tex_coord.x, ub = q[1].tex_coord.x, va = q[0].tex_coord.y, vb = q[2].tex_coord.y;
    float xa = p0.x, xb = p1.x, ya = p0.y, yb = p2.y;
    if (xa > xb) {
        std::swap(xa, xb);
        std::swap(ua, ub);
    }
    if (ya > yb) {
        std::swap(ya, yb);
        std::swap(va, vb);
    }
    SDL_Rect area{0, 0, target->w, target->h};
    SDL_IntersectRect(&area, &clip, &area);
    int x0, x1, y0, y1;
    Cover(xa, xb, area.x, area.x + area.w, x0, x1);
    Cover(ya, yb, area.y, area.y + area.h, y0, y1);
    const SDL_Color c = q[0].color;
    if (x0 >= x1 || y0 >= y1 || c.a == 0) return true;

    const bool lock = SDL_MUSTLOCK(target);
    if (lock && SDL_LockSurface(target) != 0) return false;
    auto* pixels = static_cast<std::uint8_t*>(target->pixels);
    const int pitch = target->pitch;
    if (!texels) {
        // One colour: what it adds and how much of the picture it keeps are the same at every pixel.
        const unsigned keep = 255u - c.a;
        const unsigned add[4] = {c.r * c.a / 255u, c.g * c.a / 255u, c.b * c.a / 255u, c.a};
        for (int y = y0; y < y1; ++y) {
            std::uint8_t* d = pixels + static_cast<std::ptrdiff_t>(y) * pitch + x0 * 4;
            for (int x = x0; x < x1; ++x, d += 4) {
                for (int k = 0; k < 4; ++k) d[k] = static_cast<std::uint8_t>(add[k] + d[k] * keep / 255u);
            }
        }
        if (lock) SDL_UnlockSurface(target);
        return true;
    }
    const unsigned mr = c.r * texels->mod.r / 255u, mg = c.g * texels->mod.g / 255u, mb = c.b * texels->mod.b / 255u,
                   ma = c.a * texels->mod.a / 255u;
    const bool plain = mr == 255 && mg == 255 && mb == 255 && ma == 255;
    const float du = (ub - ua) / (xb - xa), dv = (vb - va) / (yb - ya);
    columns_.resize(static_cast<std::size_t>(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        columns_[static_cast<std::size_t>(x - x0)] =
            Texel(ua + (static_cast<float>(x) + 0.5f - xa) * du, texels->width) * 4;
    }
    if (!plain) {
        const unsigned mod[4] = {mr, mg, mb, ma};
        for (int k = 0; k < 4; ++k) {
            for (unsigned v = 0; v < 256; ++v) modulated_[k][v] = static_cast<std::uint8_t>(v * mod[k] / 255);
        }
    }
    Rows rows{texels->pixels, texels->pitch, pixels + x0 * 4, pitch, columns_.data(), x1 - x0, modulated_};
    auto rowOf = [&](int y) { return Texel(va + (static_cast<float>(y) + 0.5f - ya) * dv, texels->height); };
#ifdef ENGINE_UPRIGHT_AVX2
    if (plain && HasAvx2()) {
        if (texels->blend) {
            DrawPlainRowsAvx2<true>(rows, y0, y1, rowOf);
        } else {
            DrawPlainRowsAvx2<false>(rows, y0, y1, rowOf);
        }
    } else
#endif
        if (plain && texels->blend) {
        DrawRows<false, true>(rows, y0, y1, rowOf);
    } else if (plain) {
        DrawRows<false, false>(rows, y0, y1, rowOf);
    } else if (texels->blend) {
        DrawRows<true, true>(rows, y0, y1, rowOf);
    } else {
        DrawRows<true, false>(rows, y0, y1, rowOf);
    }
    if (lock) SDL_UnlockSurface(target);
    return true;
}

}  // namespace engine
