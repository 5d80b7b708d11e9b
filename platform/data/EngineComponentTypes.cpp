// The engine's own component types, as templates name them.
#include "platform/anim/SkeletonAnimation.h"
#include "platform/camera/Camera.h"
#include "platform/camera/Camera2D.h"
#include "platform/data/ComponentRegistry.h"
#include "platform/gui/Button.h"
#include "platform/gui/LayoutElement.h"
#include "platform/gui/RawImage.h"
#include "platform/gui/Text.h"
#include "platform/input/BoxCollider.h"
#include "platform/input/UICamera.h"
#include "platform/input/UIItem.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/TrailRenderer.h"
#include "platform/physics/BoxCollider2D.h"
#include "platform/physics/CapsuleCollider2D.h"
#include "platform/physics/CircleCollider2D.h"
#include "platform/physics/EdgeCollider2D.h"
#include "platform/physics/PolygonCollider2D.h"
#include "platform/sprites/ColorQuad.h"
#include "platform/sprites/SlicedSprite.h"
#include "platform/sprites/Sprite.h"
#include "platform/sprites/TiledSprite.h"
#include "platform/text/TextMesh.h"

namespace engine {

// Class names are looked up inside namespace engine, so they carry no qualifier, and each one
// needs its header among the includes above.
ENGINE_REGISTER_COMPONENT(SkeletonAnimation);
ENGINE_REGISTER_COMPONENT(ParticleSystem);
ENGINE_REGISTER_COMPONENT(TrailRenderer);

ENGINE_REGISTER_COMPONENT(BoxCollider2D);
ENGINE_REGISTER_COMPONENT(CircleCollider2D);
ENGINE_REGISTER_COMPONENT(CapsuleCollider2D);
ENGINE_REGISTER_COMPONENT(PolygonCollider2D);
ENGINE_REGISTER_COMPONENT(EdgeCollider2D);

ENGINE_REGISTER_COMPONENT(Camera);
ENGINE_REGISTER_COMPONENT(Camera2D);
ENGINE_REGISTER_COMPONENT(Sprite);
ENGINE_REGISTER_COMPONENT(SlicedSprite);
ENGINE_REGISTER_COMPONENT(TiledSprite);
ENGINE_REGISTER_COMPONENT(ColorQuad);
ENGINE_REGISTER_COMPONENT(TextMesh);
// A different class from BoxCollider2D above: this one comes from the input headers and the other
// from the physics ones, so the two are registered separately.
ENGINE_REGISTER_COMPONENT(BoxCollider);
ENGINE_REGISTER_COMPONENT(UIItem);
ENGINE_REGISTER_COMPONENT(UICamera);

// The plain UI elements keep their namespace in their names.
[[maybe_unused]] static const ComponentType& uiRawImage = RegisterComponentType<UI::RawImage>("UI.RawImage");
// The reference is there for its initialiser, which makes the registration call during static
// initialisation; nothing here reads it, hence maybe_unused.
[[maybe_unused]] static const ComponentType& uiText = RegisterComponentType<UI::Text>("UI.Text");
// The string is written by hand and has to match the spelling templates use; the compiler checks
// the type but not the text.
[[maybe_unused]] static const ComponentType& uiButton = RegisterComponentType<UI::Button>("UI.Button");
// Registered as UI.LayoutElement although the variable is uiLayout: the variable's name plays no
// part in the call.
[[maybe_unused]] static const ComponentType& uiLayout = RegisterComponentType<UI::LayoutElement>("UI.LayoutElement");

}  // namespace engine
