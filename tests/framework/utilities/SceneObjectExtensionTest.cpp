/*
 * Exercises the scene helpers on real objects: component searches, transform and rect changes,
 * layers, destruction, materials and immediate mesh drawing. SceneHelpersTest supplies the small
 * builders, and RectHelpersTest adds a canvas with a panel for the layout cases. The tests build a
 * tree, call one helper and read the objects back. Where an effect is delayed, as with deferred
 * destruction or a collider that follows its rect, a frame has to run before the result is
 * checked.
 */
#include <vector>

#include "framework/utilities/Box2dColliderScaler.h"
#include "framework/utilities/EngineClassesExtension.h"
#include "framework/utilities/MaterialExtension.h"
#include "framework/utilities/ObjectExtension.h"
#include "framework/utilities/SceneObjectExtension.h"
#include "framework/utilities/TransformExtension.h"
#include "platform/camera/Screen.h"
#include "platform/graphics/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/sprites/ColorQuad.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineTest.h"
#include "support/PixelChecks.h"
#include "support/RenderCapture.h"

namespace {

using engine::GameObject;
using engine::Vector3;

// Marker is the component the searches look for. Other is never attached to an object, so a search
// for it has to come back empty.
struct Marker : engine::Component {};
struct Other : engine::Component {};

// Holds no state of its own; the helpers are static and the engine and log come from the base
// class.
class SceneHelpersTest : public testsupport::EngineTest {
protected:
    // A run-time type description, as the component registry keeps them.
    template <class T>
    static engine::ComponentType TypeOf() {
        engine::ComponentType type;
        type.name = engine::SimpleTypeName<T>();
        // The lambda wraps the typed lookup and returns the base pointer, so code that knows the
        // type only at run time can still search an object for it.
        type.findOn = [](const GameObject& go) -> engine::Component* { return go.GetComponent<T>(); };
        return type;
    }
    // Returns the new object already linked, so calls can be nested to build a chain.
    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    // The tolerance allows for rounding when positions and scales pass through a parent.
    static void ExpectVec(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }
};

// The helper tries the reference first, then the object, and adds a component only when both fail.
// Whatever it ends up with is stored in the reference for the next call.
TEST_F(SceneHelpersTest, GetRequiredComponentReusesFindsOrAdds) {
    GameObject* go = GameObject::Create("go");
    engine::Ref<Marker> ref;
    Marker* added = SceneObjectExtension::GetRequiredComponent(go, ref);
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(ref.get(), added);
    EXPECT_EQ(go->GetComponents<Marker>().size(), 1u);

    engine::Ref<Marker> fresh;
    EXPECT_EQ(SceneObjectExtension::GetRequiredComponent(go, fresh), added);  // found, not added again
    EXPECT_EQ(go->GetComponents<Marker>().size(), 1u);

    // The component is gone at once, without waiting for a frame. The pointer added must not be
    // followed from here on, while ref can tell that its target is dead.
    engine::Object::DestroyImmediate(added);
    Marker* replacement = SceneObjectExtension::GetRequiredComponent(go, ref);  // a dead reference is replaced
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(ref.get(), replacement);
}

// FindComponentInChildren also walks through inactive objects; TryGetComponentInChildren passes
// over them.
TEST_F(SceneHelpersTest, ChildSearchesDifferOnInactiveObjects) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = Child(root, "child");
    GameObject* grandchild = Child(child, "grandchild");
    Marker* deep = grandchild->AddComponent<Marker>();
    // This hides the grandchild as well, although its own active flag is not changed.
    child->SetActive(false);

    EXPECT_EQ(SceneObjectExtension::FindComponentInChildren<Marker>(root), deep);
    // Starting from a valid pointer shows that a failed search clears the output instead of
    // leaving the old value.
    Marker* found = deep;
    EXPECT_FALSE(SceneObjectExtension::TryGetComponentInChildren(root, found));
    EXPECT_EQ(found, nullptr);
    child->SetActive(true);
    EXPECT_TRUE(SceneObjectExtension::TryGetComponentInChildren(root, found));
    EXPECT_EQ(found, deep);
    EXPECT_EQ(SceneObjectExtension::FindComponentInChildren<Marker>(nullptr), nullptr);
}

