#pragma once
#include <string_view>

#include "platform/core/Object.h"
#include "platform/math/Vector3.h"

class ParticleSystemHandler;

namespace engine {
class Transform;
}

// Pooled effects of the menu's screens and popups. Every call is skipped
// without a pool or for a name the pool does not know.
namespace ScreenEffects {

// A copy under `parent` at local zero, scale one, not started.
ParticleSystemHandler* CreateLocal(std::string_view name, bool isLooped, engine::Transform* parent);
// A copy at the world position of `parent`, parented to it in world mode.
ParticleSystemHandler* CreateAtWorld(std::string_view name, bool isLooped, engine::Transform* parent);
// A one-shot copy under `parent` (local mode) that returns to its pool.
void PlayOnceLocal(std::string_view name, engine::Transform* parent);
// A one-shot copy at the world position of `parent`, parented to it.
void PlayOnceAtWorld(std::string_view name, engine::Transform* parent);
// Clears the particles and deactivates the effect's object.
void ClearAndHide(engine::Ref<ParticleSystemHandler>& handler);

}  // namespace ScreenEffects
