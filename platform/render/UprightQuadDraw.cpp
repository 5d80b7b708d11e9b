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

// TexelSpan eight pixels at a time: the texels gathered by column, tinted in
// 16-bit lanes, an opaque group stored whole, a clear one skipped, and the
// rest blended lane by lane; the last few pixels as TexelSpan draws them.
template <bool kTint, bool kBlend>
__attribute__((target("avx2"))) void TexelSpanAvx2(std::uint8_t* d, const std::uint8_t* src, const int* columns, int n,
                                                   const unsigned mod[4]) {
    const __m256i alphaBits = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
    const __m256i zero = _mm256_setzero_si256();
    const __m256i tint = _mm256_set1_epi64x(
        static_cast<long long>((static_cast<std::uint64_t>(mod[3]) << 48) | (static_cast<std::uint64_t>(mod[2]) << 32) |
                               (static_cast<std::uint64_t>(mod[1]) << 16) | static_cast<std::uint64_t>(mod[0])));
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i at = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(columns + i));
        __m256i t = _mm256_i32gather_epi32(reinterpret_cast<const int*>(src), at, 1);
        auto* out = reinterpret_cast<__m256i*>(d + static_cast<std::ptrdiff_t>(i) * 4);
        __m256i lo = zero, hi = zero;
        if constexpr (kTint) {
            lo = Div255(_mm256_mullo_epi16(_mm256_unpacklo_epi8(t, zero), tint));
            hi = Div255(_mm256_mullo_epi16(_mm256_unpackhi_epi8(t, zero), tint));
            t = _mm256_packus_epi16(lo, hi);
        }
        if constexpr (!kBlend) {
            _mm256_storeu_si256(out, t);
        } else {
            const __m256i a = _mm256_and_si256(t, alphaBits);
            if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(a, alphaBits))) == 0xFF) {
                _mm256_storeu_si256(out, t);
                continue;
            }
            if (_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(a, zero))) == 0xFF) continue;
            if constexpr (!kTint) {
                lo = _mm256_unpacklo_epi8(t, zero);
                hi = _mm256_unpackhi_epi8(t, zero);
            }
            const __m256i picture = _mm256_loadu_si256(out);
            const __m256i blo = Blend16(lo, _mm256_unpacklo_epi8(picture, zero));
            const __m256i bhi = Blend16(hi, _mm256_unpackhi_epi8(picture, zero));
            _mm256_storeu_si256(out, _mm256_packus_epi16(blo, bhi));
        }
    }
    // The callers' SSE code would otherwise wait on the upper halves.
    _mm256_zeroupper();
    TexelSpan<kTint, kBlend>(d + static_cast<std::ptrdiff_t>(i) * 4, src, columns + i, n - i, mod);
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

bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// Quads of at least this many pixels in all are shared out among the
// threads; below it waking them costs more than it saves.
constexpr long long kSharedPixels = 1 << 16;
constexpr int kBandRows = 16;
// Learnt texel rectangles kept at most (sprites scrolled through their
// texture make new ones every frame).
constexpr std::size_t kOpaqueCacheSize = 4096;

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

    // Its pixels [xa, xb) of picture row y, whose first pixel is at `row`.
    void DrawSpan(const int* columnPool, std::uint8_t* row, int y, int xa, int xb) const {
        std::uint8_t* d = row + static_cast<std::ptrdiff_t>(xa) * 4;
        const int n = xb - xa;
        if (!texels) {
#ifdef ENGINE_UPRIGHT_AVX2
            if (avx2) return FillSpanAvx2(d, n, mod, keep);
#endif
            for (int i = 0; i < n; ++i, d += 4) {
                for (int k = 0; k < 4; ++k) d[k] = static_cast<std::uint8_t>(mod[k] + d[k] * keep / 255u);
            }
            return;
        }
        const std::uint8_t* src = texels + static_cast<std::ptrdiff_t>(RowOf(y)) * texelPitch;
        const int* cols = columnPool + columns + (xa - x0);
#ifdef ENGINE_UPRIGHT_AVX2
        if (avx2) {
            if (tint) {
                blend ? TexelSpanAvx2<true, true>(d, src, cols, n, mod)
                      : TexelSpanAvx2<true, false>(d, src, cols, n, mod);
            } else {
                blend ? TexelSpanAvx2<false, true>(d, src, cols, n, mod)
                      : TexelSpanAvx2<false, false>(d, src, cols, n, mod);
            }
            return;
        }
#endif
        if (tint) {
            blend ? TexelSpan<true, true>(d, src, cols, n, mod) : TexelSpan<true, false>(d, src, cols, n, mod);
        } else {
            blend ? TexelSpan<false, true>(d, src, cols, n, mod) : TexelSpan<false, false>(d, src, cols, n, mod);
        }
    }
};

