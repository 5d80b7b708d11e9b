/*
 * Checks the pool itself: which callbacks and activations a copy gets, where it is parked, how
 * copies are counted, and how the manager finds or makes pools. Most tests take the manager's pool
 * for Crate, pop copies, push them back and compare the shared event list or the probe counters.
 * Others build pools by hand under a host object, to set their fields before the first frame or
 * before a manager exists. Several results depend on whether a frame has run, so the place of
 * RunFrames in a test matters.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "PoolTestSupport.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/PoolManager.h"
#include "framework/pool/PoolableObjectInfo.h"

namespace pooltest {
namespace {

using engine::GameObject;
using engine::LogType;
using engine::Vector3;
using Modules::General::Obsolete::ObjectPool;
using Modules::General::Obsolete::PoolableObjectInfo;
using Modules::General::Obsolete::PoolManager;
using Strings = std::vector<std::string>;

class ObjectPoolTest : public PoolTest {
protected:
    ObjectPool* CratePool() { return PoolManager::Instance()->PoolForObject(Load("Crate")); }
    // Builds a pool by hand under host. The template is assigned only after AddComponent, and may
    // be null to get a pool without one; the field is not const, hence the cast.
    static ObjectPool* AddPool(GameObject* host, const char* name, const engine::Object* tmpl) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(host->transform());
        auto* pool = go->AddComponent<ObjectPool>();
        pool->template_ = const_cast<engine::Object*>(tmpl);
        return pool;
    }
    // The copy must carry the info component, as copies made by a pool do; there is no null check.
    static bool InPool(GameObject* copy) { return copy->GetComponent<PoolableObjectInfo>()->inPool; }
};

TEST_F(ObjectPoolTest, CallbacksReachTheCopyAndItsActiveChildrenOnlyPopAndPushTheCopy) {
    ObjectPool* pool = CratePool();
    GameObject* copy = pool->Pop();
    ASSERT_NE(copy, nullptr);
    // The root comes first, then its active descendants, and OnPop reaches the root alone.
    const Strings popped{"OnCreateFromPool Crate", "OnCreateFromPool Lid", "OnCreateFromPool Hinge", "OnPop Crate"};
    EXPECT_EQ(TakeEvents(), popped);

    pool->Push(copy);
    EXPECT_EQ(TakeEvents(),
              (Strings{"OnReturnToPool Crate", "OnReturnToPool Lid", "OnReturnToPool Hinge", "OnPush Crate"}));

    // A reused copy gets the same calls again; the inactive child none.
    EXPECT_EQ(pool->Pop(), copy);
    EXPECT_EQ(TakeEvents(), popped);
}

TEST_F(ObjectPoolTest, ActivationHooksFireExactlyOncePerPopAndPush) {
    ObjectPool* pool = CratePool();
    GameObject* copy = pool->Pop();
    PoolProbe* root = Probe(copy);
    PoolProbe* hinge = Probe(copy, "Lid/Hinge");
    struct Step {
        const char* what;
        int enables;
        int disables;
    };
    // The numbers are running totals, not changes per step. The first pop gives 1 and 0, the push
    // 1 and 1, the repeated push adds nothing, the next pop gives 2 and 1, and the last push 2 and
    // 2. Hinge must show the same totals as the root, so moving a copy between parents may not
    // cause extra switches.
    const Step steps[] = {
        {"made by the first pop", 1, 0}, {"push", 1, 1}, {"push of a parked copy", 1, 1}, {"pop", 2, 1}, {"push", 2, 2},
    };
    for (const Step& step : steps) {
        const std::string what = step.what;
        // The prefix lets both kinds of push row push the copy. The first row matches neither
        // branch and only checks what the pop above the table left behind.
        if (what.starts_with("push")) {
            pool->Push(copy);
        } else if (what == "pop") {
            EXPECT_EQ(pool->Pop(), copy);
        }
        EXPECT_EQ(root->enables, step.enables) << what;
        EXPECT_EQ(root->disables, step.disables) << what;
        EXPECT_EQ(hinge->enables, step.enables) << what;
        EXPECT_EQ(hinge->disables, step.disables) << what;
    }
    EXPECT_EQ(pool->GetObjectsCount(), 1);
}

TEST_F(ObjectPoolTest, ParksUnderPoolObjectsRootBeforeTheFirstFrameThenUnderThePool) {
    GameObject* level = GameObject::Create("Level");
    ObjectPool* pool = CratePool();
    GameObject* early = pool->Pop();
    GameObject* late = pool->Pop();
    // Moves both copies away from their pool, so that the later checks on parent and position
    // prove that Push put them back.
    for (GameObject* copy : {early, late}) {
        copy->transform()->SetParent(level->transform());
        copy->transform()->SetPosition({3, 4, 0});
    }
    // No frame has run yet, so the copy is parked under a separate root object and not under the
    // pool.
    pool->Push(early);
    engine::Transform* root = early->transform()->parent();
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->gameObject()->name(), "PoolObjectsRoot");
    EXPECT_EQ(root->parent(), nullptr);
    EXPECT_EQ(root, PoolManager::Instance()->PoolObjectsRoot());

    // After the first frame the pool's own transform becomes the parking place.
    engine->RunFrames(1);
    EXPECT_EQ(pool->Parent(), pool->transform());
    pool->Push(late);
    EXPECT_EQ(late->transform()->parent(), pool->transform());

    for (GameObject* copy : {early, late}) {
        EXPECT_EQ(copy->transform()->position(), ObjectPool::GO_POOL_POSITION);
        EXPECT_FALSE(copy->activeSelf());
        EXPECT_TRUE(InPool(copy));
    }
    // Pop leaves position and parent to the caller.
    EXPECT_EQ(pool->Pop(), late);
    EXPECT_TRUE(late->activeInHierarchy());
    EXPECT_FALSE(InPool(late));
    EXPECT_EQ(late->transform()->parent(), pool->transform());
    EXPECT_EQ(pool->currentCount, 1);
}

TEST_F(ObjectPoolTest, PreInstantiatedCopiesAreParkedOnTheFirstFrame) {
    GameObject* host = GameObject::Create("Host");
    ObjectPool* pool = AddPool(host, "Crates", Load("Crate"));
    // Setting the count makes nothing by itself; it has to be set before the first frame, which is
    // when the copies are made.
    pool->preInstantiateCount = 3;
    EXPECT_EQ(pool->GetObjectsCount(), 0);
    engine->RunFrames(1);
    ASSERT_EQ(pool->GetStackLength(), 3);
    EXPECT_EQ(pool->currentCount, 3);

    GameObject* copy = pool->Pop();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->name(), "Crate");
    EXPECT_EQ(copy->transform()->parent(), pool->transform());
    EXPECT_EQ(copy->GetComponent<PoolableObjectInfo>()->GetPool(), pool);
    // Made active, parked, then popped.
    EXPECT_EQ(Probe(copy)->enables, 2);
    EXPECT_EQ(Probe(copy)->disables, 1);
    // Three were made and one popped, so two remain.
    EXPECT_EQ(pool->GetObjectsCount(), 2);
}

TEST_F(ObjectPoolTest, EmptyPoolThatMayNotGrowAnswersNull) {
    ObjectPool* pool = CratePool();
    pool->autoExtend = false;
    // An empty pool that may not grow gives null without an exception and without any callback, so
    // callers have to check the result.
    EXPECT_EQ(pool->Pop(), nullptr);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(ObjectPoolTest, PoolWithoutTemplateFailsWhenItNeedsANewCopy) {
    GameObject* host = GameObject::Create("Host");
    ObjectPool* pool = AddPool(host, "Empty", nullptr);
    // Growth must be on for the pop to reach the missing template; an empty pool that may not grow
    // simply answers null.
    pool->autoExtend = true;
    try {
        pool->Pop();
        FAIL() << "expected an error";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "Pool Empty has no template");
    }
}

TEST_F(ObjectPoolTest, CopiesDestroyedWhileParkedAreSkipped) {
    ObjectPool* pool = CratePool();
    GameObject* a = pool->Pop();
    GameObject* b = pool->Pop();
    pool->Push(a);
    pool->Push(b);
    // Destroys the copy on top of the stack. The next pop has to pass over its dead entry and
    // reach a, and the one after that finds nothing left and makes a new copy.
    engine::Object::DestroyImmediate(b);
    EXPECT_EQ(pool->Pop(), a);
    GameObject* fresh = pool->Pop();
    EXPECT_NE(fresh, nullptr);
    EXPECT_NE(fresh, a);
}

TEST_F(ObjectPoolTest, CountsCopiesHandedOutAndThoseDestroyedWhileOut) {
    ObjectPool* pool = CratePool();
    GameObject* a = pool->Pop();
    GameObject* b = pool->Pop();
    GameObject* c = pool->Pop();
    // The counts run as follows: three out, two after a is pushed, one after b is destroyed, which
    // also makes one lost, and none once c is pushed. Destroying c then changes neither number,
    // and popping a brings the count back to one.
    EXPECT_EQ(pool->OutCount(), 3);
    pool->Push(a);
    pool->Push(a);  // a second push of a parked copy changes nothing
    EXPECT_EQ(pool->OutCount(), 2);
    engine::Object::DestroyImmediate(b);
    EXPECT_EQ(pool->OutCount(), 1);
    EXPECT_EQ(pool->LostCount(), 1);
    // A copy destroyed while parked is not lost.
    pool->Push(c);
    engine::Object::DestroyImmediate(c);
    EXPECT_EQ(pool->OutCount(), 0);
    EXPECT_EQ(pool->LostCount(), 1);
    // The entry for c lies above a in the stack, but c is destroyed, so a is what comes out.
    EXPECT_EQ(pool->Pop(), a);
    EXPECT_EQ(pool->OutCount(), 1);
}

TEST_F(ObjectPoolTest, ReturningFromInsideTheReturnCallbackIsANoOp) {
    ObjectPool* pool = CratePool();
    GameObject* copy = pool->Pop();
    // Returns the copy again while its push is still running. The copy must already count as
    // parked before the callbacks are called; otherwise this would start the same return over and
    // over.
    Probe(copy)->onReturnToPool = [copy] { copy->GetComponent<PoolableObjectInfo>()->ReturnToPool(); };
    // Drops the events of the pop, so that the check below sees the push alone.
    TakeEvents();
    pool->Push(copy);
    EXPECT_EQ(pool->GetObjectsCount(), 1);
    EXPECT_EQ(TakeEvents(),
              (Strings{"OnReturnToPool Crate", "OnReturnToPool Lid", "OnReturnToPool Hinge", "OnPush Crate"}));
}

TEST_F(ObjectPoolTest, ManagerTakesInItsPoolsAndReportsBadOnes) {
    engine::Template* crate = Load("Crate");
    GameObject* host = GameObject::Create("Host");
    ObjectPool* first = AddPool(host, "First", crate);
    AddPool(host, "Second", crate);
    AddPool(host, "Blank", nullptr);
    // The manager comes after the pools because it takes in the ones it finds under its host when
    // it is added.
    auto* manager = host->AddComponent<PoolManager>();

    // Bad pools are reported but not thrown out: pools keeps all three, while poolMap gets only
    // First. Second repeats a template that is already mapped, and Blank has none to be mapped by.
    EXPECT_EQ(log->messages(LogType::Error), (Strings{"Duplicate : Crate", "Pool Blank has no template"}));
    EXPECT_EQ(manager->pools.size(), 3u);
    EXPECT_EQ(manager->poolMap.size(), 1u);
    // An existing manager is taken over, so no second one is made.
    EXPECT_EQ(PoolManager::Instance(), manager);
    EXPECT_EQ(manager->PoolForObject(crate), first);
}

TEST_F(ObjectPoolTest, PoolForObjectMakesOneGrowingPoolPerTemplate) {
    EXPECT_EQ(GameObject::Find("PoolManager"), nullptr);
    PoolManager* manager = PoolManager::Instance();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(manager->gameObject()->name(), "PoolManager");
    EXPECT_EQ(manager->transform()->parent(), nullptr);
    // Making the manager on demand is normal use and logs nothing.
    EXPECT_TRUE(log->entries().empty());

    ObjectPool* crates = manager->PoolForObject(Load("Crate"));
    ASSERT_NE(crates, nullptr);
    // The pool is looked up by template, so asking again gives the same pool, while another
    // template gets its own.
    EXPECT_EQ(manager->PoolForObject(Load("Crate")), crates);
    EXPECT_NE(manager->PoolForObject(Load("Plain")), crates);
    EXPECT_EQ(crates->gameObject()->name(), "CratePool");
    EXPECT_EQ(crates->transform()->parent(), manager->transform());
    EXPECT_EQ(crates->transform()->position(), Vector3::zero());
    EXPECT_TRUE(crates->autoExtend);
    EXPECT_EQ(crates->preInstantiateCount, 0);
    EXPECT_EQ(crates->GetObjectsCount(), 0);
    EXPECT_EQ(manager->pools.size(), 2u);
    // A null template gives null and adds no pool.
    EXPECT_EQ(manager->PoolForObject(nullptr), nullptr);

    // Pools live as long as the manager; after it a new manager starts afresh.
    engine::Ref<PoolManager> old(manager);
    // The manager and its pools are scene objects and go with the scene. The next Instance call
    // must not hand out the dead manager, and the new one starts with no pools.
    engine->UnloadScene();
    EXPECT_FALSE(old);
    PoolManager* again = PoolManager::Instance();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(again->pools.empty());
    EXPECT_NE(again->PoolForObject(Load("Crate")), nullptr);
}

TEST_F(ObjectPoolTest, ForgottenPoolKeepsItsCopiesAndANewPoolIsMade) {
    PoolManager* manager = PoolManager::Instance();
    ObjectPool* old = CratePool();
    GameObject* copy = old->Pop();
    // This only makes the manager forget the pool. The pool object lives on, and the copy still
    // refers to it through its info.
    manager->RemoveObjectPool(old);
    EXPECT_TRUE(manager->pools.empty());

    ObjectPool* fresh = CratePool();
    EXPECT_NE(fresh, old);
    EXPECT_EQ(fresh->gameObject()->name(), "CratePool");
    // The copy goes back to the pool that made it, not to the new pool for the same template. The
    // two pools share a name, so a name cannot tell them apart.
    copy->GetComponent<PoolableObjectInfo>()->ReturnToPool();
    EXPECT_EQ(old->GetObjectsCount(), 1);
    EXPECT_EQ(fresh->GetObjectsCount(), 0);
    EXPECT_NE(fresh->Pop(), copy);
}

}  // namespace
}  // namespace pooltest
