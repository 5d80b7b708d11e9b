/*
 * Checks pools that hold both engine objects copied from templates and plain C++ objects. Get
 * takes an idle unit or makes a new one and marks it as at work; Restore runs the object's own
 * restore step and marks it idle. Units are grouped by template or by type, and the groups belong
 * to a named pool held by the one PoolManager. Engine copies also move between the manager's Work
 * and Idle objects, so parent and state have to change together.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SourcePaths.h"
#include "framework/pooling/IPoolRespawnable.h"
#include "framework/pooling/IPoolRestorable.h"
#include "framework/pooling/Pool.h"
#include "framework/pooling/PoolManager.h"
#include "framework/pooling/UnitGroup.h"
#include "platform/core/Application.h"
#include "platform/core/Component.h"
#include "platform/resources/ComponentRegistry.h"
#include "platform/resources/Resources.h"
#include "platform/resources/Template.h"
#include "support/EngineTest.h"

namespace poolingtest {

// Counts its restores; a test may make it destroy its object while restoring.
class RestoreProbe : public engine::Component, public Modules::General::Pool::IPoolRestorable {
public:
    int restores = 0;
    bool destroyOnRestore = false;
    void Restore() override {
        ++restores;
        // Stays the last statement, because the probe is destroyed along with its object.
        if (destroyOnRestore) engine::Object::DestroyImmediate(gameObject());
    }
};
ENGINE_REGISTER_COMPONENT(RestoreProbe);

}  // namespace poolingtest

namespace {

using engine::GameObject;
using Modules::General::Pool::IPoolRespawnable;
using Modules::General::Pool::IPoolRestorable;
using Modules::General::Pool::Pool;
using Modules::General::Pool::PoolManager;
using Modules::General::Pool::PoolUnit;
using Modules::General::Pool::UnitGroup;
using poolingtest::RestoreProbe;
using State = PoolUnit::State;

// A plain pooled type that restores itself.
struct Bullet : IPoolRestorable {
    int restores = 0;
    int damage = 0;
    void Restore() override {
        ++restores;
        damage = 0;
    }
};
// Has no restore step, so its content survives a trip through the pool.
struct Note {
    std::string text;
};
// Declared for users; nothing in the pool calls it.
struct Respawning : IPoolRespawnable {
    int respawns = 0;
    void Respawn() override { ++respawns; }
};

class PoolTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        engine::Application::SetDataPath(GAME_TEST_DATA_DIR "/framework/pooling/data");
        shard = engine::Resources::Load<engine::Template>("Shard");
        spark = engine::Resources::Load<engine::Template>("Spark");
        // A fatal failure here keeps the test body from running, so the tests can use both
        // templates without checking them.
        ASSERT_NE(shard, nullptr);
        ASSERT_NE(spark, nullptr);
    }
    const engine::Template* shard = nullptr;
    const engine::Template* spark = nullptr;
};

TEST_F(PoolTest, TheManagerMakesItsObjectsAndNamedPoolsOnFirstUse) {
    EXPECT_EQ(GameObject::Find("PoolManager"), nullptr);
    PoolManager& manager = PoolManager::Instance();
    EXPECT_EQ(&PoolManager::Instance(), &manager);
    GameObject* root = GameObject::Find("PoolManager");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(manager.Root(), root);
    ASSERT_EQ(root->transform()->children().size(), 2u);
    // Both parents sit at the origin with no rotation and a scale of one, so they do not shift or
    // stretch the copies placed under them.
    for (engine::Transform* child : {manager.Work(), manager.Idle()}) {
        EXPECT_EQ(child->parent(), root->transform());
        EXPECT_EQ(child->localPosition(), (engine::Vector3{0, 0, 0}));
        EXPECT_EQ(child->localScale(), (engine::Vector3{1, 1, 1}));
        EXPECT_EQ(child->localRotation(), engine::Quaternion::identity());
    }
    EXPECT_EQ(manager.Work()->gameObject()->name(), "Work");
    EXPECT_EQ(manager.Idle()->gameObject()->name(), "Idle");
    EXPECT_TRUE(manager.Work()->gameObject()->activeInHierarchy());
    // Idle itself is switched off, which makes a copy under it inactive in the hierarchy whatever
    // its own flag says.
    EXPECT_FALSE(manager.Idle()->gameObject()->activeSelf());

    Pool& pool = manager.MakePool();
    EXPECT_EQ(pool.Name(), "Pool");
    // Asking for a name again gives the existing pool, and without a name the pool is called Pool.
    // FindPool never makes one and answers null for an unknown name.
    EXPECT_EQ(&manager.MakePool("Pool"), &pool);
    EXPECT_NE(&manager.MakePool("Effects"), &pool);
    EXPECT_EQ(manager.FindPool("Effects"), &manager.MakePool("Effects"));
    EXPECT_EQ(manager.FindPool("Nope"), nullptr);
}

TEST_F(PoolTest, ACopyGoesToWorkIsRestoredToIdleAndIsTakenAgain) {
    PoolManager& manager = PoolManager::Instance();
    Pool& pool = manager.MakePool();
    // The first request finds no idle unit, so a copy is made and placed under Work.
    GameObject* first = pool.Get(shard);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->transform()->parent(), manager.Work());
    EXPECT_TRUE(first->activeInHierarchy());
    ASSERT_NE(pool.UnitOf(first), nullptr);
    EXPECT_EQ(pool.UnitOf(first)->state, State::Work);

    // A restore does three things here: it marks the unit idle, moves the copy under Idle and runs
    // the restore step once.
    EXPECT_TRUE(pool.Restore(first));
    EXPECT_EQ(pool.UnitOf(first)->state, State::Idle);
    EXPECT_EQ(first->transform()->parent(), manager.Idle());
    EXPECT_FALSE(first->activeInHierarchy());
    // Its own restorable components restore; those of its children do not.
    EXPECT_EQ(first->GetComponent<RestoreProbe>()->restores, 1);
    EXPECT_EQ(first->transform()->Find("Glow")->gameObject()->GetComponent<RestoreProbe>()->restores, 0);
    // Restoring an idle copy again is known but changes nothing.
    EXPECT_TRUE(pool.Restore(first));
    EXPECT_EQ(first->GetComponent<RestoreProbe>()->restores, 1);

    // The idle copy is taken before a new one is made. The following request finds it at work
    // again and so has to make a second.
    EXPECT_EQ(pool.Get(shard), first);
    EXPECT_EQ(pool.UnitOf(first)->state, State::Work);
    EXPECT_TRUE(first->activeInHierarchy());
    GameObject* second = pool.Get(shard);
    EXPECT_NE(second, first);
    GameObject* other = pool.Get(spark);
    EXPECT_NE(other, nullptr);
    // Each template has a group of its own: the two shards are counted together and the spark
    // apart.
    EXPECT_EQ(pool.GroupOf(shard)->Units().size(), 2u);
    EXPECT_EQ(pool.GroupOf(shard)->CountIn(State::Work), 2);
    EXPECT_EQ(pool.GroupOf(spark)->Units().size(), 1u);
    EXPECT_EQ(pool.GroupOf(shard)->Template(), shard);
}

TEST_F(PoolTest, OnlyObjectsThePoolMadeAreRestored) {
    PoolManager& manager = PoolManager::Instance();
    Pool& pool = manager.MakePool();
    Pool& effects = manager.MakePool("Effects");
    GameObject* copy = pool.Get(shard);
    GameObject* stranger = GameObject::Create("Stranger");
    EXPECT_FALSE(pool.Restore(stranger));
    EXPECT_FALSE(pool.Restore(nullptr));
    // A copy is known only to the pool that made it. Another pool refuses it and leaves it where
    // it is, still under Work.
    EXPECT_FALSE(effects.Restore(copy));
    EXPECT_EQ(copy->transform()->parent(), manager.Work());
    EXPECT_EQ(pool.Get(nullptr), nullptr);
    auto note = std::make_shared<Note>();
    // Plain objects follow the same rule: one made outside the pool is refused.
    EXPECT_FALSE(pool.Restore(note));
}

TEST_F(PoolTest, CopiesDestroyedElsewhereAreNeverHandedOutAgain) {
    Pool& pool = PoolManager::Instance().MakePool();
    engine::Ref<GameObject> copy = pool.Get(shard);
    pool.Restore(copy.get());
    // Destroys the copy while it lies idle, without telling the pool. The next Get has to notice
    // this, drop the unit and make a new copy, so the group holds one unit and not two.
    engine::Object::DestroyImmediate(copy.get());
    GameObject* fresh = pool.Get(shard);
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(engine::IsAlive(fresh));
    EXPECT_EQ(pool.GroupOf(shard)->Units().size(), 1u);
    EXPECT_FALSE(pool.Restore(copy.get()));

    // A restore step that destroys its own object leaves nothing behind.
    fresh->GetComponent<RestoreProbe>()->destroyOnRestore = true;
    // The answer is still true because the pool knew the copy when the call began. The copy is
    // gone by the time its restore step returns, so the pool may not keep it as an idle unit.
    EXPECT_TRUE(pool.Restore(fresh));
    GameObject* third = pool.Get(shard);
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third->GetComponent<RestoreProbe>(), nullptr);
    EXPECT_EQ(pool.GroupOf(shard)->Units().size(), 1u);
}

TEST_F(PoolTest, PlainTypesAreConstructedAndRestoredToo) {
    Pool& pool = PoolManager::Instance().MakePool();
    std::shared_ptr<Bullet> bullet = pool.Get<Bullet>();
    ASSERT_NE(bullet, nullptr);
    bullet->damage = 5;
    EXPECT_EQ(pool.UnitOf(bullet.get())->state, State::Work);
    // The test drops this second bullet at once, but the group keeps its unit, which is why two
    // bullets are counted at the end.
    EXPECT_NE(pool.Get<Bullet>(), bullet);  // still at work: a second one is made
    EXPECT_TRUE(pool.Restore(bullet));
    // Restore runs once and clears the damage of 5, so the next user starts from 0.
    EXPECT_EQ(bullet->restores, 1);
    EXPECT_EQ(bullet->damage, 0);
    EXPECT_EQ(pool.UnitOf(bullet.get())->state, State::Idle);
    // The first bullet is the only idle one, as the second was never restored.
    EXPECT_EQ(pool.Get<Bullet>(), bullet);

    // A type without a restore step and one with a respawn step pool alike.
    auto note = pool.Get<Note>();
    note->text = "kept";
    EXPECT_TRUE(pool.Restore(note));
    EXPECT_EQ(pool.Get<Note>()->text, "kept");
    auto respawning = pool.Get<Respawning>();
    pool.Restore(respawning);
    EXPECT_EQ(pool.Get<Respawning>(), respawning);
    // The object was handed out twice, once new and once reused, and Respawn was not called either
    // time.
    EXPECT_EQ(respawning->respawns, 0);
    EXPECT_EQ(pool.GroupOf<Bullet>()->Units().size(), 2u);
}

TEST_F(PoolTest, AfterASceneChangeTheManagersObjectsAreMadeAgain) {
    PoolManager& manager = PoolManager::Instance();
    Pool& pool = manager.MakePool();
    engine::Ref<GameObject> old = pool.Get(shard);
    // The scene takes the root, Work, Idle and the copy with it, but the manager and the pool are
    // not scene objects and their references stay valid. The next Get has to rebuild the parents
    // before it can place a copy.
    engine->UnloadScene();
    ASSERT_FALSE(old);
    GameObject* copy = pool.Get(shard);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), manager.Work());
    EXPECT_EQ(manager.Work()->parent(), manager.Root()->transform());
    EXPECT_FALSE(manager.Idle()->gameObject()->activeSelf());
    // The unit of the destroyed copy has been dropped, so only the new one counts.
    EXPECT_EQ(pool.GroupOf(shard)->Units().size(), 1u);
}

TEST_F(PoolTest, AGroupsTemplateIsSetOnce) {
    UnitGroup group;
    group.SetTemplate(shard);
    // The second call is refused with a logged error, and the first template stays. Units already
    // made from it would otherwise share a group with copies of another template.
    group.SetTemplate(spark);
    EXPECT_EQ(group.Template(), shard);
    EXPECT_EQ(log->messages(engine::LogType::Error), std::vector<std::string>{"You can't reset the template!"});
    // A group without a live template makes nothing.
    UnitGroup empty;
    EXPECT_EQ(empty.TakeUnit(), nullptr);
}

}  // namespace
