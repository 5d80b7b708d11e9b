/*
 * Fixes the store target at compile time, so callers can branch on it in constant expressions; the
 * value is GooglePlay.
 */
#pragma once
#include <cstdint>

namespace Modules::Trellis::Utilities {

enum class AndroidTarget : std::int32_t { None = 0, GooglePlay = 1, Amazon = 2, Samsung = 3 };

// The build's store target.
class PlatformInfo {
public:
    static constexpr AndroidTarget androidTarget = AndroidTarget::GooglePlay;
    static constexpr AndroidTarget GetAndroidTarget() { return androidTarget; }
};

}  // namespace Modules::Trellis::Utilities
