#include "platform/sprites/SpriteKit.h"

#include "platform/core/StaticState.h"

namespace engine {
namespace {

// The stand-in device is a high-resolution phone.
bool g_retina = true;
StaticReset reset_{"engine::SpriteKit", [] { g_retina = true; }};

}  // namespace

bool SpriteKit::IsRetina() { return g_retina; }
void SpriteKit::SetRetina(bool retina) { g_retina = retina; }

}  // namespace engine
