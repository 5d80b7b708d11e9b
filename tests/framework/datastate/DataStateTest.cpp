/*
 * Checks a tree of values addressed by dotted paths, where the last segment names the value and
 * those before it name nested leaves. Set stores a value and tells the listeners of that path the
 * old and the new one. Listeners can be dropped by path or by group, and values by path. Most
 * tests compare a shared list of calls, which shows who was called, in what order and with which
 * values.
 */
#include "framework/datastate/DataState.h"
#include "support/EngineTest.h"

using Modules::General::DataState;

namespace {

// The callbacks hold a pointer to this object, so it must stay in place while they can still run.
// They unpack int values, so they suit int paths only.
struct Recorder {
    std::vector<std::string> calls;
    DataState::Callback As(std::string name) {
        return DataState::Callback([this, name](const std::any& o, const std::any& n) {
            calls.push_back(name + " " + std::to_string(std::any_cast<int>(o)) + "->" +
                            std::to_string(std::any_cast<int>(n)));
        });
    }
};

class DataStateTest : public ::testing::Test {
protected:
    DataState state;
    Recorder r;
};

TEST_F(DataStateTest, PathsMakeLeavesAndOnlyTheLastSegmentNamesTheValue) {
    state.Set<int>("a.b.c", 5);
    int value = -1;
    EXPECT_FALSE(state.TryGet<int>("a.b", value));
    // A miss overwrites the output as well: -1 becomes the type's default 0.
    EXPECT_EQ(value, 0);
    EXPECT_EQ(state.Get<int>("a.b.c"), 5);
    EXPECT_FALSE(state.TryGet<int>("x.b.c", value));
    // A value and a leaf may share a name.
    state.Set<int>("a.b", 7);
    EXPECT_EQ(state.Get<int>("a.b"), 7);
    EXPECT_EQ(state.Get<int>("a.b.c"), 5);
}

TEST_F(DataStateTest, AnotherTypeAtAPathIsAnInvalidCastBeforeAnythingIsStored) {
    state.Set<int>("a", 1);
    EXPECT_THROW(state.Get<std::string>("a"), engine::InvalidCastException);
    EXPECT_THROW(state.Set<float>("a", 2.0f), engine::InvalidCastException);
    EXPECT_EQ(state.Get<int>("a"), 1);
    // A stored null comes back as null and found.
    state.Set<std::shared_ptr<int>>("p", nullptr);
    // Starts out non-null, so a null afterwards must have come from the store.
    std::shared_ptr<int> p = std::make_shared<int>(3);
    EXPECT_TRUE(state.TryGet("p", p));
    EXPECT_EQ(p, nullptr);
}

TEST_F(DataStateTest, ListenersOfTheExactPathHearEverySet) {
    state.AddListener("a.b", r.As("ab"));
    state.AddListener("a", r.As("a"));
    state.AddListener("a.b.c", r.As("abc"));
    state.Set<int>("a.b", 5);
    state.Set<int>("a.b", 5);
    // Setting an equal value still calls the listener, and the first call reports 0 because
    // nothing was stored. The listeners on the parent "a" and the child "a.b.c" hear nothing.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"ab 0->5", "ab 5->5"}));
    state.Remove("a.b");  // no listener
    EXPECT_EQ(r.calls.size(), 2u);
}

TEST_F(DataStateTest, GroupsAndRemoval) {
    state.AddListener("v", r.As("default"));
    // Listeners added from here on belong to "hud", until Stop drops them on both "v" and "w"; the
    // one added earlier stays.
    state.Listen("hud");
    state.AddListener("v", r.As("hud1"));
    state.AddListener("w", r.As("hud2"));
    EXPECT_EQ(state.GetListeners("v").size(), 2u);
    state.Stop("hud");
    state.Set<int>("v", 1);
    state.Set<int>("w", 1);
    EXPECT_EQ(r.calls, std::vector<std::string>{"default 0->1"});
    state.RemoveListener("v");
    state.Set<int>("v", 2);
    EXPECT_EQ(r.calls.size(), 1u);
}

TEST_F(DataStateTest, ListenerMayChangeTheListWhileCalled) {
    state.AddListener("v", DataState::Callback([this](const std::any&, const std::any&) {
                          r.calls.push_back("first");
                          state.RemoveListener("v");
                          state.AddListener("v", r.As("added"));
                      }));
    state.AddListener("v", r.As("second"));
    state.Set<int>("v", 1);
    // A running Set works with the listeners it began with: "second" is still called after its
    // removal, and "added" has to wait for the next Set. The first callback also goes on using its
    // captures after removing itself, so it must be kept alive until it returns.
    EXPECT_EQ(r.calls, (std::vector<std::string>{"first", "second 0->1"}));
}

TEST_F(DataStateTest, RemoveTakesTheValueAndItsSubtreeOnlyWhenTheValueExists) {
    state.Set<int>("a.x", 2);
    state.Remove("a");
    EXPECT_EQ(state.Get<int>("a.x"), 2);  // no value "a": nothing removed
    // The same Remove takes "a.x" along once "a" has a value of its own.
    state.Set<int>("a", 1);
    state.Remove("a");
    int value = 0;
    EXPECT_FALSE(state.TryGet<int>("a", value));
    EXPECT_FALSE(state.TryGet<int>("a.x", value));
}

}  // namespace
