/*
 * Exercises the configuration queue, the splash text forms and reflection by member name. The
 * queue tests follow steps through a pending task and a thrown exception, checking what has run
 * and what is still queued. The reflection tests work on Door, whose members become reachable
 * through the hand-written list in DescribeMembers and the registration macro, while Window has a
 * type description but no member list. Values carry over from one check to the next within a test,
 * so the order of statements matters.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/ConfigurationQueue.h"
#include "host/Reflection/ReflectionHelper.h"
#include "host/Utilities/PlatformInfo.h"
#include "host/Utilities/PlatformSplash.h"
#include "support/EngineTest.h"

namespace ReflectFixture {

class Door {
public:
    int width = 3;
    static inline std::string maker = "acme";
    int Width() const { return width; }
    void SetWidth(int w) { width = w; }
    std::string Label() const { return "door " + std::to_string(width); }
    // Returns the new width, not the amount added: from 10, Widen(2, true) adds 2 * 2 and returns
    // 14.
    int Widen(int by, bool twice) { return width += twice ? 2 * by : by; }
    static int Count() { return count; }
    static std::string Join(std::string a, int b) { return a + std::to_string(b); }
    static inline int count = 7;

private:
    bool locked = true;
    // Friendship lets DescribeMembers take the address of the private field locked.
    friend auto DescribeMembers(Modules::Trellis::TypeTag<Door>);
};

inline auto DescribeType(Modules::Trellis::TypeTag<Door>) {
    return Modules::Trellis::TypeSpec<Door>("ReflectFixture", "Door").Constructors<Modules::Trellis::Ctor<>>();
}
// Lookups go by the access given here, not by C++ access: Join is public in the class but listed
// as NonPublic. Label has no setter, so writing it throws. Parameter names are given as strings
// because C++ can't recover them from a member pointer.
inline auto DescribeMembers(Modules::Trellis::TypeTag<Door>) {
    using namespace Modules::Trellis::Reflection;
    return MembersOf<Door>()
        .Field("width", &Door::width)
        .Field("locked", &Door::locked, Access::NonPublic)
        .StaticField("maker", &Door::maker)
        .Property("Width", &Door::Width, &Door::SetWidth)
        .Property("Label", &Door::Label)
        .StaticProperty("Count", &Door::Count)
        .Method("Widen", &Door::Widen, {"by", "twice"})
        .StaticMethod("Join", &Door::Join, {"a", "b"}, Access::NonPublic);
}

// Described as a type but without members, so looking up a property on it finds null.
struct Window {};
inline auto DescribeType(Modules::Trellis::TypeTag<Window>) {
    return Modules::Trellis::TypeSpec<Window>("ReflectFixture", "Window");
}

}  // namespace ReflectFixture

TRELLIS_REGISTER_MEMBERS(ReflectFixture::Door);

namespace {

using namespace Modules::Trellis;
using namespace Modules::Trellis::Reflection;
using ReflectFixture::Door;

class ConfigurationQueueTest : public testsupport::EngineTest {};

// Step A queues C behind the already waiting B, and B then returns a task that stays pending until
// the gate is set. Process therefore stops after A and B, and C runs once the gate opens. The
// steps hold the queue and the gate by reference, so both must outlive the run.
TEST_F(ConfigurationQueueTest, StepsRunInOrderIncludingStepsAddedWhileProcessing) {
    ConfigurationQueue<std::vector<std::string>*> queue;
    std::vector<std::string> config;
    engine::TaskCompletionSource<> gate;
    queue.Add([&](std::vector<std::string>* c) {
        c->push_back("A");
        queue.Add([](std::vector<std::string>* c2) { c2->push_back("C"); });
    });
    queue.Add([&](std::vector<std::string>* c) {
        c->push_back("B");
        return gate.GetTask();
    });
    auto run = queue.Process(&config);
    // Holds before the engine is pumped: Process runs steps in the caller until one returns an
    // unfinished task.
    EXPECT_EQ(config, (std::vector<std::string>{"A", "B"}));
    gate.TrySetResult();
    ASSERT_TRUE(engine->RunUntil([&] { return run.IsCompleted(); }, 3));
    EXPECT_TRUE(run.IsCompletedSuccessfully());
    EXPECT_EQ(config, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(queue.Count(), 0);
}

TEST_F(ConfigurationQueueTest, AFailingStepLeavesTheRestForTheNextProcess) {
    ConfigurationQueue<int*> queue;
    int runs = 0;
    queue.Add([&](int*) { ++runs; });
    // The explicit return type is needed, as a body that only throws would deduce void. The throw
    // happens before any task exists, yet it reaches the caller as a faulted task, not as an
    // exception from Process.
    queue.Add([](int*) -> engine::Task<> { throw std::runtime_error("second broke"); });
    queue.Add([&](int*) { ++runs; });
    auto first = queue.Process(&runs);
    ASSERT_TRUE(first.IsFaulted());
    EXPECT_EQ(runs, 1);
    // The failing step has left the queue too, so one step remains of three. The next Process runs
    // it without repeating the failure, taking runs from 1 to 2.
    EXPECT_EQ(queue.Count(), 1);
    EXPECT_TRUE(queue.Process(&runs).IsCompletedSuccessfully());
    EXPECT_EQ(runs, 2);
}

// Size appears only when width and height are both nonzero, and Universal is left out of the text.
// A name with neither keeps its trailing space, as in "Phone ". A blank name is trimmed, so 800x0
// with Landscape gives just "(Landscape)".
TEST(PlatformSplashTest, TextFormsAndTheStoreTarget) {
    using Utilities::PlatformSplash;
    using Utilities::PlatformSplashOrientation;
    struct Row {
        PlatformSplash splash;
        const char* text;
    };
    const Row rows[] = {
        {PlatformSplash("p", "Phone", 1080, 1920, 0, PlatformSplashOrientation::Portrait),
         "Phone (1080x1920, Portrait)"},
        {PlatformSplash("p", "Phone", 0, PlatformSplashOrientation::Portrait), "Phone (Portrait)"},
        {PlatformSplash("p", "Phone", 0, PlatformSplashOrientation::Universal), "Phone "},
        {PlatformSplash("p", "Tablet", 800, 600, 1, PlatformSplashOrientation::Universal), "Tablet (800x600)"},
        {PlatformSplash("p", "  ", 800, 0, 1, PlatformSplashOrientation::Landscape), "(Landscape)"},
        {PlatformSplash("p", "", 0, PlatformSplashOrientation::Universal), ""},
    };
    for (const auto& row : rows) EXPECT_EQ(row.splash.ToString(), row.text);
    // Row 4 is the 800x0 one, where a single zero dimension means no fixed size. Inserting a row
    // above it shifts this index.
    EXPECT_FALSE(rows[4].splash.HasFixedSize());
    // Checked while compiling, so GetAndroidTarget must stay constexpr and a different target
    // stops the build instead of failing a test.
    static_assert(Utilities::PlatformInfo::GetAndroidTarget() == Utilities::AndroidTarget::GooglePlay);
}

TEST(ReflectionHelperTest, ReadsAndWritesListedMembersByName) {
    Door door;
    const Type type = TypeOf<Door>();
    EXPECT_EQ(ReflectionHelper::GetFieldValue<int>(type, &door, "width"), 3);
    EXPECT_EQ(ReflectionHelper::GetFieldValue<bool>(type, &door, "locked"), true);
    // The instance argument picks the kind of member: null finds static ones, an object finds
    // instance ones. The same name read through &door gives nullopt.
    EXPECT_EQ(ReflectionHelper::GetFieldValue<std::string>(type, nullptr, "maker"), "acme");
    EXPECT_EQ(ReflectionHelper::GetFieldValue<std::string>(type, &door, "maker"), std::nullopt);  // static only
    EXPECT_EQ(ReflectionHelper::GetPropertyValue<int>(type, nullptr, "Count"), 7);
    EXPECT_EQ(ReflectionHelper::GetPropertyValue<std::string>(type, &door, "Label"), "door 3");

    // The property setter and the field reach the same storage, so width goes from 3 to 5 here and
    // then to 6.
    ReflectionHelper::SetPropertyValue(type, &door, "Width", 5);
    EXPECT_EQ(door.width, 5);
    ReflectionHelper::SetFieldValue(type, &door, "width", 6);
    EXPECT_EQ(door.width, 6);
    EXPECT_THROW(ReflectionHelper::SetPropertyValue(type, &door, "Label", std::string("x")), engine::ArgumentException);
    // A value of the wrong type is an ArgumentException on writing, but an InvalidCastException on
    // reading, as the next line shows.
    EXPECT_THROW(ReflectionHelper::SetFieldValue(type, &door, "width", std::string("wide")), engine::ArgumentException);
    EXPECT_THROW(ReflectionHelper::GetFieldValue<std::string>(type, &door, "width"), engine::InvalidCastException);

    // Unknown names, unlisted types and a null type find nothing.
    EXPECT_EQ(ReflectionHelper::GetFieldInfo(type, &door, "height"), nullptr);
    EXPECT_EQ(ReflectionHelper::GetFieldValue<int>(nullptr, &door, "width"), std::nullopt);
    EXPECT_EQ(ReflectionHelper::GetPropertyInfo(TypeOf<ReflectFixture::Window>(), nullptr, "Width"), nullptr);
    // Writing to an unknown name does nothing and doesn't throw, so width is still 6 afterwards.
    ReflectionHelper::SetFieldValue(type, &door, "height", 9);
    EXPECT_EQ(door.width, 6);
    // An object of another type is refused, never reinterpreted.
    ReflectFixture::Window window;
    EXPECT_THROW(ReflectionHelper::GetFieldValue<int>(type, &window, "width"), engine::ArgumentException);
}

TEST(ReflectionHelperTest, BindsCallablesWhereTheSignatureFits) {
    Door door;
    const Type type = TypeOf<Door>();
    // The last argument decides how a failed binding is reported: true throws, false returns an
    // empty callable. Both callables work on this door, so the value set through one is read
    // through the other.
    auto get = ReflectionHelper::CreateDelegateToPropertyGet<engine::Func<int()>>(type, &door, "Width", true);
    auto set = ReflectionHelper::CreateDelegateToPropertySet<engine::Action<int>>(type, &door, "Width", true);
    set(10);
    EXPECT_EQ(get(), 10);
    EXPECT_FALSE(
        ReflectionHelper::CreateDelegateToPropertyGet<engine::Func<std::string()>>(type, &door, "Width", false));
    EXPECT_THROW(ReflectionHelper::CreateDelegateToPropertySet<engine::Action<int>>(type, &door, "Label", true),
                 engine::ArgumentException);
    EXPECT_FALSE(ReflectionHelper::CreateDelegateToPropertyGet<engine::Func<int()>>(type, &door, "Nope", false));

    auto widen = ReflectionHelper::CreateDelegateToMethod<engine::Func<int(int, bool)>>(
        type, "Widen", BindingFlags::Instance | BindingFlags::Public, true, &door);
    // Starts from the width of 10 set above: 10 + 2 * 2 = 14.
    EXPECT_EQ(widen(2, true), 14);
    // The signature fits, but Widen is an instance method, so asking for Static finds nothing.
    EXPECT_FALSE((ReflectionHelper::CreateDelegateToMethod<engine::Func<int(int, bool)>>(
        type, "Widen", BindingFlags::Static | BindingFlags::Public, false, &door)));
    EXPECT_THROW((ReflectionHelper::CreateDelegateToMethod<engine::Func<int(int)>>(
                     type, "Widen", BindingFlags::Instance | BindingFlags::Public, true, &door)),
                 engine::ArgumentException);
    // Signature and Static both match; the Public flag excludes Join, which is listed as
    // NonPublic.
    EXPECT_FALSE((ReflectionHelper::CreateDelegateToMethod<engine::Func<std::string(std::string, int)>>(
        type, "Join", BindingFlags::Static | BindingFlags::Public, false)));

    // Without a callable type the result takes its arguments at run time and describes its own
    // parameters.
    DynamicMethod join =
        ReflectionHelper::CreateDelegateToMethod(type, "Join", BindingFlags::Static | BindingFlags::NonPublic);
    ASSERT_TRUE(join);
    // Stops the test here on a wrong count, because the next lines index into the list.
    ASSERT_EQ(join.Parameters().size(), 2u);
    EXPECT_EQ(join.Parameters()[0].name, "a");
    EXPECT_EQ(join.Parameters()[1].type, std::type_index(typeid(int)));
    // Arguments need their exact types: a bare "n" would be a const char*, not the std::string
    // Join takes. Here "n" and 4 join to "n4".
    EXPECT_EQ(std::any_cast<std::string>(join.Invoke({std::string("n"), 4})), "n4");
    // A wrong argument type and, below it, a missing argument are both refused with the same
    // exception.
    EXPECT_THROW(join.Invoke({4, 4}), engine::ArgumentException);
    EXPECT_THROW(join.Invoke({std::string("n")}), engine::ArgumentException);
    // This form is given no target object, so an instance method yields an empty result.
    EXPECT_FALSE(
        ReflectionHelper::CreateDelegateToMethod(type, "Widen", BindingFlags::Instance | BindingFlags::Public));
}

}  // namespace
