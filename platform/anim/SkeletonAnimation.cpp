#include "platform/anim/SkeletonAnimation.h"

#include "platform/core/Debug.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/math/Quaternion.h"
#include "platform/sprites/SpriteCollectionData.h"

namespace engine {

void SkeletonAnimation::Awake() {
    if (!skeletonName.empty()) Initialize();
}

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
    std::shared_ptr<SpriteCollectionData> next;
    if (!spriteCollection.empty()) next = SpriteCollectionData::Load(spriteCollection);
    if (next == collection_) return;
    if (collection_) collection_->RemoveRetainCount(this);
    collection_ = std::move(next);
    if (!collection_) return;
    collection_->AddRetainCount(this);
    if (isActiveAndEnabled()) collection_->InitPlatformData();
}

bool SkeletonAnimation::Initialize(bool overwrite) {
    if (valid() && !overwrite) return true;
    RetainCollection();
    auto data = SkeletonData::Load(skeletonName);
    if (!data) {
        skeleton_.reset();
        state_.reset();
        parts_.clear();
        return false;
    }
    skeleton_ = std::make_unique<Skeleton>(data);
    state_ = std::make_shared<AnimationState>(data);
    parts_.clear();
    for (const auto& part : data->parts()) parts_.push_back({part.name, true});
    if (!initialSkinName.empty()) skeleton_->SetSkin(initialSkinName);
    for (auto& f : followers_) {
        const BoneData* bd = data->FindBone(f.bone);
        f.index = bd ? bd->index : -1;
    }
    if (!initialAnimation.empty()) state_->SetAnimation(0, initialAnimation, loop);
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

void SkeletonAnimation::Update() { Update(Time::deltaTime() * timeScale); }

void SkeletonAnimation::Update(float delta) {
    if (!state_) return;
    // A handler may re-initialise us meanwhile: keep the running state alive.
    std::shared_ptr<AnimationState> running = state_;
    running->Update(delta);
    if (!skeleton_ || !state_) return;
    state_->Apply(*skeleton_);
    skeleton_->UpdateWorldTransform();
    SyncFollowers();
}

void SkeletonAnimation::SetPartRenderersEnabled(bool enabled) {
    for (auto& p : parts_) p.enabled = enabled;
}

Transform* SkeletonAnimation::BoneTransform(std::string_view boneName) {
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
    Place(f);
    followers_.push_back(std::move(f));
    return go->transform();
}

void SkeletonAnimation::SyncFollowers() {
    for (const auto& f : followers_) Place(f);
}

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
