/*
 * Pins down how a component type keeps one registered instance through creation on demand,
 * creation by hand, destruction and scene unloads. Instance may create an object, while
 * InstanceIfExist just reports the registered one, so the tests use the latter where asking must
 * not change the state. The first component to awake registers itself; a later one lives on
 * unregistered but still counts as alive.
 */
#include "framework/SingletonBehaviour.h"
#include "support/EngineTest.h"

using namespace engine;

namespace {

class Manager : public SingletonBehaviour<Manager> {};

class SingletonTest : public testsupport::EngineTest {};

TEST_F(SingletonTest, InstanceMakesOneObjectUnderAutoSingletons) {
    Manager* m = Manager::Instance();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->gameObject()->name(), "Manager");
    EXPECT_EQ(m->transform()->parent()->gameObject()->name(), "AutoSingletons");
    EXPECT_EQ(log->messages(LogType::Warning), std::vector<std::string>{"Create singleton : Manager"});
    EXPECT_EQ(Manager::Instance(), m);
    EXPECT_EQ(log->messages(LogType::Warning).size(), 1u);
    engine->UnloadScene();  // the root survives scene unloads
    EXPECT_EQ(Manager::InstanceIfExist(), m);
}

TEST_F(SingletonTest, SecondObjectStaysUnregisteredAndIsNeverPromoted) {
    EXPECT_EQ(Manager::InstanceIfExist(), nullptr);
    auto* first = GameObject::Create("A")->AddComponent<Manager>();
    auto* second = GameObject::Create("B")->AddComponent<Manager>();
    EXPECT_TRUE(log->Contains(LogType::Warning, "More than one awake of SingletonBehaviour Manager"));
    EXPECT_EQ(Manager::Instance(), first);
    // Destroying the unregistered component must leave the registration of the first one alone.
    Object::DestroyImmediate(second->gameObject());
    EXPECT_EQ(Manager::Instance(), first);

    // The registered one goes while another lives: the count is not 0, so a
    // third object is made rather than the survivor promoted.
    auto* survivor = GameObject::Create("C")->AddComponent<Manager>();
    Object::DestroyImmediate(first->gameObject());
    EXPECT_EQ(Manager::InstanceIfExist(), nullptr);
    Manager* third = Manager::Instance();
    EXPECT_NE(third, nullptr);
    EXPECT_NE(third, survivor);
}

TEST_F(SingletonTest, AfterTheLastObjectGoesInstanceAnswersNull) {
    Manager* m = Manager::Instance();
    Object::DestroyImmediate(m->gameObject());
    // With no component left alive, Instance makes no replacement. It is asked twice to show that
    // the first null does not lead to a new object on the next call.
    EXPECT_EQ(Manager::Instance(), nullptr);
    EXPECT_EQ(Manager::Instance(), nullptr);
    // A new object still registers itself.
    auto* again = GameObject::Create("Again")->AddComponent<Manager>();
    EXPECT_EQ(Manager::Instance(), again);
}

TEST_F(SingletonTest, ReleaseBuildLogsNothing) {
    // Switched off before the first Instance call, because that call is the one that would log the
    // creation warning.
    Debug::SetDebugBuild(false);
    Manager::Instance();
    EXPECT_TRUE(log->entries().empty());
}

}  // namespace