// The order is an object first, then its children with their whole subtrees: root, a, a1, b.
// Objects without a Marker, such as a, add nothing.
TEST_F(SceneHelpersTest, FindComponentsInChildrenIsPreOrderOnePerObject) {
    GameObject* root = GameObject::Create("root");
    GameObject* a = Child(root, "a");
    GameObject* a1 = Child(a, "a1");
    GameObject* b = Child(root, "b");
    Marker* r = root->AddComponent<Marker>();
    Marker* m1 = a1->AddComponent<Marker>();
    Marker* mb = b->AddComponent<Marker>();
    b->AddComponent<Marker>();  // a second one on the same object is not listed
    a->SetActive(false);

    std::vector<Marker*> list;
    SceneObjectExtension::FindComponentsInChildren(root, list);
    // The entry m1 is listed although its parent a is inactive.
    EXPECT_EQ(list, (std::vector<Marker*>{r, m1, mb}));
    // A null root returns early and leaves the list as it was, with the three earlier entries.
    SceneObjectExtension::FindComponentsInChildren<Marker>(nullptr, list);
    EXPECT_EQ(list.size(), 3u);
}

TEST_F(SceneHelpersTest, ParentSearches) {
    GameObject* top = GameObject::Create("top");
    GameObject* middle = Child(top, "middle");
    GameObject* leaf = Child(middle, "leaf");
    Marker* onTop = top->AddComponent<Marker>();
    Marker* onMiddle = middle->AddComponent<Marker>();
    Marker* onLeaf = leaf->AddComponent<Marker>();

    // The generic form and the form with a run-time type agree.
    const engine::ComponentType markerType = TypeOf<Marker>();
    const engine::ComponentType otherType = TypeOf<Other>();
    // Runs both forms on the same object, checks that they agree and returns the typed result, so
    // each expectation below covers the two of them.
    auto onlyInParent = [&](GameObject* go) {
        engine::Component* byType = SceneObjectExtension::GetComponentOnlyInParent(go, markerType);
        Marker* generic = SceneObjectExtension::GetComponentOnlyInParent<Marker>(go);
        EXPECT_EQ(byType, generic) << go->name();
        return generic;
    };

    // FindComponentInParent begins with the object itself, while GetComponentOnlyInParent begins
    // one level up. On the leaf they therefore find different markers.
    EXPECT_EQ(SceneObjectExtension::FindComponentInParent<Marker>(leaf), onLeaf);
    EXPECT_EQ(onlyInParent(leaf), onMiddle);
    EXPECT_EQ(onlyInParent(top), nullptr);  // no parent; itself not searched
    EXPECT_EQ(SceneObjectExtension::GetComponentOnlyInParent<Other>(leaf), nullptr);
    EXPECT_EQ(SceneObjectExtension::GetComponentOnlyInParent(leaf, otherType), nullptr);
    EXPECT_EQ(SceneObjectExtension::GetComponentOnlyInParent(nullptr, markerType), nullptr);

    // A match on an inactive parent is skipped for one further up; FindComponentInParent still sees it.
    middle->SetActive(false);
    // The leaf is now inactive too, being below middle, but that does not stop the search from
    // going up to top.
    EXPECT_EQ(onlyInParent(leaf), onTop);
    EXPECT_TRUE(SceneObjectExtension::GetAllObjectsInScene(markerType).empty());
    // With its own marker gone, the leaf's search moves up and accepts the one on the inactive
    // middle.
    engine::Object::DestroyImmediate(onLeaf);
    EXPECT_EQ(SceneObjectExtension::FindComponentInParent<Marker>(leaf), onMiddle);
}

