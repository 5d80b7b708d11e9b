#pragma once
#include <memory>
#include <set>
#include <string>

#include "platform/graphics/Texture2D.h"
#include "platform/math/Rect.h"

class tmTextureRenderBase;

// One texture of the current platform shared by the renderers that use it:
// loaded (a picture of textures/ by name) when its first user joins and let
// go when the last one leaves.
class tmTextureCollectionPlatform {
public:
    tmTextureCollectionPlatform(std::string guid, std::string name, std::string textureName,
                                engine::Rect uvRect = {0, 0, 1, 1});

    const std::string& guid() const { return guid_; }
    const std::string& name() const { return name_; }
    // The part of the texture the collection's pictures lie in.
    engine::Rect uvRect() const { return uvRect_; }
    // Null while nobody uses the collection or its picture is missing.
    const std::shared_ptr<engine::Texture2D>& texture() const { return texture_; }
    const std::set<tmTextureRenderBase*>& users() const { return users_; }

    tmTextureCollectionPlatform& operator+=(tmTextureRenderBase* user);
    tmTextureCollectionPlatform& operator-=(tmTextureRenderBase* user);
    // The same for a collection that may be missing (then nothing happens).
    static void Add(tmTextureCollectionPlatform* collection, tmTextureRenderBase* user);
    static void Remove(tmTextureCollectionPlatform* collection, tmTextureRenderBase* user);

private:
    std::string guid_;
    std::string name_;
    std::string textureName_;
    engine::Rect uvRect_;
    std::shared_ptr<engine::Texture2D> texture_;
    std::set<tmTextureRenderBase*> users_;
};
