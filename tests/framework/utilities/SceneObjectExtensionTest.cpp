#include <vector>

#include "framework/utilities/EngineClassesExtension.h"
#include "framework/utilities/ObjectExtension.h"
#include "framework/utilities/SceneObjectExtension.h"
#include "framework/utilities/TransformExtension.h"
#include "platform/sprites/ColorQuad.h"
#include "support/EngineTest.h"

namespace {

using engine::GameObject;
using engine::Vector3;

struct Marker : engine::Component {};
struct Other : engine::Component {};

class SceneHelpersTest : public testsupport::EngineTest {
protected:
    // A run-time type description, as the component registry keeps them.
    template <class T>
    static engine::ComponentType TypeOf() {
        engine::ComponentType type;
        type.name = engine::SimpleTypeName<T>();
        type.findOn = [](const GameObject& go) -> engine::Component* { return go.GetComponent<T>(); };
        return type;
    }
    static GameObject* Child(GameObject* parent, const char* name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(parent->transform(), false);
        return go;
    }
    static void ExpectVec(Vector3 actual, Vector3 expected) {
        EXPECT_NEAR(actual.x, expected.x, 1e-5f);
        EXPECT_NEAR(actual.y, expected.y, 1e-5f);
        EXPECT_NEAR(actual.z, expected.z, 1e-5f);
    }
};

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

    engine::Object::DestroyImmediate(added);
    Marker* replacement = SceneObjectExtension::GetRequiredComponent(go, ref);  // a dead reference is replaced
    ASSERT_NE(replacement, nullptr);
    EXPECT_EQ(ref.get(), replacement);
}

TEST_F(SceneHelpersTest, ChildSearchesDifferOnInactiveObjects) {
    GameObject* root = GameObject::Create("root");
    GameObject* child = Child(root, "child");
    GameObject* grandchild = Child(child, "grandchild");
    Marker* deep = grandchild->AddComponent<Marker>();
    child->SetActive(false);

    EXPECT_EQ(SceneObjectExtension::FindComponentInChildren<Marker>(root), deep);
    Marker* found = deep;
    EXPECT_FALSE(SceneObjectExtension::TryGetComponentInChildren(root, found));
    EXPECT_EQ(found, nullptr);
    child->SetActive(true);
    EXPECT_TRUE(SceneObjectExtension::TryGetComponentInChildren(root, found));
    EXPECT_EQ(found, deep);
    EXPECT_EQ(SceneObjectExtension::FindComponentInChildren<Marker>(nullptr), nullptr);
}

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
    EXPECT_EQ(list, (std::vector<Marker*>{r, m1, mb}));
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
    auto onlyInParent = [&](GameObject* go) {
        engine::Component* byType = SceneObjectExtension::GetComponentOnlyInParent(go, markerType);
        Marker* generic = SceneObjectExtension::GetComponentOnlyInParent<Marker>(go);
        EXPECT_EQ(byType, generic) << go->name();
        return generic;
    };

    EXPECT_EQ(SceneObjectExtension::FindComponentInParent<Marker>(leaf), onLeaf);
    EXPECT_EQ(onlyInParent(leaf), onMiddle);
    EXPECT_EQ(onlyInParent(top), nullptr);  // no parent; itself not searched
    EXPECT_EQ(SceneObjectExtension::GetComponentOnlyInParent<Other>(leaf), nullptr);
    EXPECT_EQ(SceneObjectExtension::GetComponentOnlyInParent(leaf, otherType), nullptr);
    EXPECT_EQ(SceneObjectExtension::GetComponentOnlyInParent(nullptr, markerType), nullptr);

    // A match on an inactive parent is skipped for one further up; FindComponentInParent still sees it.
    middle->SetActive(false);
    EXPECT_EQ(onlyInParent(leaf), onTop);
    EXPECT_TRUE(SceneObjectExtension::GetAllObjectsInScene(markerType).empty());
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
    SceneObjectExtension::SetLayerRecursively(nullptr, 3);
}

