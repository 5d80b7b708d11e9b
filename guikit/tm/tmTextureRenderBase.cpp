/*
 * Looks the collections up by id on each call and turns any number of change marks in a frame into
 * one Rebuild.
 */
#include "guikit/tm/tmTextureRenderBase.h"

#include "guikit/tm/tmManager.h"

tmTextureCollectionPlatform* tmTextureRenderBase::MainCollection() const {
    return tmManager::Instance().GetCollection(mainCollectionId);
}

tmTextureCollectionPlatform* tmTextureRenderBase::LightmapCollection() const {
    return tmManager::Instance().GetCollection(lightmapCollectionId);
}

void tmTextureRenderBase::LateUpdate() {
    // Rebuild itself must zero the flag, or it would run again every frame.
    if (modifiedFlag != 0) Rebuild();
}

void tmTextureRenderBase::JoinCollections() {
    tmTextureCollectionPlatform::Add(MainCollection(), this);
    tmTextureCollectionPlatform::Add(LightmapCollection(), this);
}

void tmTextureRenderBase::LeaveCollections() {
    // The ids must still be those used when joining; otherwise the old collection keeps this user.
    tmTextureCollectionPlatform::Remove(MainCollection(), this);
    tmTextureCollectionPlatform::Remove(LightmapCollection(), this);
}