TEST_F(SceneHelpersTest, SetLayerRecursivelyReachesInactiveDescendants) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = Child(root, "child");
    GameObject* grandchild = Child(child, "grandchild");
    child->SetActive(false);
    SceneObjectExtension::SetLayerRecursively(root, 5);
    for (GameObject* go : {root, child, grandchild}) EXPECT_EQ(go->layer(), 5) << go->name();
    // A null root is accepted and does nothing.
    SceneObjectExtension::SetLayerRecursively(nullptr, 3);
}

TEST_F(SceneHelpersTest, FullTransformName) {
    GameObject* root = GameObject::Create("Root");
    GameObject* leaf = Child(Child(root, "Mid"), "Leaf");
    // The names run from the root down to the object, with a slash before each one, so a root's
    // own path starts with a slash too.
    EXPECT_EQ(TransformExtension::FullTransformName(leaf->transform()), "/Root/Mid/Leaf");
    EXPECT_EQ(TransformExtension::FullTransformName(root->transform()), "/Root");
    EXPECT_EQ(TransformExtension::FullTransformName(nullptr), "");
}

TEST_F(SceneHelpersTest, SingleAxisSettersKeepTheOtherTwo) {
    GameObject* parent = GameObject::Create("parent");
    // The parent is only moved, not turned or scaled, so a world position here is the parent's
    // position plus the local one.
    parent->transform()->SetPosition({10, 20, 30});
    engine::Transform* t = Child(parent, "t")->transform();
    t->SetLocalPosition({1, 2, 3});

    TransformExtension::SetLocalPositionX(t, 7);
    TransformExtension::SetLocalPositionY(t, 8);
    ExpectVec(t->localPosition(), {7, 8, 3});
    TransformExtension::SetLocalPositionZ(t, 9);
    ExpectVec(t->localPosition(), {7, 8, 9});

    TransformExtension::SetGlobalPositionX(t, 0);
    // Before this call the world position was (17, 28, 39), from (10, 20, 30) plus (7, 8, 9); only
    // x may change.
    ExpectVec(t->position(), {0, 28, 39});
    TransformExtension::SetGlobalPositionY(t, -1);
    TransformExtension::SetGlobalPositionZ(t, 5);
    ExpectVec(t->position(), {0, -1, 5});
    // World setters write through to the local position: 0 - 10, -1 - 20 and 5 - 30.
    ExpectVec(t->localPosition(), {-10, -21, -25});
}

TEST_F(SceneHelpersTest, ResetsAndGlobalScale) {
    GameObject* parent = GameObject::Create("parent");
    // Unequal scales show that each axis is divided by its own parent value, and the zero tests
    // the division by nothing.
    parent->transform()->SetLocalScale({2, 4, 0});
    parent->transform()->SetPosition({1, 1, 1});
    parent->transform()->SetEulerAngles({0, 0, 90});
    engine::Transform* t = Child(parent, "t")->transform();
    t->SetLocalPosition({3, 3, 3});
    t->SetLocalScale({5, 5, 5});

    // The local scale is the wanted world scale divided by the parent's: 1 / 2 gives 0.5 and 1 / 4
    // gives 0.25.
    EngineClassesExtension::SetGlobalScale(t, {1, 1, 1});
    // A zero parent scale is taken as the smallest positive float.
    EXPECT_FLOAT_EQ(t->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(t->localScale().y, 0.25f);
    // The expected value comes from the same division and is compared exactly, as the number is
    // far too large for a fixed tolerance.
    EXPECT_EQ(t->localScale().z, 1.0f / engine::Mathf::Epsilon);

    // The second argument is the z position to keep; x and y go to zero, the scale to one and the
    // rotation to none.
    EngineClassesExtension::LocalReset(t, 4);
    ExpectVec(t->localPosition(), {0, 0, 4});
    ExpectVec(t->localScale(), {1, 1, 1});
    ExpectVec(t->localEulerAngles(), {0, 0, 0});

    // The zero has to go first, because no local scale can give a world scale of 1 under a parent
    // scale of 0. The parent is still moved and turned, and GlobalReset must cancel both.
    parent->transform()->SetLocalScale({2, 2, 2});
    EngineClassesExtension::GlobalReset(t, -2);
    ExpectVec(t->position(), {0, 0, -2});
    ExpectVec(t->lossyScale(), {1, 1, 1});
    // A quaternion and its negative describe the same rotation, so the dot product may be 1 or -1.
    EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(t->rotation(), engine::Quaternion::identity())), 1.0f, 1e-5f);
}

