#pragma once
#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// A 128-bit identifier. Text form "D": 32 lower-case hexadecimal digits in
// groups 8-4-4-4-12.
class Guid {
public:
    static const Guid Empty;

    constexpr Guid() = default;
    // The sixteen bytes in text order (the first byte gives the first two digits).
    explicit constexpr Guid(const std::array<std::uint8_t, 16>& bytes) : bytes_(bytes) {}

    // A random version-4 identifier. Thread-safe.
    static Guid NewGuid();
    // Replaces the random source (for repeatable runs); empty restores the
    // default, which is seeded from the system's entropy.
    using Source = std::function<std::uint64_t()>;
    static void SetRandomSource(Source source);

    // Accepts "N" (32 digits), "D" (hyphenated), "B" ({D}) and "P" ((D)),
    // either case, surrounding white space allowed.
    static std::optional<Guid> TryParse(std::string_view text);
    static Guid Parse(std::string_view text);  // FormatException

    // "D" when the format is empty; also "N", "B" and "P".
    std::string ToString(std::string_view format = {}) const;

    const std::array<std::uint8_t, 16>& bytes() const { return bytes_; }
    constexpr bool operator==(const Guid&) const = default;
    constexpr auto operator<=>(const Guid&) const = default;

private:
    std::array<std::uint8_t, 16> bytes_{};
};

inline constexpr Guid Guid::Empty{};

}  // namespace engine

template <>
struct std::hash<engine::Guid> {
    std::size_t operator()(const engine::Guid& g) const noexcept {
        std::uint64_t h = 1469598103934665603ull;
        for (auto b : g.bytes()) h = (h ^ b) * 1099511628211ull;
        return static_cast<std::size_t>(h);
    }
};