TEST_F(SceneHelpersTest, FullTransformName) {
    GameObject* root = GameObject::Create("Root");
    GameObject* leaf = Child(Child(root, "Mid"), "Leaf");
    EXPECT_EQ(TransformExtension::FullTransformName(leaf->transform()), "/Root/Mid/Leaf");
    EXPECT_EQ(TransformExtension::FullTransformName(root->transform()), "/Root");
    EXPECT_EQ(TransformExtension::FullTransformName(nullptr), "");
}

TEST_F(SceneHelpersTest, SingleAxisSettersKeepTheOtherTwo) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetPosition({10, 20, 30});
    engine::Transform* t = Child(parent, "t")->transform();
    t->SetLocalPosition({1, 2, 3});

    TransformExtension::SetLocalPositionX(t, 7);
    TransformExtension::SetLocalPositionY(t, 8);
    ExpectVec(t->localPosition(), {7, 8, 3});
    TransformExtension::SetLocalPositionZ(t, 9);
    ExpectVec(t->localPosition(), {7, 8, 9});

    TransformExtension::SetGlobalPositionX(t, 0);
    ExpectVec(t->position(), {0, 28, 39});
    TransformExtension::SetGlobalPositionY(t, -1);
    TransformExtension::SetGlobalPositionZ(t, 5);
    ExpectVec(t->position(), {0, -1, 5});
    ExpectVec(t->localPosition(), {-10, -21, -25});
}

TEST_F(SceneHelpersTest, ResetsAndGlobalScale) {
    GameObject* parent = GameObject::Create("parent");
    parent->transform()->SetLocalScale({2, 4, 0});
    parent->transform()->SetPosition({1, 1, 1});
    parent->transform()->SetEulerAngles({0, 0, 90});
    engine::Transform* t = Child(parent, "t")->transform();
    t->SetLocalPosition({3, 3, 3});
    t->SetLocalScale({5, 5, 5});

    EngineClassesExtension::SetGlobalScale(t, {1, 1, 1});
    // A zero parent scale is taken as the smallest positive float.
    EXPECT_FLOAT_EQ(t->localScale().x, 0.5f);
    EXPECT_FLOAT_EQ(t->localScale().y, 0.25f);
    EXPECT_EQ(t->localScale().z, 1.0f / engine::Mathf::Epsilon);

    EngineClassesExtension::LocalReset(t, 4);
    ExpectVec(t->localPosition(), {0, 0, 4});
    ExpectVec(t->localScale(), {1, 1, 1});
    ExpectVec(t->localEulerAngles(), {0, 0, 0});

    parent->transform()->SetLocalScale({2, 2, 2});
    EngineClassesExtension::GlobalReset(t, -2);
    ExpectVec(t->position(), {0, 0, -2});
    ExpectVec(t->lossyScale(), {1, 1, 1});
    EXPECT_NEAR(std::fabs(engine::Quaternion::Dot(t->rotation(), engine::Quaternion::identity())), 1.0f, 1e-5f);
}

TEST_F(SceneHelpersTest, IsNullKnowsDestroyedEngineObjects) {
    GameObject* go = GameObject::Create("go");
    engine::Ref<GameObject> ref = go;
    EXPECT_FALSE(ObjectExtension::IsNull(go));
    EXPECT_FALSE(ObjectExtension::IsNull(ref));
    EngineClassesExtension::SafeDestroy(go);
    EXPECT_FALSE(ObjectExtension::IsNull(ref));  // destruction takes effect after the frame's updates
    engine->RunFrame();
    EXPECT_TRUE(ObjectExtension::IsNull(ref));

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
    b->SetSortingOrder(7);
    SceneObjectExtension::SetSortingLayerRecursively(root, 3);
    EXPECT_EQ(a->sortingLayerID(), 3);
    EXPECT_EQ(b->sortingLayerID(), 3);
    EXPECT_EQ(b->sortingOrder(), 7);
    SceneObjectExtension::SetSortingLayerRecursively(root, 4, 2);
    EXPECT_EQ(b->sortingLayerID(), 4);
    EXPECT_EQ(a->sortingOrder(), 2);
    EXPECT_EQ(b->sortingOrder(), 2);
}

}  // namespace