TEST_F(SceneHelpersTest, IsNullKnowsDestroyedEngineObjects) {
    GameObject* go = GameObject::Create("go");
    // The reference can be asked about its target after the object is destroyed, which a raw
    // pointer cannot.
    engine::Ref<GameObject> ref = go;
    EXPECT_FALSE(ObjectExtension::IsNull(go));
    EXPECT_FALSE(ObjectExtension::IsNull(ref));
    EngineClassesExtension::SafeDestroy(go);
    EXPECT_FALSE(ObjectExtension::IsNull(ref));  // destruction takes effect after the frame's updates
    // Before the arrow, engine is the fixture's member; before a double colon the same name means
    // the namespace.
    engine->RunFrame();
    EXPECT_TRUE(ObjectExtension::IsNull(ref));

    // Pointers to types outside the engine have no destroyed state, so for them only a null
    // pointer counts.
    int plain = 0;
    EXPECT_FALSE(ObjectExtension::IsNull(&plain));
    EXPECT_TRUE(ObjectExtension::IsNull(static_cast<int*>(nullptr)));
    EXPECT_TRUE(ObjectExtension::IsNull(static_cast<GameObject*>(nullptr)));
    EXPECT_TRUE(ObjectExtension::IsNull(nullptr));
}

TEST_F(SceneHelpersTest, SortingLayerReachesEveryRendererBelowAndOrderOnlyWhenGiven) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = GameObject::Create("child");
    child->transform()->SetParent(root->transform());
    auto* a = root->AddComponent<engine::ColorQuad>();
    auto* b = child->AddComponent<engine::ColorQuad>();
    // A value other than the default shows that a call without an order leaves the existing one
    // alone.
    b->SetSortingOrder(7);
    SceneObjectExtension::SetSortingLayerRecursively(root, 3);
    EXPECT_EQ(a->sortingLayerID(), 3);
    EXPECT_EQ(b->sortingLayerID(), 3);
    EXPECT_EQ(b->sortingOrder(), 7);
    // The optional last argument is the order; when given, it overwrites the 7 on the child as
    // well as the root's value.
    SceneObjectExtension::SetSortingLayerRecursively(root, 4, 2);
    EXPECT_EQ(b->sortingLayerID(), 4);
    EXPECT_EQ(a->sortingOrder(), 2);
    EXPECT_EQ(b->sortingOrder(), 2);
}

TEST_F(SceneHelpersTest, SortingLayerReachesCanvasesToo) {
    GameObject* root = GameObject::Create("root");
    auto* canvas = Child(root, "canvas")->AddComponent<engine::UI::Canvas>();
    // A canvas keeps layer and order in its own fields and is not a ColorQuad, so it needs its own
    // check. The 5 must survive the call that passes no order.
    canvas->sortingOrder = 5;
    SceneObjectExtension::SetSortingLayerRecursively(root, 2);
    EXPECT_EQ(canvas->sortingLayerID, 2);
    EXPECT_EQ(canvas->sortingOrder, 5);
    SceneObjectExtension::SetSortingLayerRecursively(root, 2, 9);
    EXPECT_EQ(canvas->sortingOrder, 9);
}

