#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/math/Vector3.h"

// An integer grid position. Sums and distances wrap around in 32 bits
// instead of overflowing.
struct Vector2i {
    std::int32_t x = 0;
    std::int32_t y = 0;

    static const Vector2i zero;
    static const Vector2i one;
    static const Vector2i left;
    static const Vector2i right;
    static const Vector2i up;
    static const Vector2i down;

    constexpr Vector2i() = default;
    constexpr Vector2i(std::int32_t x_, std::int32_t y_) : x(x_), y(y_) {}
    // Reads the ToString() form: exactly two numbers between spaces; any
    // other form gives (0, 0), a number that does not parse gives 0.
    explicit Vector2i(std::string_view text);

    engine::Vector3 ConvertToV3() const { return {static_cast<float>(x), static_cast<float>(y), 0.0f}; }

    // Grid (Manhattan) distance.
    static std::int32_t Distance(Vector2i first, Vector2i second);

    bool Equals(const Vector2i& other) const { return x == other.x && y == other.y; }
    std::int32_t GetHashCode() const { return x ^ y; }
    // x, two spaces, y.
    std::string ToString() const;

    friend constexpr bool operator==(Vector2i a, Vector2i b) { return a.x == b.x && a.y == b.y; }
    friend Vector2i operator+(Vector2i a, Vector2i b);
};

inline constexpr Vector2i Vector2i::zero{0, 0};
inline constexpr Vector2i Vector2i::one{1, 1};
inline constexpr Vector2i Vector2i::left{-1, 0};
inline constexpr Vector2i Vector2i::right{1, 0};
inline constexpr Vector2i Vector2i::up{0, 1};
inline constexpr Vector2i Vector2i::down{0, -1};

template <>
struct std::hash<Vector2i> {
    std::size_t operator()(const Vector2i& v) const noexcept { return std::hash<std::int32_t>{}(v.GetHashCode()); }
};
