#include "platform/render/UprightQuadDraw.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/render/BandWorkers.h"

#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#endif

namespace engine {
namespace {

constexpr float kEpsilon = 1e-3f;
// Far outside any picture; keeps the float-to-int steps in range.
constexpr float kFar = 1.0e7f;

bool Same(float a, float b) { return std::fabs(a - b) <= kEpsilon; }

bool SameColor(const SDL_Color& a, const SDL_Color& b) {
    std::uint32_t x, y;
    std::memcpy(&x, &a, 4);
    std::memcpy(&y, &b, 4);
    return x == y;
}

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

// One row of a textured quad's pixels: the texel of each column, tinted by
// `mod` (each channel times its modulation, as SDL's table has it) and
// blended or copied.
template <bool kTint, bool kBlend>
void TexelSpan(std::uint8_t* d, const std::uint8_t* src, const int* columns, int n, const unsigned mod[4]) {
    for (int i = 0; i < n; ++i, d += 4) {
        const std::uint8_t* s = src + columns[i];
        if constexpr (!kTint && !kBlend) {
            std::memcpy(d, s, 4);
        } else if constexpr (!kTint) {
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
            unsigned c[4];
            for (int k = 0; k < 4; ++k) c[k] = s[k] * mod[k] / 255u;
            if constexpr (kBlend) {
                BlendPixel(d, c[0], c[1], c[2], c[3]);
            } else {
                for (int k = 0; k < 4; ++k) d[k] = static_cast<std::uint8_t>(c[k]);
            }
        }
    }
}

#if defined(__x86_64__) && defined(__GNUC__)
#define ENGINE_UPRIGHT_AVX2 1

// v / 255 in each 16-bit lane, exact for every 16-bit v.
__attribute__((target("avx2"))) inline __m256i Div255(__m256i v) {
    return _mm256_srli_epi16(_mm256_mulhi_epu16(v, _mm256_set1_epi16(static_cast<short>(0x8081))), 7);
}

// Four pixels a half, a channel a 16-bit lane: the source blended over the
// picture as BlendPixel does. Its sums keep a clear texel's picture and
// take an opaque one's texel, so one formula serves every alpha.
__attribute__((target("avx2"))) inline __m256i Blend16(__m256i s, __m256i d) {
    const __m256i a = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xFF), 0xFF);
    // The alpha channel adds the source's alpha whole: its lane taken as 255.
    const __m256i src = _mm256_or_si256(s, _mm256_set1_epi64x(0x00FF000000000000LL));
    const __m256i keep = _mm256_sub_epi16(_mm256_set1_epi16(255), a);
    return _mm256_add_epi16(Div255(_mm256_mullo_epi16(src, a)), Div255(_mm256_mullo_epi16(d, keep)));
}

// Eight texels by their byte offsets. Loaded one by one: the gather
// instruction is several times slower on some processors (microcoded).
__attribute__((target("avx2"))) inline __m256i Gather8(const std::uint8_t* src, const int* at) {
#ifdef I56J_GATHER
    return _mm256_i32gather_epi32(reinterpret_cast<const int*>(src),
                                  _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at)), 1);
#endif
    auto word = [src](int offset) {
        int w;
        std::memcpy(&w, src + offset, 4);
        return w;
    };
    __m128i lo = _mm_cvtsi32_si128(word(at[0]));
    __m128i hi = _mm_cvtsi32_si128(word(at[4]));
    lo = _mm_insert_epi32(lo, word(at[1]), 1);
    hi = _mm_insert_epi32(hi, word(at[5]), 1);
    lo = _mm_insert_epi32(lo, word(at[2]), 2);
    hi = _mm_insert_epi32(hi, word(at[6]), 2);
    lo = _mm_insert_epi32(lo, word(at[3]), 3);
    hi = _mm_insert_epi32(hi, word(at[7]), 3);
    return _mm256_inserti128_si256(_mm256_castsi128_si256(lo), hi, 1);
}

template <bool kMasked>
__attribute__((target("avx2"))) inline void StoreEight(std::uint8_t* d, __m256i v, __m256i mask) {
    if constexpr (kMasked) {
        _mm256_maskstore_epi32(reinterpret_cast<int*>(d), mask, v);
    } else {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), v);
    }
}