// Adds a canvas of known size with a 400 by 200 panel, which serves as the parent rect in the
// layout tests.
class RectHelpersTest : public SceneHelpersTest {
protected:
    void SetUp() override {
        SceneHelpersTest::SetUp();
        engine::Screen::SetResolution(800, 600);
        GameObject* root = GameObject::Create("Canvas");
        root->AddComponent<engine::UI::Canvas>();
        panel = Element(root, "Panel", {400, 200});
    }
    // Makes a child with a rect of the given size; anchors and pivot keep their defaults unless a
    // test changes them.
    static engine::UI::RectTransform* Element(GameObject* parent, const char* name, engine::Vector2 size) {
        auto* rt = Child(parent, name)->AddComponent<engine::UI::RectTransform>();
        rt->sizeDelta = size;
        return rt;
    }
    engine::UI::RectTransform* panel = nullptr;
};

TEST_F(RectHelpersTest, FillParentStretchesARectOverItsParent) {
    // One rect is narrower than the panel and one is wider, so stretching has to work in both
    // directions. Position, pivot and scale are also disturbed first, since any of them left over
    // would shift or resize the result.
    for (engine::Vector2 size : {engine::Vector2{30, 10}, engine::Vector2{1000, 5}}) {
        auto* rt = Element(panel->gameObject(), "child", size);
        rt->anchoredPosition = {12, -7};
        rt->pivot = {0, 1};
        rt->transform()->SetLocalScale({2, 3, 1});
        EngineClassesExtension::FillParent(rt->transform());
        EXPECT_EQ(rt->rect().size(), engine::Vector2(400, 200));
        // The size alone would miss a rect that has the right extent but sits in the wrong place.
        EXPECT_EQ(rt->canvasRect(), panel->canvasRect());
        ExpectVec(rt->transform()->localScale(), Vector3::one());
    }
    // A plain transform is left alone.
    GameObject* plain = GameObject::Create("plain");
    // A scale other than one would reveal a reset, as FillParent sets the scale of a rect to one.
    plain->transform()->SetLocalScale({2, 2, 2});
    EngineClassesExtension::FillParent(plain->transform());
    ExpectVec(plain->transform()->localScale(), {2, 2, 2});
}

TEST_F(RectHelpersTest, ColliderFollowsItsRect) {
    auto* rt = Element(panel->gameObject(), "button", {100, 40});
    rt->pivot = {0, 0};  // the rect's centre lies off the pivot
    auto* collider = rt->gameObject()->AddComponent<engine::BoxCollider2D>();
    auto* scaler = rt->gameObject()->AddComponent<Modules::General::Utilities::Box2dColliderScaler>();
    engine->RunFrame();
    EXPECT_EQ(collider->size(), engine::Vector2(1, 1)) << "no references set: nothing follows";
    // Reset finds the rect and the collider on the object and applies the size at once, with no
    // frame in between.
    scaler->Reset();
    EXPECT_EQ(collider->size(), engine::Vector2(100, 40));
    // The offset leads from the pivot to the centre of the rect: (0.5 - 0) x 100 is 50 and (0.5 -
    // 0) x 40 is 20.
    EXPECT_EQ(collider->offset(), engine::Vector2(50, 20));

    struct Row {
        engine::Vector2 sizeDelta, pivot, size, offset;
    };
    // A pivot in the middle needs no offset. With the pivot at (1, 1) the centre lies to the lower
    // left, so a size of 8 by 2 gives (-4, -1).
    for (const Row& row : {Row{{60, 300}, {0, 0}, {60, 300}, {30, 150}},
                           Row{{60, 300}, {0.5f, 0.5f}, {60, 300}, {0, 0}}, Row{{8, 2}, {1, 1}, {8, 2}, {-4, -1}}}) {
        rt->sizeDelta = row.sizeDelta;
        rt->pivot = row.pivot;
        // Changes to the rect reach the collider during the frame, so reading it earlier would
        // show the previous row.
        engine->RunFrame();
        EXPECT_EQ(collider->size(), row.size);
        EXPECT_EQ(collider->offset(), row.offset);
    }
    // A rect stretched with its parent follows the parent's size.
    EngineClassesExtension::FillParent(rt->transform());
    // Only the parent is changed here, so the scaler has to follow the resulting rect and not just
    // the sizeDelta of its own object.
    panel->sizeDelta = {500, 100};
    engine->RunFrame();
    EXPECT_EQ(collider->size(), engine::Vector2(500, 100));
}

