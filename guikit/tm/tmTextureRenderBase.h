#pragma once
#include <cstdint>
#include <string>

#include "guikit/tm/tmTextureCollectionPlatform.h"
#include "platform/core/Component.h"

// A renderer bound to a main-texture and a light-map collection (by id, from
// the texture manager). Changes are marked in `modifiedFlag` and rebuilt
// once, at the end of the frame.
class tmTextureRenderBase : public engine::Component {
public:
    static constexpr std::uint32_t ModifiedMaterial = 1;
    static constexpr std::uint32_t ModifiedActivation = 2;
    static constexpr std::uint32_t ModifiedMesh = 4;

    std::string mainCollectionId;
    std::string lightmapCollectionId;
    std::uint32_t modifiedFlag = 0;

    template <class V>
    void Fields(V& v) {
        v("mainCollection", mainCollectionId);
        v("lightmapCollection", lightmapCollectionId);
    }

    tmTextureCollectionPlatform* MainCollection() const;
    tmTextureCollectionPlatform* LightmapCollection() const;

    virtual void UpdateMaterial() {}
    virtual void BuildMesh() {}
    virtual void SetModifiedFlag(std::uint32_t flag) { modifiedFlag |= flag; }
    virtual void Rebuild() {}

    void LateUpdate() override;

protected:
    void JoinCollections();
    void LeaveCollections();
};
