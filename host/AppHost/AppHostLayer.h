#pragma once
#include <cstdint>

namespace Modules::Trellis {

// A higher layer is configured, run, launched and resumed earlier, and
// paused and quit later.
enum class AppHostLayer : std::int32_t {
    Application = 0,
    Default = 0,
    PreApplication = 10,
    PostInternal = 90,
    Internal = 100
};

}  // namespace Modules::Trellis
