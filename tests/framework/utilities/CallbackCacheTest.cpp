/*
 * Tests a cache that collects callbacks under a key and runs them together when the value arrives.
 * A completed call uses up the key, so later calls return false until something is added again.
 * The tests also fix what happens when a callback throws or changes the cache during the call.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "framework/utilities/CallbackCache.h"

namespace {

struct Receiver {
    std::vector<std::string> got;
    void Take(std::string v) { got.push_back(v); }
    // Each call builds a new Action, yet two from one receiver compare equal, as they hold the
    // same object and method.
    engine::Action<std::string> take() { return engine::Action<std::string>(this, &Receiver::Take); }
};

TEST(CallbackCacheTest, EqualCallbacksAreKeptOnceAndCalledInOrder) {
    CallbackCache<std::string> cache;
    Receiver first, second;
    cache.AddCallback("img", first.take());
    cache.AddCallback("img", first.take());
    cache.AddCallback("img", second.take());
    EXPECT_TRUE(cache.DoesCallersExist("img"));
    EXPECT_FALSE(cache.DoesCallersExist("other"));

    EXPECT_TRUE(cache.Call("img", "texture"));
    EXPECT_EQ(first.got, (std::vector<std::string>{"texture"}));
    EXPECT_EQ(second.got, (std::vector<std::string>{"texture"}));
    EXPECT_FALSE(cache.DoesCallersExist("img"));
    EXPECT_FALSE(cache.Call("img", "again"));
    EXPECT_FALSE(cache.Call("never", "x"));
}

// The exception reaches the caller, the third callback never runs, and the key is not removed, so
// the owner has to drop it with RemoveAll.
TEST(CallbackCacheTest, AFailingCallbackStopsTheCallAndKeepsTheKey) {
    CallbackCache<int> cache;
    std::vector<int> order;
    cache.AddCallback("k", [&](int v) { order.push_back(v); });
    cache.AddCallback("k", [](int) { throw std::runtime_error("load failed"); });
    cache.AddCallback("k", [&](int v) { order.push_back(v * 10); });
    EXPECT_THROW(cache.Call("k", 1), std::runtime_error);
    EXPECT_EQ(order, (std::vector<int>{1}));
    EXPECT_TRUE(cache.DoesCallersExist("k"));
    cache.RemoveAll("k");
    EXPECT_FALSE(cache.Call("k", 2));
}

// Call must work on its own copy of the list, as RemoveAll discards the list being run. The
// callback added meanwhile is not run, and it goes when the key is removed at the end.
TEST(CallbackCacheTest, CallbacksMayChangeTheCacheWhileItCalls) {
    CallbackCache<int> cache;
    int calls = 0;
    cache.AddCallback("k", [&](int) {
        ++calls;
        cache.RemoveAll("k");
        cache.AddCallback("k", [&](int) { ++calls; });
    });
    cache.AddCallback("k", [&](int) { ++calls; });
    EXPECT_TRUE(cache.Call("k", 0));
    EXPECT_EQ(calls, 2);  // the callbacks present when the call began
    EXPECT_FALSE(cache.DoesCallersExist("k"));
}

}  // namespace
