#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/anim/AnimationState.h"
#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/math/Bounds.h"

namespace engine {

class GameObject;
class SpriteCollectionData;
struct SpriteDefinition;
class Transform;

// The on/off switch of one separately drawn part of a skeleton.
struct SkeletonPartRenderer {
    std::string name;
    bool enabled = true;
};

// A skeleton on a scene object, animated by its AnimationState on scaled
// frame time. The skeleton's space is the object's local space.
class SkeletonAnimation : public Component {
public:
    // Filled from templates.
    std::string skeletonName;                     // file under skeletons/, without ".json"
    std::string initialSkinName;                  // empty: the "default" skin when there is one
    std::string initialAnimation;                 // played on track 0 when initialised
    std::string spriteCollection = "characters";  // the collection the attachments are drawn from
    bool loop = false;                            // whether initialAnimation loops
    float timeScale = 1.0f;                       // multiplies the frame time
    bool unscaledTime = false;                    // plays on real frame time, also while the game is paused

    template <class V>
    void Fields(V& v) {
        v("skeleton", skeletonName);
        v("initialSkin", initialSkinName);
        v("initialAnimation", initialAnimation);
        v("spriteCollection", spriteCollection);
        v("loop", loop);
        v("timeScale", timeScale);
        v("unscaledTime", unscaledTime);
    }

    // Loads `skeletonName`, builds the skeleton and its animation state,
    // applies the initial skin and starts the initial animation. Already
    // initialised, it does nothing unless `overwrite`. Returns valid().
    // A missing or bad skeleton logs an error and leaves it invalid.
    bool Initialize(bool overwrite = false);
    bool valid() const { return skeleton_ != nullptr; }

    // Null until initialised.
    Skeleton* skeleton() const { return skeleton_.get(); }
    // The collection named by `spriteCollection`, retained while this
    // component uses it (from initialisation to destruction); null until
    // initialised, without a name, for a skeleton without slots, or when it
    // cannot be read.
    const std::shared_ptr<SpriteCollectionData>& collection() const { return collection_; }
    AnimationState* state() const { return state_.get(); }
    std::shared_ptr<const SkeletonData> skeletonData() const;

    // The name of the animation playing on a track, or empty.
    std::string AnimationName(int trackIndex = 0) const;

    // Runs the animation by `delta` seconds at once and poses the skeleton;
    // Update(0) applies animation changes made since the last update.
    void Update(float delta);

    // What a renderer draws: the whole skeleton, and its separate parts.
    bool rendererEnabled() const { return rendererEnabled_; }
    void SetRendererEnabled(bool enabled) { rendererEnabled_ = enabled; }
    std::vector<SkeletonPartRenderer>& partRenderers() { return parts_; }
    const std::vector<SkeletonPartRenderer>& partRenderers() const { return parts_; }
    void SetPartRenderersEnabled(bool enabled);
    // False when a switched-off part renderer holds the slot.
    bool SlotShown(int slot) const;
    // The sprite of the slot's current attachment in collection(); null for
    // an empty slot, without a collection, or when the collection has no
    // sprite of that name (logged once for each collection and name).
    const SpriteDefinition* SlotSprite(int slot) const;

    // A child object that follows the named bone (made on first request),
    // usable as a parent for other objects; null for an unknown bone.
    Transform* BoneTransform(std::string_view boneName);

    // World-space box around the bones; at the object's position when the
    // skeleton has none or is not initialised.
    Bounds GetBounds() const;

    void Awake() override;
    void OnEnable() override;
    void OnDestroy() override;
    void Update() override;

private:
    void RetainCollection();
    struct Follower {
        std::string bone;
        int index = -1;
        Ref<GameObject> object;
    };
    void SyncFollowers();
    void Place(const Follower& f);

    std::unique_ptr<Skeleton> skeleton_;
    std::shared_ptr<AnimationState> state_;
    std::shared_ptr<SpriteCollectionData> collection_;
    std::vector<SkeletonPartRenderer> parts_;
    std::vector<Follower> followers_;
    // Per slot: the attachment name last looked up and its sprite id.
    struct SlotLookup {
        const std::string* attachment = nullptr;
        int spriteId = -1;
    };
    mutable std::vector<SlotLookup> slotLookups_;
    bool rendererEnabled_ = true;
};

}  // namespace engine