TEST_F(SceneHelpersTest, LightmapTexturePrefersLightmapOverAO) {
    auto lightmap = engine::Texture2D::Create(1, 1), ao = engine::Texture2D::Create(1, 1);
    engine::Material both, aoOnly, neither;
    // Both textures are set, AO first, so the result depends on the property name and not on which
    // one happens to be alone.
    both.SetTexture("_AO", ao);
    both.SetTexture("_Lightmap", lightmap);
    aoOnly.SetTexture("_AO", ao);
    EXPECT_EQ(MaterialExtension::GetLightmapTexture(both), lightmap);
    EXPECT_EQ(MaterialExtension::GetLightmapTexture(aoOnly), ao);
    EXPECT_EQ(MaterialExtension::GetLightmapTexture(neither), nullptr);
    EXPECT_TRUE(MaterialExtension::IsAOMaterial(aoOnly));
    EXPECT_FALSE(MaterialExtension::IsAOMaterial(neither));

    auto next = engine::Texture2D::Create(1, 1);
    MaterialExtension::SetLightmapTexture(both, next);
    MaterialExtension::SetLightmapTexture(aoOnly, next);
    // A material with neither property must not gain one; the last check below confirms it.
    MaterialExtension::SetLightmapTexture(neither, next);
    EXPECT_EQ(both.GetTexture("_Lightmap"), next);
    // Writing follows the same preference as reading: the lightmap is replaced and the AO texture
    // beside it stays.
    EXPECT_EQ(both.GetTexture("_AO"), ao);
    EXPECT_EQ(aoOnly.GetTexture("_AO"), next);
    EXPECT_FALSE(neither.HasProperty("_Lightmap") || neither.HasProperty("_AO"));
}

TEST_F(SceneHelpersTest, RenderDrawsEveryMeshOfTheTreeAtTheGivenPlace) {
    std::vector<SceneObjectExtension::ImmediateMeshDraw> draws;
    // The drawer receives the draws in place of the normal path, so the test can inspect their
    // values without a picture.
    SceneObjectExtension::SetImmediateDrawer(
        [&](const SceneObjectExtension::ImmediateMeshDraw& d) { draws.push_back(d); });
    GameObject* root = GameObject::Create("root");
    // The root's own position must not show in the draws, since Render puts the tree at the place
    // it is given.
    root->transform()->SetPosition({10, 0, 0});
    GameObject* child = Child(root, "child");
    child->transform()->SetLocalPosition({1, 2, 0});
    child->transform()->SetLocalScale({2, 2, 2});
    auto mesh = engine::Mesh::Create();
    for (GameObject* go : {root, child}) {
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        go->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create());
    }
    // This child has a mesh but no renderer and so no material; it must not add a third draw.
    Child(root, "no material")->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);

    const auto turn = engine::Quaternion::Euler(0, 0, 90);
    SceneObjectExtension::Render(root, {0, 5, 0}, turn, {1, 3, 1});
    ASSERT_EQ(draws.size(), 2u);
    ExpectVec(draws[0].position, {0, 5, 0});
    // The child's offset (1, 2, 0) is added to (0, 5, 0) unchanged. It is not scaled either: with
    // the y scale of 3 the result would be 11 instead of 7.
    ExpectVec(draws[1].position, {1, 7, 0});  // the offset is not turned
    // Scales multiply by axis: (2, 2, 2) times (1, 3, 1).
    ExpectVec(draws[1].scale, {2, 6, 2});
    EXPECT_NEAR(engine::Quaternion::Angle(draws[1].rotation, turn), 0.0f, 1e-3f);
    EXPECT_EQ(draws[1].mesh, mesh.get());
}