// Eight texels tinted and blended or copied into eight pixels of the
// picture, or the first few of them (`mask`'s lanes) where a span ends.
template <bool kTint, bool kBlend, bool kMasked>
__attribute__((target("avx2"))) inline void TexelEight(std::uint8_t* d, __m256i t, __m256i tint, __m256i mask) {
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    auto* out = reinterpret_cast<__m256i*>(d);
    __m256i lo = zero, hi = zero;
    if constexpr (kTint) {
        lo = Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), tint));
        hi = Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), tint));
        t = _mm256_packus_epi16(lo, hi);
    }
    if constexpr (!kBlend) {
        StoreEight<kMasked>(d, t, mask);
    } else {
        const __m256i a = _mm256_and_si256(t, alphaBits);
        if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(a, alphaBits))) == 0xFF)
            return StoreEight<kMasked>(d, t, mask);
        if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(a, zero))) == 0xFF) return;
        if constexpr (!kTint) {
            lo = _mm256_unpacklo_epi8(t, zero);
            hi = _mm256_unpackhi_epi8(t, zero);
        }
        __m256i picture;
        if constexpr (kMasked) {
            picture = _mm256_maskload_epi32(reinterpret_cast<const int*>(d), mask);
        } else {
            picture = _mm256_loadu_si256(out);
        }
        const __m256i blo = Blend16(lo, _mm256_unpacklo_epi8(picture, zero));
        const __m256i bhi = Blend16(hi, _mm256_unpackhi_epi8(picture, zero));
        StoreEight<kMasked>(d, _mm256_packus_epi16(blo, bhi), mask);
    }
}

// TexelSpan eight pixels at a time over rows [ya, yb) of a quad: the
// texels fetched by column, tinted in 16-bit lanes, an opaque group stored
// whole, a clear one skipped, and the rest blended lane by lane; the last
// few pixels through a mask. Lanes past the end repeat a texel of the span,
// so they judge a group as its own do. `rowOf` gives each row's texels.
template <bool kTint, bool kBlend, typename RowOf>
__attribute__((target("avx2"))) void TexelRowsAvx2(std::uint8_t* d, int pitch, int ya, int yb, const int* columns,
                                                   int n, const unsigned mod[4], RowOf rowOf) {
    const __m256i tint = _mm256_set1_epi64x(
        static_cast<long long>((static_cast<std::uint64_t>(mod[3]) << 48) | (static_cast<std::uint64_t>(mod[2]) << 32) |
                               (static_cast<std::uint64_t>(mod[1]) << 16) | static_cast<std::uint64_t>(mod[0])));
    const int whole = n & ~7, rest = n - whole;
    int at[8] = {};
    for (int k = 0; rest && k < 8; ++k) at[k] = columns[whole + (k < rest ? k : 0)];
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(rest), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    for (int y = ya; y < yb; ++y, d += pitch) {
        const std::uint8_t* src = rowOf(y);
        for (int i = 0; i < whole; i += 8) {
            TexelEight<kTint, kBlend, false>(d + static_cast<std::ptrdiff_t>(i) * 4, Gather8(src, columns + i), tint,
                                             _mm256_setzero_si256());
        }
        if (rest)
            TexelEight<kTint, kBlend, true>(d + static_cast<std::ptrdiff_t>(whole) * 4, Gather8(src, at), tint, mask);
    }
    // The callers' SSE code would otherwise wait on the upper halves.
    _mm256_zeroupper();
}

// A span of one colour eight pixels at a time: what it adds plus what it
// keeps of the picture, as the plain loop has it.
__attribute__((target("avx2"))) void FillSpanAvx2(std::uint8_t* d, int n, const unsigned add[4], unsigned keep) {
    const std::uint32_t word = add[0] | (add[1] << 8) | (add[2] << 16) | (add[3] << 24);
    const __m256i zero = _mm256_setzero_si256();
    const __m256i adds = _mm256_set1_epi64x(
        static_cast<long long>((static_cast<std::uint64_t>(add[3]) << 48) | (static_cast<std::uint64_t>(add[2]) << 32) |
                               (static_cast<std::uint64_t>(add[1]) << 16) | static_cast<std::uint64_t>(add[0])));
    const __m256i keeps = _mm256_set1_epi16(static_cast<short>(keep));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        auto* out = reinterpret_cast<__m256i*>(d + static_cast<std::ptrdiff_t>(i) * 4);
        if (keep == 0) {
            _mm256_storeu_si256(out, _mm256_set1_epi32(static_cast<int>(word)));
            continue;
        }
        const __m256i picture = _mm256_loadu_si256(out);
        const __m256i lo =
            _mm256_add_epi16(adds, Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(picture, zero), keeps)));
        const __m256i hi =
            _mm256_add_epi16(adds, Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(picture, zero), keeps)));
        _mm256_storeu_si256(out, _mm256_packus_epi16(lo, hi));
    }
    _mm256_zeroupper();
    for (std::uint8_t* p = d + static_cast<std::ptrdiff_t>(i) * 4; i < n; ++i, p += 4) {
        for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(add[k] + p[k] * keep / 255u);
    }
}

