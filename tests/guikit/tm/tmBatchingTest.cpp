/*
 * Tests how renderers that draw from registered texture collections come to share materials and
 * meshes. The fixture registers an atlas and a lightmap collection over PNGs it writes, and
 * renderers name them by id. An activated renderer becomes a user of its collection, which holds
 * its texture while it has users; the next frame settles the materials, and texture renderers with
 * the same one are merged into a single world-space mesh. The tests therefore keep to an order:
 * set the fields, activate, run a frame, then look at the result.
 */
#include <filesystem>

#include "framework/utilities/MaterialExtension.h"
#include "guikit/tm/tmBatchRender.h"
#include "guikit/tm/tmManager.h"
#include "guikit/tm/tmParticleSystemRender.h"
#include "guikit/tm/tmTextureRender.h"
#include "platform/core/Application.h"
#include "platform/core/GameObject.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/render/MeshRenderer.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class tmBatchingTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(dataDir());
        std::filesystem::create_directories(dataDir() + "/textures");
        ASSERT_TRUE(ImageCodec::SavePng(Image(8, 8), dataDir() + "/textures/atlas.png"));
        ASSERT_TRUE(ImageCodec::SavePng(Image(2, 2), dataDir() + "/textures/light.png"));
        // The atlas covers the right half of its texture and a quarter of the height.
        tmManager::Instance().RegisterCollection(
            std::make_shared<tmTextureCollectionPlatform>("g-atlas", "Atlas", "atlas", Rect{0.5f, 0, 0.5f, 0.25f}));
        tmManager::Instance().RegisterCollection(
            std::make_shared<tmTextureCollectionPlatform>("g-light", "Light", "light"));
        source->SetName("Source");
        source->SetTexture(MaterialExtension::LIGHTMAP_KEY, nullptr);
    }

    // A unit square of two triangles that share the edge from vertex 0 to vertex 2. Each call
    // makes a new mesh, so renderers from TextureRender have a source material in common but not a
    // mesh.
    static std::shared_ptr<Mesh> Quad() {
        auto mesh = Mesh::Create();
        const Vector3 v[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        const int t[] = {0, 1, 2, 0, 2, 3};
        mesh->SetVertices(v);
        mesh->SetTriangles(t);
        return mesh;
    }

    // The object stays inactive until ids, mesh and material are filled in, so that activation
    // already finds them.
    tmTextureRender* TextureRender(const char* name, Vector3 at) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->transform()->SetPosition(at);
        auto* r = go->AddComponent<tmTextureRender>();
        r->mainCollectionId = "g-atlas";
        r->lightmapCollectionId = "g-light";
        r->sourceMesh = Quad();
        r->sourceMaterial = source;
        go->SetActive(true);
        return r;
    }

    // The lookup is dereferenced unchecked, so this works only while "g-atlas" is registered, as
    // it is from SetUp on.
    tmTextureCollectionPlatform& Atlas() { return *tmManager::Instance().GetCollection("g-atlas"); }

    // Used by all renderers of a test; the materials they end up with are derived from it.
    std::shared_ptr<Material> source = Material::Create();
};

TEST_F(tmBatchingTest, TextureRenderersOfOneMaterialDrawAsOneBatch) {
    tmTextureRender* a = TextureRender("a", {0, 0, 0});
    tmTextureRender* b = TextureRender("b", {10, 0, 0});
    EXPECT_EQ(Atlas().users().size(), 2u);
    ASSERT_NE(Atlas().texture(), nullptr) << "loaded with its first user";
    engine->RunFrame();
    // The frame has taken up the pending changes, which leaves the flags at zero.
    EXPECT_EQ(a->modifiedFlag, 0u);

    const std::shared_ptr<Material> shared = a->SharedMaterial();
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared, b->SharedMaterial());
    EXPECT_NE(shared, source);
    EXPECT_EQ(shared->mainTexture(), Atlas().texture());
    // The light picture is 2 pixels wide and the atlas 8, so the width shows that the right
    // texture sits in the lightmap slot.
    EXPECT_EQ(MaterialExtension::GetLightmapTexture(*shared)->width(), 2);

    auto mesh = tmManager::Instance().BatchMesh(shared.get());
    ASSERT_NE(mesh, nullptr);
    // Each quad adds four vertices and six indices: a fills vertices 0 to 3 and indices 0 to 5, b
    // the rest. Vertex 5 is b's second corner, (1, 0, 0) moved by (10, 0, 0), and index 6 is b's
    // first, 0 raised by the four vertices before it.
    ASSERT_EQ(mesh->vertexCount(), 8);
    EXPECT_EQ(mesh->vertices()[5], Vector3(11, 0, 0));  // b's quad in world space
    EXPECT_EQ(mesh->triangles()[6], 4);
    ASSERT_NE(engine->FindByName("tmBatch"), nullptr);
    EXPECT_EQ(engine->FindByName("tmBatch")->GetComponent<MeshRenderer>()->sharedMaterial(), shared);

    // The batch is updated during deactivation, without a frame, and in place: the mesh pointer
    // fetched earlier now shows b's quad alone, moved to the front.
    a->gameObject()->SetActive(false);
    EXPECT_EQ(mesh->vertexCount(), 4);
    EXPECT_EQ(mesh->vertices()[0], Vector3(10, 0, 0));
    b->gameObject()->SetActive(false);
    EXPECT_EQ(tmManager::Instance().BatchMesh(shared.get()), nullptr);
    EXPECT_TRUE(Atlas().users().empty());
    EXPECT_EQ(Atlas().texture(), nullptr) << "let go with its last user";
    // The batch mesh and the texture were gone at once, while the batch object is looked for only
    // after a further frame.
    engine->RunFrame();
    EXPECT_EQ(engine->FindByName("tmBatch"), nullptr);

    // Back again: a fresh material from the reloaded texture.
    a->gameObject()->SetActive(true);
    engine->RunFrame();
    // The local shared still keeps the old material alive, so the new one cannot have the same
    // address and the comparison means something.
    EXPECT_NE(a->SharedMaterial(), shared);
    EXPECT_EQ(a->SharedMaterial()->mainTexture(), Atlas().texture());
}