struct UprightQuadDraw::Scratch {
    struct Run {
        int job, x0, x1;
    };
    // The band's quads in their order, where they lie.
    struct Span {
        int x0, x1, y0, y1;
        int job;
        bool solid;
    };
    std::vector<Span> spans;
    std::vector<std::uint64_t> covered;
    std::vector<Run> runs;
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

// The 64 bits from bit a on (the array has a word to spare past its end).
std::uint64_t BitsAt(const std::uint64_t* bits, int a) {
    const int word = a >> 6, shift = a & 63;
    return shift == 0 ? bits[word] : (bits[word] >> shift) | (bits[word + 1] << (64 - shift));
}

void OrBitsAt(std::uint64_t* bits, int a, std::uint64_t mask) {
    const int word = a >> 6, shift = a & 63;
    bits[word] |= mask << shift;
    if (shift != 0) bits[word + 1] |= mask >> (64 - shift);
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

std::size_t UprightQuadDraw::OpaqueHash::operator()(const OpaqueKey& k) const {
    std::uint64_t h = k.version * 0x9E3779B97F4A7C15ull;
    for (int v : {k.c0, k.c1, k.r0, k.r1}) h = (h ^ static_cast<std::uint32_t>(v)) * 0x100000001B3ull;
    return static_cast<std::size_t>(h ^ (h >> 29));
}

UprightQuadDraw::UprightQuadDraw(int threads) {
    threads_ = std::max(1, threads);
    scratch_.resize(static_cast<std::size_t>(threads_));
}

UprightQuadDraw::~UprightQuadDraw() = default;

std::size_t UprightQuadDraw::queued() const { return jobs_.size(); }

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

bool UprightQuadDraw::Opaque(const Job& job, const QuadTexels& texels, int c0, int c1) {
    int r0 = job.RowOf(job.y0), r1 = job.RowOf(job.y1 - 1);
    if (r0 > r1) std::swap(r0, r1);
    const long long texelCount = (static_cast<long long>(c1 - c0) / 4 + 1) * (r1 - r0 + 1);
    const OpaqueKey key{texels.version, c0, c1, r0, r1};
    if (texels.version != 0) {
        if (auto it = opaque_.find(key); it != opaque_.end()) return it->second;
    } else if (texelCount > 4ll * (job.x1 - job.x0) * (job.y1 - job.y0)) {
        return false;  // far more texels than pixels: not worth reading them all each time
    }
    bool opaque = true;
    for (int r = r0; r <= r1 && opaque; ++r) {
        const std::uint8_t* row = texels.pixels + static_cast<std::ptrdiff_t>(r) * texels.pitch;
        for (int c = c0; c <= c1; c += 4) {
            if (row[c + 3] != 255) {
                opaque = false;
                break;
            }
        }
    }
    if (texels.version != 0) {
        if (opaque_.size() >= kOpaqueCacheSize) opaque_.clear();
        opaque_.emplace(key, opaque);
    }
    return opaque;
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
    SDL_Rect area{0, 0, target->w, target->h};
    SDL_IntersectRect(&area, &clip, &area);
    int x0, x1, y0, y1;
    Cover(xa, xb, area.x, area.x + area.w, x0, x1);
    Cover(ya, yb, area.y, area.y + area.h, y0, y1);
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
    int c0 = texels->width * 4, c1 = 0;
    for (int x = x0; x < x1; ++x) {
        const int column = Texel(ua + (static_cast<float>(x) + 0.5f - xa) * du, texels->width) * 4;
        columns_.push_back(column);
        c0 = std::min(c0, column);
        c1 = std::max(c1, column);
    }
    // A copy replaces what it covers whatever its alpha; a blend only where every texel it takes is opaque.
    job.solid = !job.blend || (skipHidden_ && job.mod[3] == 255 && Opaque(job, *texels, c0, c1));
    jobs_.push_back(job);
    return true;
}

void UprightQuadDraw::DrawBand(void* self, int band, int slot) {
    auto& me = *static_cast<UprightQuadDraw*>(self);
    Scratch& s = me.scratch_[static_cast<std::size_t>(slot)];
    const int y0 = me.top_ + band * me.bandRows_, y1 = y0 + me.bandRows_;
    s.spans.clear();
    int left = me.target_->w, right = 0;
    bool anySolid = false;
    for (std::size_t i = 0; i < me.jobs_.size(); ++i) {
        const Job& j = me.jobs_[i];
        if (j.y1 <= y0 || j.y0 >= y1) continue;
        s.spans.push_back({j.x0, j.x1, j.y0, j.y1, static_cast<int>(i), j.solid});
        left = std::min(left, j.x0);
        right = std::max(right, j.x1);
        anySolid = anySolid || j.solid;
    }
    if (s.spans.empty()) return;
    auto* pixels = static_cast<std::uint8_t*>(me.target_->pixels);
    const int pitch = me.target_->pitch;
    const int* columns = me.columns_.data();
    // With one quad, or none that hides another, each row is every quad's in turn.
    if (!me.skipHidden_ || !anySolid || s.spans.size() == 1) {
        for (int y = y0; y < y1; ++y) {
            std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
            for (const Scratch::Span& span : s.spans) {
                if (y >= span.y0 && y < span.y1)
                    me.jobs_[static_cast<std::size_t>(span.job)].DrawSpan(columns, row, y, span.x0, span.x1);
            }
        }
        return;
    }
    // Row by row, from the last quad back: what a solid quad covers is
    // hidden from the quads before it, and once the row is covered whole
    // the quads before are not looked at. Then the visible runs in order.
    const int width = right - left;
    const int words = (width + 63) / 64 + 1;
    s.covered.resize(static_cast<std::size_t>(words));
    std::uint64_t* covered = s.covered.data();
    for (int y = y0; y < y1; ++y) {
        std::fill(covered, covered + words, 0);
        s.runs.clear();
        int open = width;  // pixels of [left, right) not yet covered
        for (std::size_t k = s.spans.size(); k-- > 0 && open > 0;) {
            const Scratch::Span& span = s.spans[k];
            if (y < span.y0 || y >= span.y1) continue;
            const int a = span.x0 - left, b = span.x1 - left;
            if (b - a <= 64) {
                // Most quads are narrower than a word of the row's bits.
                const std::uint64_t mine = b - a == 64 ? ~0ull : (1ull << (b - a)) - 1;
                std::uint64_t open64 = ~BitsAt(covered, a) & mine;
                while (open64) {
                    const int from = __builtin_ctzll(open64);
                    const std::uint64_t rest = open64 >> from;
                    const int length = ~rest ? __builtin_ctzll(~rest) : 64 - from;
                    s.runs.push_back({span.job, left + a + from, left + a + from + length});
                    if (span.solid) open -= length;
                    open64 &= length + from >= 64 ? 0 : ~0ull << (from + length);
                }
                if (span.solid) OrBitsAt(covered, a, mine);
                continue;
            }
            for (int x = NextBit(covered, a, b, false); x < b;) {
                const int end = NextBit(covered, x, b, true);
                s.runs.push_back({span.job, x + left, end + left});
                if (span.solid) open -= end - x;
                x = NextBit(covered, end, b, false);
            }
            if (span.solid) SetBits(covered, a, b);
        }
        std::uint8_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
        for (std::size_t r = s.runs.size(); r-- > 0;) {
            const Scratch::Run& run = s.runs[r];
            me.jobs_[static_cast<std::size_t>(run.job)].DrawSpan(columns, row, y, run.x0, run.x1);
        }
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
        scratch.covered.reserve(static_cast<std::size_t>(target->w / 64 + 2));
    }
    target_ = target;
    top_ = top;
    bandRows_ = kBandRows;
    const int bands = (bottom - top + kBandRows - 1) / kBandRows;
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