// Texel(ua + (x + 0.5 - xa) * du, size) * 4 for x from x0, eight at a time
// and operation for operation (the same columns), into columns[x - x0];
// widens [c0, c1] to them. Returns the first x left to the caller.
__attribute__((target("avx2"))) int ColumnsAvx2(int* columns, int x0, int x1, float ua, float xa, float du, int size,
                                                int& c0, int& c1) {
    const __m256 half = _mm256_set1_ps(0.5f), a = _mm256_set1_ps(xa), d = _mm256_set1_ps(du), u = _mm256_set1_ps(ua);
    const __m256 s = _mm256_set1_ps(static_cast<float>(size)), lo = _mm256_set1_ps(-1.0f);
    const __m256i last = _mm256_set1_epi32(size - 1), zero = _mm256_setzero_si256();
    __m256i least = _mm256_set1_epi32(c0), most = _mm256_set1_epi32(c1);
    int x = x0;
    for (; x + 8 <= x1; x += 8) {
        const __m256 xs =
            _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(x), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
        const __m256 uv = _mm256_add_ps(u, _mm256_mul_ps(_mm256_sub_ps(_mm256_add_ps(xs, half), a), d));
        // std::clamp's order: below, then above; a NaN passes through as it does there.
        const __m256 f = _mm256_min_ps(s, _mm256_max_ps(lo, _mm256_mul_ps(uv, s)));
        __m256i i = _mm256_cvttps_epi32(f);
        i = _mm256_add_epi32(i, _mm256_castps_si256(_mm256_cmp_ps(f, _mm256_cvtepi32_ps(i), _CMP_LT_OQ)));
        i = _mm256_slli_epi32(_mm256_max_epi32(zero, _mm256_min_epi32(last, i)), 2);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(columns + (x - x0)), i);
        least = _mm256_min_epi32(least, i);
        most = _mm256_max_epi32(most, i);
    }
    alignas(32) int l[8], m[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(l), least);
    _mm256_store_si256(reinterpret_cast<__m256i*>(m), most);
    _mm256_zeroupper();
    for (int k = 0; k < 8; ++k) {
        c0 = std::min(c0, l[k]);
        c1 = std::max(c1, m[k]);
    }
    return x;
}

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Quads of at least this many pixels in all are shared out among the
// threads; below it waking them costs more than it saves.
constexpr long long kSharedPixels = 1 << 16;
constexpr int kBandRows = 32;
// Slots for learnt texel rectangles (a power of two): a frame's sprites
// seldom take more than a few hundred.
constexpr std::size_t kOpaqueSlots = 1024;

}  // namespace

struct UprightQuadDraw::Job {
    int x0, x1, y0, y1;
    const std::uint8_t* texels;  // null: a fill of one colour
    int texelPitch;
    int texelHeight;
    float va, ya, dv;     // the texel row of each picture row
    std::size_t columns;  // the first of its columns in columns_
    unsigned mod[4];      // textured: each channel's modulation; a fill: what it adds
    unsigned keep;        // a fill: how much of the picture it keeps
    bool tint;
    bool blend;
    bool solid;  // every pixel it covers takes its value whole
    bool avx2;

    int RowOf(int y) const { return Texel(va + (static_cast<float>(y) + 0.5f - ya) * dv, texelHeight); }

