/*
 * Counts users in a set, so joining twice counts once and a single leave undoes it. A failed load
 * is not tried again until all users have left and a new first one joins.
 */
#include "guikit/tm/tmTextureCollectionPlatform.h"

#include "guikit/tm/tmManager.h"

tmTextureCollectionPlatform::tmTextureCollectionPlatform(std::string guid, std::string name, std::string textureName,
                                                         engine::Rect uvRect)
    : guid_(std::move(guid)), name_(std::move(name)), textureName_(std::move(textureName)), uvRect_(uvRect) {}

tmTextureCollectionPlatform& tmTextureCollectionPlatform::operator+=(tmTextureRenderBase* user) {
    if (!user) return *this;
    // Texture2D::Load keeps the name inside textures/ and logs a refused one.
    if (users_.empty() && !texture_ && !textureName_.empty()) texture_ = engine::Texture2D::Load(textureName_);
    users_.insert(user);
    return *this;
}

tmTextureCollectionPlatform& tmTextureCollectionPlatform::operator-=(tmTextureRenderBase* user) {
    if (users_.erase(user) && users_.empty()) {
        texture_.reset();
        // Cached materials still refer to the released texture; without this the next users would
        // find them by key and miss the newly loaded one.
        tmManager::Instance().ForgetMaterialsOf(*this);
    }
    return *this;
}

void tmTextureCollectionPlatform::Add(tmTextureCollectionPlatform* collection, tmTextureRenderBase* user) {
    if (collection) *collection += user;
}

void tmTextureCollectionPlatform::Remove(tmTextureCollectionPlatform* collection, tmTextureRenderBase* user) {
    if (collection) *collection -= user;
}
