/*
 * Shows that an asset queue hands out entries in the order they were added, and not before the one
 * at the front has loaded. The test shares the resources with the queue and loads them itself.
 * Dequeue answers null both while the front entry is unloaded and when the queue is empty.
 */
#include <gtest/gtest.h>

#include "SourcePaths.h"
#include "framework/assets/AssetQueue.h"
#include "framework/assets/AssetResource.h"
#include "platform/core/Exceptions.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class AssetQueueTest : public testsupport::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        Application::SetDataPath(std::string(GAME_TEST_DATA_DIR) + "/framework/assets/data");
    }
};

TEST_F(AssetQueueTest, DequeuesInOrderOnlyOnceTheFirstHasLoaded) {
    AssetQueue queue(2);
    auto first = std::make_shared<AssetResource>("Effects/Spark");
    auto second = std::make_shared<AssetResource>("Effects/Burst");
    queue.Enqueue(first);
    queue.Enqueue(second);
    // The second entry loads first, but readiness depends on the front one. The refused Dequeue
    // takes nothing out, so the count stays 2.
    second->Load();
    EXPECT_FALSE(queue.IsReady());
    EXPECT_EQ(queue.Dequeue(), nullptr);
    EXPECT_EQ(queue.Count(), 2);

    // Still loading: not ready.
    first->LoadAsync({});
    EXPECT_FALSE(queue.IsReady());
    engine->RunFrames(2);
    ASSERT_TRUE(queue.IsReady());
    EXPECT_EQ(queue.Dequeue(), first);
    EXPECT_EQ(queue.Dequeue(), second);
    EXPECT_TRUE(queue.IsEmpty());
    EXPECT_FALSE(queue.IsReady());
    EXPECT_EQ(queue.Dequeue(), nullptr);
}

TEST_F(AssetQueueTest, NegativeCapacityIsRefused) {
    try {
        AssetQueue queue(-1);
        FAIL() << "no error";
    } catch (const ArgumentOutOfRangeException& e) {
        EXPECT_STREQ(e.what(), "Non-negative number required. (Parameter 'capacity')");
    }
    // Zero is the lowest capacity accepted.
    EXPECT_NO_THROW(AssetQueue(0));
}

}  // namespace