    // Its pixels [xa, xb) of picture rows [top, bottom); `pixels` is the
    // picture's first row.
    void DrawRows(const int* columnPool, std::uint8_t* pixels, int pitch, int top, int bottom, int xa, int xb) const {
        std::uint8_t* d = pixels + static_cast<std::ptrdiff_t>(top) * pitch + static_cast<std::ptrdiff_t>(xa) * 4;
        const int n = xb - xa;
        if (!texels) {
            for (int y = top; y < bottom; ++y, d += pitch) {
#ifdef ENGINE_UPRIGHT_AVX2
                if (avx2) {
                    FillSpanAvx2(d, n, mod, keep);
                    continue;
                }
#endif
                std::uint8_t* p = d;
                for (int i = 0; i < n; ++i, p += 4) {
                    for (int k = 0; k < 4; ++k) p[k] = static_cast<std::uint8_t>(mod[k] + p[k] * keep / 255u);
                }
            }
            return;
        }
        const int* cols = columnPool + columns + (xa - x0);
        // RowOf with the job's values in registers: the picture's stores could alias them.
        const std::uint8_t* const from = texels;
        const int fromPitch = texelPitch, height = texelHeight;
        const float v = va, first = ya, step = dv;
        auto rowOf = [=](int y) {
            return from +
                   static_cast<std::ptrdiff_t>(Texel(v + (static_cast<float>(y) + 0.5f - first) * step, height)) *
                       fromPitch;
        };
#ifdef ENGINE_UPRIGHT_AVX2
        if (avx2) {
            if (tint) {
                blend ? TexelRowsAvx2<true, true>(d, pitch, top, bottom, cols, n, mod, rowOf)
                      : TexelRowsAvx2<true, false>(d, pitch, top, bottom, cols, n, mod, rowOf);
            } else {
                blend ? TexelRowsAvx2<false, true>(d, pitch, top, bottom, cols, n, mod, rowOf)
                      : TexelRowsAvx2<false, false>(d, pitch, top, bottom, cols, n, mod, rowOf);
            }
            return;
        }
#endif
        for (int y = top; y < bottom; ++y, d += pitch) {
            const std::uint8_t* src = rowOf(y);
            if (tint) {
                blend ? TexelSpan<true, true>(d, src, cols, n, mod) : TexelSpan<true, false>(d, src, cols, n, mod);
            } else {
                blend ? TexelSpan<false, true>(d, src, cols, n, mod) : TexelSpan<false, false>(d, src, cols, n, mod);
            }
        }
    }
};

struct UprightQuadDraw::Scratch {
    // Columns [x0, x1) of rows [y0, y1) of a quad, not hidden by a later one.
    struct Run {
        int job, x0, x1, y0, y1;
    };
    // The band's quads in their order, where they lie.
    struct Span {
        int x0, x1, y0, y1;
        int job;
        bool solid;
    };
    std::vector<Span> spans;
    std::vector<std::uint64_t> covered;  // each row's pixels hidden so far, a word to spare after each
    std::vector<Run> runs;               // from the last quad's to the first's
};

namespace {

// The first column from x (below end) whose bit is `set`, else end.
int NextBit(const std::uint64_t* bits, int x, int end, bool set) {
    while (x < end) {
        std::uint64_t w = bits[x >> 6];
        if (!set) w = ~w;
        w >>= (x & 63);
        if (w) return std::min(end, x + __builtin_ctzll(w));
        x = (x | 63) + 1;
    }
    return end;
}

void SetBits(std::uint64_t* bits, int a, int b) {
    while (a < b) {
        const int word = a >> 6, from = a & 63;
        const int to = std::min(64, from + (b - a));
        const std::uint64_t ones = to - from == 64 ? ~0ull : ((1ull << (to - from)) - 1) << from;
        bits[word] |= ones;
        a += to - from;
    }
}

}  // namespace

UprightQuadDraw::UprightQuadDraw(int threads) {
    threads_ = std::max(1, threads);
    scratch_.resize(static_cast<std::size_t>(threads_));
}

UprightQuadDraw::~UprightQuadDraw() = default;

std::size_t UprightQuadDraw::queued() const { return jobs_.size(); }