TEST_F(tmBatchingTest, ASharedMeshIsUnloadedWithItsLastUser) {
    auto mesh = Quad();
    std::vector<tmBatchRender*> renders;
    for (const char* name : {"first", "second"}) {
        GameObject* go = GameObject::Create(name);
        // Both filters get the same Mesh object, since users are counted per mesh pointer.
        go->AddComponent<MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<MeshRenderer>()->SetSharedMaterial(source);
        auto* r = go->AddComponent<tmBatchRender>();
        r->mainCollectionId = "g-atlas";
        renders.push_back(r);
    }
    // The collection is set after activation here: take the change through a
    // fresh activation.
    for (auto* r : renders) {
        r->gameObject()->SetActive(false);
        r->gameObject()->SetActive(true);
    }
    EXPECT_EQ(tmBatchRender::RetainCount(mesh.get()), 2);
    engine->RunFrame();
    auto* renderer = renders[0]->GetComponent<MeshRenderer>();
    EXPECT_EQ(renderer->sharedMaterial(), renders[1]->GetComponent<MeshRenderer>()->sharedMaterial());
    EXPECT_EQ(renderer->sharedMaterial()->mainTexture(), Atlas().texture());

    // The retain count goes from 2 to 1 to 0, and the mesh is emptied only at 0. The test's own
    // pointer keeps the Mesh object alive, so the unloading can be read as a vertex count of 0.
    renders[0]->gameObject()->SetActive(false);
    EXPECT_EQ(mesh->vertexCount(), 4) << "the second user still draws it";
    EXPECT_EQ(tmBatchRender::RetainCount(mesh.get()), 1);
    renders[1]->gameObject()->SetActive(false);
    EXPECT_EQ(mesh->vertexCount(), 0);
    EXPECT_EQ(tmBatchRender::RetainCount(mesh.get()), 0);
}

TEST_F(tmBatchingTest, ParticleMaterialsAreSharedByKey) {
    // Activation comes last here too, so the queue settings are in place when the component
    // starts.
    auto particleRender = [&](const char* name, bool useQueue, int queue) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(false);
        go->AddComponent<ParticleSystem>()->renderer.sharedMaterial = source;
        auto* r = go->AddComponent<tmParticleSystemRender>();
        r->mainCollectionId = "g-atlas";
        r->useRenderQueue = useQueue;
        r->renderQueue = queue;
        go->SetActive(true);
        return r;
    };
    // The queue of 0 given to a has no effect because useRenderQueue is false, and its material
    // stays at 3000. The 2500 of c makes a different key and so a material of its own.
    tmParticleSystemRender* a = particleRender("a", false, 0);
    tmParticleSystemRender* b = particleRender("b", true, 3000);  // the material's own queue: same key
    tmParticleSystemRender* c = particleRender("c", true, 2500);
    engine->RunFrame();
    // These are references to the renderers' own fields, not copies; they are bound after the
    // frame has put the shared materials there.
    const auto& ma = a->GetComponent<ParticleSystem>()->renderer.sharedMaterial;
    const auto& mc = c->GetComponent<ParticleSystem>()->renderer.sharedMaterial;
    ASSERT_NE(ma, nullptr);
    EXPECT_EQ(ma, b->GetComponent<ParticleSystem>()->renderer.sharedMaterial);
    EXPECT_NE(ma, mc);
    // The name joins the source material's name and the collection's name with an underscore.
    EXPECT_EQ(ma->name(), "Source_Atlas");
    EXPECT_EQ(ma->hideFlags(), HideFlags::HideAndDontSave);
    // The collection's rectangle becomes the texture transform: its position (0.5, 0) is the
    // offset and its size (0.5, 0.25) the scale.
    EXPECT_EQ(ma->mainTextureOffset(), Vector2(0.5f, 0));
    EXPECT_EQ(ma->mainTextureScale(), Vector2(0.5f, 0.25f));
    EXPECT_EQ(mc->renderQueue(), 2500);
    EXPECT_EQ(ma->renderQueue(), 3000);
}

}  // namespace
