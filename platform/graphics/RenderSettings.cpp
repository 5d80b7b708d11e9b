/*
 * Holds one process-wide ambient light colour, which starts at the default and returns to it when
 * the registered reset runs.
 */
#include "platform/graphics/RenderSettings.h"

#include "platform/core/StaticState.h"

namespace engine {
namespace {

Color g_ambient = RenderSettings::kDefaultAmbientLight;
StaticReset reset_{"engine::RenderSettings", [] { g_ambient = RenderSettings::kDefaultAmbientLight; }};

}  // namespace

Color RenderSettings::ambientLight() { return g_ambient; }
void RenderSettings::SetAmbientLight(Color color) { g_ambient = color; }

}  // namespace engine