bool UprightQuadDraw::Fits(const SDL_Vertex q[4], const QuadTexels* texels) {
    const SDL_FPoint &p0 = q[0].position, &p1 = q[1].position, &p2 = q[2].position, &p3 = q[3].position;
    // Each coordinate is compared with another: a NaN or an infinity fails there.
    if (!Same(p0.y, p1.y) || !Same(p2.y, p3.y) || !Same(p0.x, p2.x) || !Same(p1.x, p3.x)) return false;
    if (!SameColor(q[0].color, q[1].color) || !SameColor(q[0].color, q[2].color) || !SameColor(q[0].color, q[3].color))
        return false;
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

bool UprightQuadDraw::Opaque(const Job& job, const QuadTexels& texels, const SDL_FPoint& u, const SDL_FPoint& v, int c0,
                             int c1) {
    int r0 = job.RowOf(job.y0), r1 = job.RowOf(job.y1 - 1);
    if (r0 > r1) std::swap(r0, r1);
    c0 /= 4;
    c1 /= 4;
    // Bounds [x0, x1] x [y0, y1] of texels not opaque, or none.
    auto scan = [&texels](int x0, int x1, int y0, int y1, OpaqueRect& found) {
        for (int r = y0; r <= y1; ++r) {
            const std::uint8_t* row = texels.pixels + static_cast<std::ptrdiff_t>(r) * texels.pitch;
            for (int c = x0; c <= x1; ++c) {
                if (row[c * 4 + 3] == 255) continue;
                found.x0 = std::min(found.x0, c);
                found.x1 = std::max(found.x1, c);
                found.y0 = std::min(found.y0, r);
                found.y1 = std::max(found.y1, r);
            }
        }
    };
    if (texels.version == 0) {
        // Nothing kept: the texels it takes, unless they are far more than its pixels.
        const long long texelCount = static_cast<long long>(c1 - c0 + 1) * (r1 - r0 + 1);
        if (texelCount > 4ll * (job.x1 - job.x0) * (job.y1 - job.y0)) return false;
        for (int r = r0; r <= r1; ++r) {
            const std::uint8_t* row = texels.pixels + static_cast<std::ptrdiff_t>(r) * texels.pitch;
            for (int c = c0; c <= c1; ++c) {
                if (row[c * 4 + 3] != 255) return false;
            }
        }
        return true;
    }
    // The texels the quad's whole texture rectangle touches (with those it
    // takes, should rounding reach past it): where it stands and how it is
    // clipped change only which part of it is asked about.
    auto span = [](float a, float b, int size, int& first, int& last) {
        const float lo = std::min(a, b) * static_cast<float>(size), hi = std::max(a, b) * static_cast<float>(size);
        int end = static_cast<int>(hi);
        end += static_cast<float>(end) < hi ? 1 : 0;
        first = std::min(first, std::clamp(static_cast<int>(lo), 0, size - 1));
        last = std::max(last, std::clamp(end - 1, 0, size - 1));
    };
    OpaqueRect key;
    key.version = texels.version;
    key.c0 = c0;
    key.c1 = c1;
    key.r0 = r0;
    key.r1 = r1;
    span(u.x, u.y, texels.width, key.c0, key.c1);
    span(v.x, v.y, texels.height, key.r0, key.r1);
    std::uint64_t h = key.version * 0x9E3779B97F4A7C15ull;
    for (int k : {key.c0, key.c1, key.r0, key.r1}) h = (h ^ static_cast<std::uint32_t>(k)) * 0x100000001B3ull;
    if (opaque_.empty()) opaque_.resize(kOpaqueSlots);
    OpaqueRect& slot = opaque_[(h ^ (h >> 29)) & (kOpaqueSlots - 1)];
    if (slot.version != key.version || slot.c0 != key.c0 || slot.c1 != key.c1 || slot.r0 != key.r0 ||
        slot.r1 != key.r1) {
        key.x0 = key.c1 + 1;
        key.y0 = key.r1 + 1;
        scan(key.c0, key.c1, key.r0, key.r1, key);
        slot = key;
    }
    return slot.x0 > slot.x1 || c1 < slot.x0 || c0 > slot.x1 || r1 < slot.y0 || r0 > slot.y1;
}

bool UprightQuadDraw::Queue(const SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex q[4],
                            const QuadTexels* texels) {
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
    // The clip within the picture (an empty clip covers nothing).
    const int left = std::max(0, clip.x), top = std::max(0, clip.y);
    const int right = clip.w > 0 ? std::min(target->w, clip.x + clip.w) : left;
    const int bottom = clip.h > 0 ? std::min(target->h, clip.y + clip.h) : top;
    int x0, x1, y0, y1;
    Cover(xa, xb, left, right, x0, x1);
    Cover(ya, yb, top, bottom, y0, y1);
    const SDL_Color c = q[0].color;
    if (x0 >= x1 || y0 >= y1 || c.a == 0) return true;

    Job job{};
    job.x0 = x0;
    job.x1 = x1;
    job.y0 = y0;
    job.y1 = y1;
#ifdef ENGINE_UPRIGHT_AVX2
    job.avx2 = HasAvx2();
#endif
    if (!texels) {
        // One colour: what it adds and how much of the picture it keeps are the same at every pixel.
        job.keep = 255u - c.a;
        const unsigned add[4] = {c.r * c.a / 255u, c.g * c.a / 255u, c.b * c.a / 255u, c.a};
        std::copy(add, add + 4, job.mod);
        job.solid = c.a == 255;
        jobs_.push_back(job);
        return true;
    }
    job.mod[0] = c.r * texels->mod.r / 255u;
    job.mod[1] = c.g * texels->mod.g / 255u;
    job.mod[2] = c.b * texels->mod.b / 255u;
    job.mod[3] = c.a * texels->mod.a / 255u;
    job.tint = !(job.mod[0] == 255 && job.mod[1] == 255 && job.mod[2] == 255 && job.mod[3] == 255);
    job.blend = texels->blend;
    job.texels = texels->pixels;
    job.texelPitch = texels->pitch;
    job.texelHeight = texels->height;
    job.va = va;
    job.ya = ya;
    job.dv = (vb - va) / (yb - ya);
    const float du = (ub - ua) / (xb - xa);
    job.columns = columns_.size();
    columns_.resize(job.columns + static_cast<std::size_t>(x1 - x0));
    int* columns = columns_.data() + job.columns;
    int c0 = texels->width * 4, c1 = 0;
    int x = x0;
#ifdef ENGINE_UPRIGHT_AVX2
    if (job.avx2) x = ColumnsAvx2(columns, x0, x1, ua, xa, du, texels->width, c0, c1);
#endif
    for (; x < x1; ++x) {
        const int column = Texel(ua + (static_cast<float>(x) + 0.5f - xa) * du, texels->width) * 4;
        columns[x - x0] = column;
        c0 = std::min(c0, column);
        c1 = std::max(c1, column);
    }
    // A copy replaces what it covers whatever its alpha; a blend only where every texel it takes is opaque.
    job.solid = !job.blend || (skipHidden_ && job.mod[3] == 255 && Opaque(job, *texels, {ua, ub}, {va, vb}, c0, c1));
    // Blending opaque texels at full alpha leaves them as they are.
    job.blend = job.blend && !job.solid;
    jobs_.push_back(job);
    return true;
}

namespace {

using Run = UprightQuadDraw::Scratch::Run;

// Ends the runs from `group` above row y and starts those of `open` (the
// open columns from x) there.
__attribute__((noinline)) void NewRows(std::vector<Run>& runs, std::size_t& group, int job, int x, std::uint64_t open,
                                       int y) {
    for (std::size_t i = group; i < runs.size(); ++i) runs[i].y1 = y;
    group = runs.size();
    while (open) {
        const int from = __builtin_ctzll(open);
        const std::uint64_t rest = open >> from;
        const int length = ~rest ? __builtin_ctzll(~rest) : 64 - from;
        runs.push_back({job, x + from, x + from + length, y, 0});
        open &= length + from >= 64 ? 0 : ~0ull << (from + length);
    }
}

// The 64 bits from bit `shift` (below 64) of the pair lo, hi.
inline std::uint64_t BitsFrom(std::uint64_t lo, std::uint64_t hi, int shift) {
#if defined(__x86_64__) && defined(__GNUC__)
    // One double shift; the compiler's own makes a case of shifts past 63.
    asm("shrdq %%cl, %1, %0" : "+r"(lo) : "r"(hi), "c"(shift) : "cc");
    return lo;
#else
    return (lo >> shift) | ((hi << 1) << (63 - shift));
#endif
}

// CoverSpan's loop for a quad at most 64 pixels wide (most are): its bits
// of a row are a word from bit a, read and marked without a branch.
template <bool kMark>
__attribute__((noinline)) void CoverNarrow(std::vector<Run>& runs, std::uint64_t* covered, int words, int job, int left,
                                           int a, int width, int y0, int top, int bottom) {
    const std::uint64_t mine = width == 64 ? ~0ull : (1ull << width) - 1;
    const int shift = a & 63;
    const std::uint64_t lowMark = mine << shift, highMark = (mine >> 1) >> (63 - shift);
    std::uint64_t* w = covered + static_cast<std::ptrdiff_t>(top) * words + (a >> 6);
    std::size_t group = runs.size();
    std::uint64_t last = 0;
    for (int r = top; r < bottom; ++r, w += words) {
        const std::uint64_t open = ~BitsFrom(w[0], w[1], shift) & mine;
        if (open != last) [[unlikely]] {
            NewRows(runs, group, job, left + a, open, y0 + r);
            last = open;
        }
        if constexpr (kMark) {
            w[0] |= lowMark;
            w[1] |= highMark;
        }
    }
    for (std::size_t i = group; i < runs.size(); ++i) runs[i].y1 = y0 + bottom;
}

// One quad's rows of a band (from y0 to below y1; the band's pixels from
// `left`): its parts not yet hidden, each a run of rows whose open columns
// are the same (rectangles hide rectangles, so they change only at another
// quad's edge), and what it hides marked when `mark` (a solid quad with
// quads before it).
void CoverSpan(UprightQuadDraw::Scratch& s, const UprightQuadDraw::Scratch::Span& span, int left, int y0, int y1,
               int words, bool mark) {
    const int a = span.x0 - left, b = span.x1 - left;
    const int top = std::max(y0, span.y0) - y0, bottom = std::min(y1, span.y1) - y0;
    auto& runs = s.runs;
    if (b - a <= 64) {
        return mark ? CoverNarrow<true>(runs, s.covered.data(), words, span.job, left, a, b - a, y0, top, bottom)
                    : CoverNarrow<false>(runs, s.covered.data(), words, span.job, left, a, b - a, y0, top, bottom);
    }
    // The runs of the rows gathered so far start at `group`.
    std::size_t group = runs.size();
    auto close = [&](std::size_t end, int r) {
        for (std::size_t i = group; i < end; ++i) runs[i].y1 = y0 + r;
    };
    for (int r = top; r < bottom; ++r) {
        std::uint64_t* covered = s.covered.data() + static_cast<std::ptrdiff_t>(r) * words;
        const std::size_t start = runs.size();
        for (int x = NextBit(covered, a, b, false); x < b;) {
            const int end = NextBit(covered, x, b, true);
            runs.push_back({span.job, x + left, end + left, y0 + r, 0});
            x = NextBit(covered, end, b, false);
        }
        // A row open where the one above was joins its runs.
        bool same = runs.size() - start == start - group;
        for (std::size_t i = 0; same && start + i < runs.size(); ++i)
            same = runs[start + i].x0 == runs[group + i].x0 && runs[start + i].x1 == runs[group + i].x1;
        if (same) {
            runs.resize(start);
        } else {
            close(start, r);
            group = start;
        }
        if (mark) SetBits(covered, a, b);
    }
    close(runs.size(), bottom);
}

}  // namespace

void UprightQuadDraw::DrawBand(void* self, int band, int slot) {
    auto& me = *static_cast<UprightQuadDraw*>(self);
    Scratch& s = me.scratch_[static_cast<std::size_t>(slot)];
    const int y0 = me.top_ + band * me.bandRows_, y1 = y0 + me.bandRows_;
    s.spans.clear();
    int left = me.target_->w, right = 0;
    bool anySolid = false;
    const auto b = static_cast<std::size_t>(band);
    for (std::size_t k = me.bandStart_[b]; k < me.bandStart_[b + 1]; ++k) {
        const int i = me.bandJobs_[k];
        const Job& j = me.jobs_[static_cast<std::size_t>(i)];
        s.spans.push_back({j.x0, j.x1, j.y0, j.y1, i, j.solid});
        left = std::min(left, j.x0);
        right = std::max(right, j.x1);
        anySolid = anySolid || j.solid;
    }
    if (s.spans.empty()) return;
    auto* pixels = static_cast<std::uint8_t*>(me.target_->pixels);
    const int pitch = me.target_->pitch;
    const int* columns = me.columns_.data();
    // With one quad, or none that hides another, each quad's rows are drawn in turn.
    if (!me.skipHidden_ || !anySolid || s.spans.size() == 1) {
        for (const Scratch::Span& span : s.spans) {
            me.jobs_[static_cast<std::size_t>(span.job)].DrawRows(columns, pixels, pitch, std::max(y0, span.y0),
                                                                  std::min(y1, span.y1), span.x0, span.x1);
        }
        return;
    }
    // From the last quad back, each over its rows of the band: what a
    // solid quad covers is hidden from the quads before it. Drawing the
    // runs in the other order draws each pixel's quads back to front.
    const int width = right - left;
    const int words = (width + 63) / 64 + 1;
    const int rows = y1 - y0;
    s.covered.assign(static_cast<std::size_t>(words) * static_cast<std::size_t>(rows), 0);
    s.runs.clear();
    // The first quad hides nothing that is left to draw.
    for (std::size_t k = s.spans.size(); k-- > 0;)
        CoverSpan(s, s.spans[k], left, y0, y1, words, k > 0 && s.spans[k].solid);
    for (std::size_t i = s.runs.size(); i-- > 0;) {
        const Scratch::Run& run = s.runs[i];
        me.jobs_[static_cast<std::size_t>(run.job)].DrawRows(columns, pixels, pitch, run.y0, run.y1, run.x0, run.x1);
    }
}

bool UprightQuadDraw::DrawQueued(SDL_Surface* target) {
    if (jobs_.empty()) return true;
    const bool lock = SDL_MUSTLOCK(target);
    if (lock && SDL_LockSurface(target) != 0) {
        jobs_.clear();
        columns_.clear();
        return false;
    }
    int top = target->h, bottom = 0;
    long long pixels = 0;
    for (const Job& j : jobs_) {
        top = std::min(top, j.y0);
        bottom = std::max(bottom, j.y1);
        pixels += static_cast<long long>(j.x1 - j.x0) * (j.y1 - j.y0);
    }
    // Scratch for the most any band can take, so warm frames do not allocate whichever thread takes which band.
    for (Scratch& scratch : scratch_) {
        scratch.spans.reserve(jobs_.size());
        scratch.runs.reserve(jobs_.size() * 4);
        scratch.covered.reserve(static_cast<std::size_t>(target->w / 64 + 2) * kBandRows);
    }
    target_ = target;
    top_ = top;
    bandRows_ = kBandRows;
    const int bands = (bottom - top + kBandRows - 1) / kBandRows;
    // Each band's quads, in their order: a band looks only at its own.
    bandStart_.assign(static_cast<std::size_t>(bands) + 1, 0);
    for (const Job& j : jobs_) {
        for (int b = (j.y0 - top) / kBandRows, last = (j.y1 - 1 - top) / kBandRows; b <= last; ++b)
            ++bandStart_[static_cast<std::size_t>(b) + 1];
    }
    for (std::size_t b = 0; b + 1 < bandStart_.size(); ++b) bandStart_[b + 1] += bandStart_[b];
    bandJobs_.resize(bandStart_.back());
    bandFill_.assign(bandStart_.begin(), bandStart_.end() - 1);
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
        const Job& j = jobs_[i];
        for (int b = (j.y0 - top) / kBandRows, last = (j.y1 - 1 - top) / kBandRows; b <= last; ++b)
            bandJobs_[bandFill_[static_cast<std::size_t>(b)]++] = static_cast<int>(i);
    }
    if (threads_ > 1 && pixels >= kSharedPixels) {
        if (!workers_) workers_ = std::make_unique<BandWorkers>(threads_);
        workers_->Run(bands, &UprightQuadDraw::DrawBand, this);
    } else {
        for (int b = 0; b < bands; ++b) DrawBand(this, b, 0);
    }
    target_ = nullptr;
    jobs_.clear();
    columns_.clear();
    if (lock) SDL_UnlockSurface(target);
    return true;
}

bool UprightQuadDraw::Draw(SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex q[4], const QuadTexels* texels) {
    if (!Queue(target, clip, q, texels)) return false;
    return DrawQueued(target);
}

}  // namespace engine
