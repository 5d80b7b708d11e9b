/*
 * Drives one skeleton on a scene object. Initialize loads the data and builds the skeleton and its
 * animation state; each Update then advances the state, poses the bones, recomputes their
 * transforms and moves the follower objects, in that order. Handlers run inside that advance and
 * may replace or drop the state and skeleton. Renderers ask SlotShown and SlotSprite what to draw,
 * the latter from a sprite collection this component retains.
 */
#include "platform/anim/SkeletonAnimation.h"

#include <set>
#include <string>
#include <utility>

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/StaticState.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/sprites/SpriteCollectionData.h"

namespace engine {

namespace {

// Collection and sprite names already reported missing: a frame draws every
// skeleton again, the log should say it once.
std::set<std::pair<std::string, std::string>, std::less<>> g_reportedMissing;
// Once cleared, a sprite that is still missing gets logged again.
StaticReset reset_{"engine::SkeletonAnimation", [] { g_reportedMissing.clear(); }};

}  // namespace

void SkeletonAnimation::Awake() {
    if (!skeletonName.empty()) Initialize();
}

// Covers a component that was initialised while inactive, for which RetainCollection skipped this
// call.
void SkeletonAnimation::OnEnable() {
    if (collection_) collection_->InitPlatformData();
}

void SkeletonAnimation::OnDestroy() {
    if (collection_) collection_->RemoveRetainCount(this);
    collection_.reset();
}

// Holds the named collection as a sprite does: counted once, released when
// the name changes or the component goes.
void SkeletonAnimation::RetainCollection() {
    // Needs skeleton_ to be up to date, since a missing skeleton or one without slots wants no
    // collection. If the wanted collection is the one already held, the count stays as it is.
    std::shared_ptr<SpriteCollectionData> next;
    const bool drawsSlots = skeleton_ && !skeleton_->data().slots().empty();
    if (drawsSlots && !spriteCollection.empty()) next = SpriteCollectionData::Load(spriteCollection);
    if (next == collection_) return;
    if (collection_) collection_->RemoveRetainCount(this);
    collection_ = std::move(next);
    if (!collection_) return;
    collection_->AddRetainCount(this);
    if (isActiveAndEnabled()) collection_->InitPlatformData();
}

bool SkeletonAnimation::Initialize(bool overwrite) {
    if (valid() && !overwrite) return true;
    // Lookups remember the addresses of attachment names in the old data. New data could place
    // another name at the same address, so they must go first.
    slotLookups_.clear();
    auto data = SkeletonData::Load(skeletonName);
    if (!data) {
        skeleton_.reset();
        state_.reset();
        parts_.clear();
        // With skeleton_ gone this releases the collection held until now.
        RetainCollection();
        return false;
    }
    skeleton_ = std::make_unique<Skeleton>(data);
    RetainCollection();
    state_ = std::make_shared<AnimationState>(data);
    parts_.clear();
    for (const auto& part : data->parts()) parts_.push_back({part.name, true});
    if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
    // Follower objects survive a re-initialisation; only their bone index is looked up again. One
    // whose bone is absent gets -1 and stays where it is.
    for (auto& f : followers_) {
        const BoneData* bd = data->FindBone(f.bone);
        f.index = bd ? bd->index : -1;
    }
    if (!initialAnimation.empty()) state_->SetAnimation(0, initialAnimation, loop);
    // Poses the skeleton at once, so bone positions are usable as soon as Initialize returns. The
    // state was created in this call, so no outside handler is on it yet.
    Update(0.0f);
    return true;
}

std::shared_ptr<const SkeletonData> SkeletonAnimation::skeletonData() const {
    return skeleton_ ? skeleton_->sharedData() : nullptr;
}

std::string SkeletonAnimation::AnimationName(int trackIndex) const {
    if (!state_) return {};
    auto entry = state_->GetCurrent(trackIndex);
    return entry ? entry->animation()->name() : std::string();
}

void SkeletonAnimation::Update() { Update((unscaledTime ? Time::unscaledDeltaTime() : Time::deltaTime()) * timeScale); }

void SkeletonAnimation::Update(float delta) {
    if (!state_) return;
    // A handler may re-initialise us meanwhile: keep the running state alive.
    std::shared_ptr<AnimationState> running = state_;
    running->Update(delta);
    // A handler that re-initialised with a bad skeleton leaves both null. After a successful one,
    // the new state is applied to the new skeleton, not the one that was running.
    if (!skeleton_ || !state_) return;
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
    SyncFollowers();
}

void SkeletonAnimation::SetPartRenderersEnabled(bool enabled) {
    for (auto& p : parts_) p.enabled = enabled;
}

// One switched-off part is enough to hide a slot, even if another enabled part lists it too. A
// slot that no part lists is shown.
bool SkeletonAnimation::SlotShown(int slot) const {
    if (!skeleton_) return false;
    const auto& parts = skeleton_->data().parts();
    for (std::size_t i = 0; i < parts.size() && i < parts_.size(); ++i) {
        if (parts_[i].enabled) continue;
        for (int s : parts[i].slots) {
            if (s == slot) return false;
        }
    }
    return true;
}

const SpriteDefinition* SkeletonAnimation::SlotSprite(int slot) const {
    if (!skeleton_ || !collection_ || slot < 0 || slot >= static_cast<int>(skeleton_->data().slots().size()))
        return nullptr;
    const std::string& attachment = skeleton_->AttachmentOf(slot);
    if (attachment.empty()) return nullptr;
    slotLookups_.resize(skeleton_->data().slots().size());
    SlotLookup& lookup = slotLookups_[static_cast<std::size_t>(slot)];
    // Compares addresses, not text: AttachmentOf returns a reference to a string that stays put in
    // the data, so a skin change gives another address and a fresh lookup. Misses are cached as
    // well.
    if (lookup.attachment != &attachment) {
        lookup.attachment = &attachment;
        lookup.spriteId = collection_->GetSpriteIdByName(attachment);
        // emplace reports true only the first time this pair is inserted, which limits the log to
        // one line.
        if (lookup.spriteId < 0 && g_reportedMissing.emplace(collection_->name(), attachment).second) {
            Debug::LogError("Sprite '" + attachment + "' is not in collection '" + collection_->name() + "' (slot '" +
                                skeleton_->data().slots()[static_cast<std::size_t>(slot)].name + "' of skeleton '" +
                                skeleton_->data().name() + "')",
                            this);
        }
    }
    return collection_->GetSprite(lookup.spriteId);
}

Transform* SkeletonAnimation::BoneTransform(std::string_view boneName) {
    // A follower whose object is gone is passed over, and a new object is made below.
    for (auto& f : followers_) {
        if (f.bone == boneName && f.object) return f.object->transform();
    }
    if (!skeleton_) return nullptr;
    const Bone* bone = skeleton_->FindBone(boneName);
    if (!bone) {
        Debug::LogWarning("Skeleton '" + skeleton_->data().name() + "' has no bone named '" + std::string(boneName) +
                          "'");
        return nullptr;
    }
    GameObject* go = GameObject::Create(std::string(boneName));
    go->transform()->SetParent(transform(), false);
    Follower f{std::string(boneName), bone->data().index, go};
    // Placed before it is handed out, so the caller need not wait for the next Update.
    Place(f);
    followers_.push_back(std::move(f));
    return go->transform();
}

void SkeletonAnimation::SyncFollowers() {
    for (const auto& f : followers_) Place(f);
}

// Bone positions are already in this object's local space, so they go straight into the child's
// local transform. Its z and scale are left alone.
void SkeletonAnimation::Place(const Follower& f) {
    GameObject* go = f.object.get();
    if (!go || f.index < 0 || !skeleton_) return;
    const Bone& bone = skeleton_->bones()[static_cast<std::size_t>(f.index)];
    Transform* t = go->transform();
    Vector2 p = bone.worldPosition();
    t->SetLocalPosition({p.x, p.y, t->localPosition().z});
    t->SetLocalRotation(Quaternion::Euler({0.0f, 0.0f, bone.worldRotation()}));
}

Bounds SkeletonAnimation::GetBounds() const {
    Vector3 origin = transform()->position();
    if (!skeleton_ || skeleton_->bones().empty()) return Bounds(origin, {});
    bool first = true;
    Bounds b;
    for (const auto& bone : skeleton_->bones()) {
        Vector2 p = bone.worldPosition();
        Vector3 w = transform()->TransformPoint({p.x, p.y, 0.0f});
        // The first bone starts the box, so it spans only bone origins: bones at x 3 and 5 give 3
        // to 5.
        if (first) {
            b = Bounds(w, {});
            first = false;
        } else {
            b.Encapsulate(w);
        }
    }
    return b;
}

}  // namespace engine
