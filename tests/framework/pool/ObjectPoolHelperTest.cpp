/*
 * Checks how a template is cloned through a pool and how the copy is given back. The tests clone
 * with ObjectPoolHelper, find the pool behind a copy through its PoolableObjectInfo, and compare
 * it with what PoolManager holds. Probes on the templates write their pool callbacks to one shared
 * list, and TakeEvents empties it, so a check sees only what happened since the last read.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PoolTestSupport.h"
#include "framework/pool/ObjectPool.h"
#include "framework/pool/ObjectPoolHelper.h"
#include "framework/pool/PoolManager.h"
#include "framework/pool/PoolableObjectInfo.h"

namespace pooltest {
namespace {

using engine::GameObject;
using Modules::General::Obsolete::ObjectPool;
using Modules::General::Obsolete::ObjectPoolHelper;
using Modules::General::Obsolete::PoolableObjectInfo;
using Modules::General::Obsolete::PoolManager;
using Strings = std::vector<std::string>;

class ObjectPoolHelperTest : public PoolTest {
protected:
    // Null when the copy carries no info component; the tests read null as a copy that belongs to
    // no pool.
    static ObjectPool* PoolOf(GameObject* copy) {
        auto* info = copy->GetComponent<PoolableObjectInfo>();
        return info ? info->GetPool() : nullptr;
    }
};

TEST_F(ObjectPoolHelperTest, TwoClonesShareOnePoolAndTheLastReturnedComesBackFirst) {
    engine::Template* crate = Load("Crate");
    GameObject* a = ObjectPoolHelper::Clone(crate, true);
    GameObject* b = ObjectPoolHelper::Clone(crate, true);
    ASSERT_TRUE(a && b);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->name(), "Crate");
    PoolManager* manager = PoolManager::Instance();
    ASSERT_EQ(manager->pools.size(), 1u);
    EXPECT_EQ(manager->pools[0]->gameObject()->name(), "CratePool");
    EXPECT_EQ(PoolOf(a), manager->pools[0].get());

    // Parked copies form a stack: a goes in first and b second, so b comes out first and a next.
    // The third clone finds the stack empty and has to be a new object.
    ObjectPoolHelper::ReturnToPool(a);
    ObjectPoolHelper::ReturnToPool(b);
    EXPECT_EQ(ObjectPoolHelper::Clone(crate, true), b);
    EXPECT_EQ(ObjectPoolHelper::Clone(crate, true), a);
    GameObject* third = ObjectPoolHelper::Clone(crate, true);
    EXPECT_NE(third, a);
    EXPECT_NE(third, b);
}

TEST_F(ObjectPoolHelperTest, ACopyReturnedTwiceIsPushedOnce) {
    GameObject* copy = ObjectPoolHelper::Clone(Load("Plain"), true);
    ObjectPoolHelper::ReturnToPool(copy);
    ObjectPoolHelper::ReturnToPool(copy);
    // Two returns leave one OnReturnToPool, one OnPush, one parked copy and one disable. Parking
    // the copy twice would let two later clones receive the same object.
    EXPECT_EQ(TakeEvents(), (Strings{"OnCreateFromPool Plain", "OnPop Plain", "OnReturnToPool Plain", "OnPush Plain"}));
    EXPECT_EQ(PoolOf(copy)->GetObjectsCount(), 1);
    EXPECT_EQ(Probe(copy)->disables, 1);
}

TEST_F(ObjectPoolHelperTest, WhereACloneComesFrom) {
    struct Case {
        const char* tmpl;
        bool autocreatepool;
        const char* pool;  // null: a plain copy of no pool
    };
    const Case cases[] = {
        {"Plain", false, nullptr},
        {"Plain", true, "PlainPool"},
        {"Marked", false, "MarkedPool"},  // a template carrying the info is always pooled
        {"Marked", true, "MarkedPool"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tmpl) + (c.autocreatepool ? " autocreate" : ""));
        int preActions = 0;
        bool activeInPreAction = false;
        // The pre-action runs once the copy is active and marked as out of the pool, but before
        // its callbacks, so a caller can set the copy up first. A plain copy never gets this call,
        // which is why the lambda may use the info component without a null check.
        GameObject* copy = ObjectPoolHelper::Clone(Load(c.tmpl), c.autocreatepool, [&](GameObject* go) {
            ++preActions;
            activeInPreAction = go->activeSelf() && !go->GetComponent<PoolableObjectInfo>()->inPool;
            EXPECT_TRUE(Events().empty());  // before OnCreateFromPool
        });
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->name(), c.tmpl);
        ObjectPool* pool = PoolOf(copy);
        if (c.pool) {
            ASSERT_NE(pool, nullptr);
            EXPECT_EQ(pool->gameObject()->name(), c.pool);
            EXPECT_EQ(preActions, 1);
            EXPECT_TRUE(activeInPreAction);
        } else {
            EXPECT_EQ(pool, nullptr);
            EXPECT_EQ(preActions, 0);
            // This holds only because the unpooled row comes first in the table: the later rows
            // make a manager, and it stays for the rest of the loop.
            EXPECT_EQ(PoolManager::InstanceIfExist(), nullptr);
        }
        // The pre-action of the next row expects an empty list.
        TakeEvents();
    }
}

TEST_F(ObjectPoolHelperTest, AnEmptyPoolThatMayNotGrowGivesAPlainCopy) {
    engine::Template* plain = Load("Plain");
    // Makes the pool ahead of the clone, so that growth can be switched off while it is still
    // empty.
    PoolManager::Instance()->PoolForObject(plain)->autoExtend = false;
    bool ran = false;
    GameObject* copy = ObjectPoolHelper::Clone(plain, true, [&](GameObject*) { ran = true; });
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(ran);
    EXPECT_EQ(PoolOf(copy), nullptr);
    EXPECT_TRUE(TakeEvents().empty());

    // It belongs to no pool, so giving it back destroys it.
    engine::Ref<GameObject> ref(copy);
    ObjectPoolHelper::ReturnToPool(copy);
    engine->RunFrames(1);
    EXPECT_FALSE(ref);
}

TEST_F(ObjectPoolHelperTest, ASceneObjectTemplateUsesThePoolOfItsInfo) {
    // Here the template is a live object in the scene, not a loaded one, and its own info
    // component decides which pool serves it.
    GameObject* tile = engine::Instantiate("Plain");
    tile->SetName("Tile");
    auto* info = tile->AddComponent<PoolableObjectInfo>();

    // No pool yet: the manager's pool of the object itself.
    GameObject* first = ObjectPoolHelper::Clone(tile, false);
    ASSERT_NE(PoolOf(first), nullptr);
    EXPECT_EQ(PoolOf(first)->gameObject()->name(), "TilePool");
    EXPECT_EQ(info->GetPool(), PoolOf(first));
    EXPECT_EQ(first->name(), "Tile");

    // A pool given to the info is used as it is.
    ObjectPool* other = PoolManager::Instance()->PoolForObject(Load("Crate"));
    // The reference outranks the pool used before, even though this one was made for another
    // template and autocreatepool is false.
    info->poolReference = other;
    EXPECT_EQ(PoolOf(ObjectPoolHelper::Clone(tile, false)), other);
}

TEST_F(ObjectPoolHelperTest, ReturnToPoolOfAnObjectFromNoPoolDestroysIt) {
    engine::Ref<GameObject> plain(engine::Instantiate("Plain"));
    ObjectPoolHelper::ReturnToPool(plain.get());
    // Null is accepted and does nothing.
    ObjectPoolHelper::ReturnToPool(nullptr);
    engine->RunFrames(1);
    EXPECT_FALSE(plain);
    EXPECT_TRUE(TakeEvents().empty());
}

}  // namespace
}  // namespace pooltest