TEST_F(SceneHelpersTest, RenderedMeshesShowInTheNextPictureInCallOrder) {
    engine::Screen::SetResolution(100, 100);
    const engine::Color background{0.1f, 0.1f, 0.2f, 1};
    testsupport::MakePixelCamera({0, 0, -10}, background);
    auto mesh = engine::Mesh::Create();
    const Vector3 v[] = {{-10, -10, 0}, {10, -10, 0}, {-10, 10, 0}, {10, 10, 0}};
    // Two triangles share the diagonal between corners 1 and 2 and fill the square. Both run the
    // same way round, so they face the same side.
    const int tris[] = {0, 2, 1, 2, 3, 1};
    mesh->SetVertices(v);
    ASSERT_TRUE(mesh->SetTriangles(tris));
    auto meshObject = [&](const char* name, engine::Color color) {
        GameObject* go = GameObject::Create(name);
        go->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh);
        auto material = engine::Material::Create();
        material->SetColor(color);
        auto* renderer = go->AddComponent<engine::MeshRenderer>();
        renderer->SetSharedMaterial(material);
        // An enabled renderer would draw the mesh at its own object's place and hide whether the
        // immediate draw worked.
        renderer->SetEnabled(false);  // only the immediate draws show
        return go;
    };
    GameObject* red = meshObject("red", engine::Color::red());
    GameObject* green = meshObject("green", engine::Color::green());

    const auto none = engine::Quaternion::identity();
    // The square is 20 wide, so with scale 2 red covers x from -40 to 0. Green covers -20 to 0,
    // which leaves a strip of red on the left.
    SceneObjectExtension::Render(red, {-20, 0, 0}, none, {2, 1, 1});
    SceneObjectExtension::Render(green, {-10, 0, 0}, none);  // drawn over the red one
    engine::Image image = testsupport::RenderCapture::Capture();
    using testsupport::At;
    // The three sample points lie in red alone, in the overlap and outside both squares; the
    // overlap shows that the later call wins.
    testsupport::ExpectNear(At(image, {-35, 0}), engine::Color32(engine::Color::red()), "red, widened");
    testsupport::ExpectNear(At(image, {-15, 0}), engine::Color32(engine::Color::green()), "green over red");
    testsupport::ExpectNear(At(image, {15, 0}), engine::Color32(background), "right of both");
    // Each draw goes into one picture.
    testsupport::ExpectNear(At(testsupport::RenderCapture::Capture(), {-15, 0}), engine::Color32(background),
                            "next picture");
    // A draw no picture took ends with its frame.
    SceneObjectExtension::Render(green, {-10, 0, 0}, none);
    // The frame ends without a capture, so the waiting draw has to be dropped and not carried into
    // the next picture.
    engine->RunFrame();
    testsupport::ExpectNear(At(testsupport::RenderCapture::Capture(), {-15, 0}), engine::Color32(background),
                            "after the frame");
}

TEST_F(SceneHelpersTest, RootComponentPrefersActiveOnes) {
    EXPECT_EQ(EngineClassesExtension::GetRootComponent<Marker>(nullptr), nullptr);
    // An engine with no matching component gives null, the same as a null engine.
    EXPECT_EQ(EngineClassesExtension::GetRootComponent<Marker>(engine.get()), nullptr);
    GameObject* hidden = GameObject::Create("hidden");
    auto* inactive = Child(hidden, "deep")->AddComponent<Marker>();
    hidden->SetActive(false);
    // An inactive component is still accepted when there is no active one, even deep below a
    // hidden root.
    EXPECT_EQ(EngineClassesExtension::GetRootComponent<Marker>(engine.get()), inactive);
    // This one is created later, yet it wins because being active counts for more than coming
    // first.
    auto* active = GameObject::Create("shown")->AddComponent<Marker>();
    EXPECT_EQ(EngineClassesExtension::GetRootComponent<Marker>(engine.get()), active);
}

}  // namespace
