#include <string>
#include <vector>

#include "platform/core/Delegate.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Counter : public Component {
public:
    int calls = 0;
    void Add(int) { ++calls; }
    int Answer() { return 42; }
    std::string Name() { return "counter"; }
};

class BoundDelegateTest : public testsupport::EngineTest {};

TEST_F(BoundDelegateTest, ADelegateBoundToADestroyedObjectCallsNothing) {
    auto* counter = GameObject::Create("Counter")->AddComponent<Counter>();
    Action<int> add(counter, &Counter::Add);
    Func<int()> answer(counter, &Counter::Answer);
    Func<std::string()> name(counter, &Counter::Name);
    add(1);
    EXPECT_EQ(counter->calls, 1);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(name(), "counter");

    Object::DestroyImmediate(counter->gameObject());
    add(2);  // the object's memory is gone: reaching it would be a use after free
    EXPECT_EQ(answer(), 0);
    EXPECT_EQ(name(), "");
    // It keeps its identity, so it can still be removed from a list.
    EXPECT_EQ(add.Target(), static_cast<const void*>(counter));
}

}  // namespace
