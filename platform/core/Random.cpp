/*
 * Supplies random numbers from one process-wide state, either from the built-in generator or from
 * an injected source. All the other draws are derived from NextUInt, so the same seed and the same
 * sequence of calls repeat the same results. The state has no lock.
 */
#include "platform/core/Random.h"

#include <cmath>

#include "platform/core/StaticState.h"

namespace engine {
namespace {

// xorshift128: small, fast and good enough for game rolls.
struct Xorshift128 {
    std::uint32_t x, y, z, w;
    void Seed(std::uint32_t seed) {
        // Each word is derived from the one before. Seed 0 gives x = 0 and y = 1, so the state
        // does not start as all zeros, from which Next could produce nothing but zeros.
        x = seed;
        y = x * 1812433253u + 1u;
        z = y * 1812433253u + 1u;
        w = z * 1812433253u + 1u;
        if ((x | y | z | w) == 0) w = 1;
    }
    std::uint32_t Next() {
        std::uint32_t t = x ^ (x << 11);
        x = y;
        y = z;
        z = w;
        w = w ^ (w >> 19) ^ t ^ (t >> 8);
        return w;
    }
};

constexpr std::uint32_t kDefaultSeed = 0x1234567u;

struct State {
    Xorshift128 gen;
    Random::Source source;
    State() { gen.Seed(kDefaultSeed); }
};

State& state() {
    static State s;
    return s;
}

StaticReset reset_{"engine::Random", [] {
                       state().source = nullptr;
                       state().gen.Seed(kDefaultSeed);
                   }};

}  // namespace

void Random::InitState(std::uint32_t seed) { state().gen.Seed(seed); }

// The built-in generator stands still while a source is installed and continues from the same
// point afterwards.
void Random::SetSource(Source source) { state().source = std::move(source); }

std::uint32_t Random::NextUInt() {
    auto& s = state();
    return s.source ? s.source() : s.gen.Next();
}

int Random::Range(int minInclusive, int maxExclusive) {
    // Returns without a draw, so an empty range does not advance the sequence.
    if (maxExclusive <= minInclusive) return minInclusive;
    // Widened to 64 bits because the full int range spans 4294967295, too much for an int. For
    // Range(-2, 3) the span is 5, and a draw of 13 gives -2 + 3 = 1.
    auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(NextUInt() % span));
}

float Random::value() {
    // Divide by 2^32 - 1 so that both 0 and 1 can come out.
    return static_cast<float>(static_cast<double>(NextUInt()) / 4294967295.0);
}

float Random::Range(float minInclusive, float maxInclusive) {
    float t = value();
    // Reversed bounds work too: from 5 to 1 with t = 0.25 gives 4.
    float v = minInclusive + (maxInclusive - minInclusive) * t;
    // Guard the rounding of the product so the result stays inside the range.
    float lo = minInclusive < maxInclusive ? minInclusive : maxInclusive;
    float hi = minInclusive < maxInclusive ? maxInclusive : minInclusive;
    return v < lo ? lo : (v > hi ? hi : v);
}

Vector2 Random::insideUnitCircle() {
    float angle = value() * 2.0f * Mathf::PI;
    // The square root spreads points evenly over the area: a draw of 0.25 gives radius 0.5, and
    // that inner circle holds a quarter of the area.
    float radius = std::sqrt(value());
    return {std::cos(angle) * radius, std::sin(angle) * radius};
}

}  // namespace engine
