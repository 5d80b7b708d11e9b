/*
 * Checks how type descriptions turn into display names, and how a ServiceObject converts to the
 * bases its description lists. Extra types declared here add shapes the shared fixtures lack: a
 * two-parameter generic, a nested type and a two-dimensional array. A table drives the Type-based
 * form of the name helper, and separate tests cover the object and template forms and the
 * conversions.
 */
#include <gtest/gtest.h>

#include "host/TypeNameHelper.h"
#include "tests/host/TestServices.h"

using namespace Modules::Trellis;

namespace Fixture {

template <class K, class V>
struct Pair {};
// The `2 suffix is the .NET spelling for two type parameters and must agree with the two names
// listed. The display name drops it: Fixture.Pair<,>.
inline GenericSpec DescribeGeneric(GenericTag<Pair>) { return {"Fixture", "Pair`2", {"TKey", "TValue"}}; }
template <class K, class V>
auto DescribeType(TypeTag<Pair<K, V>>) {
    // The template keyword is required because TypeSpec<Pair<K, V>> depends on K and V; without it
    // the < would parse as less-than.
    return TypeSpec<Pair<K, V>>::template Generic<Pair, K, V>();
}

struct Outer {
    struct Inner {};
};
inline auto DescribeType(TypeTag<Outer>) { return TypeSpec<Outer>("Fixture", "Outer"); }
// Gives only its own name. The Outer+ part of the expected Fixture.Outer+Inner comes from
// NestedIn.
inline auto DescribeType(TypeTag<Outer::Inner>) { return TypeSpec<Outer::Inner>("Fixture", "Inner").NestedIn<Outer>(); }

struct Grid {};
// An empty struct described as an int array of rank 2, which prints with one comma: int[,].
inline auto DescribeType(TypeTag<Grid>) { return TypeSpec<Grid>::ArrayOf<int>(2); }

}  // namespace Fixture

namespace {

// One table row; what labels a failure, and type may be null.
struct NameCase {
    const char* what;
    Type type;
    bool fullName;
    bool parameterNames;
    const char* expected;
};

// parameterNames makes a difference for the open generic: false leaves <,> and true gives <TKey,
// TValue>. Closed generics print their arguments, and fullName reaches into those too, so the
// simple form is IReadOnlyList<ServiceA>.
TEST(TypeNameHelperTest, DisplayNamesFollowTheFrameworkRules) {
    const Type pairDefinition = GenericDefinition<Fixture::Pair>::Get();
    const NameCase cases[] = {
        {"keyword", TypeOf<int>(), true, false, "int"},
        {"keyword", TypeOf<std::string>(), true, false, "string"},
        {"keyword", TypeOf<bool>(), false, false, "bool"},
        {"plain, full", TypeOf<Fixture::ServiceA>(), true, false, "Fixture.ServiceA"},
        {"plain, simple", TypeOf<Fixture::ServiceA>(), false, false, "ServiceA"},
        {"nested", TypeOf<Fixture::Outer::Inner>(), true, false, "Fixture.Outer+Inner"},
        {"generic", TypeOf<IReadOnlyList<Fixture::ServiceA>>(), true, false,
         "System.Collections.Generic.IReadOnlyList<Fixture.ServiceA>"},
        {"generic, simple", TypeOf<IReadOnlyList<Fixture::ServiceA>>(), false, false, "IReadOnlyList<ServiceA>"},
        {"generic of generic", TypeOf<Fixture::Pair<int, IReadOnlyList<std::string>>>(), true, false,
         "Fixture.Pair<int, System.Collections.Generic.IReadOnlyList<string>>"},
        {"array", TypeOf<ReadOnlyList<int>>(), true, false, "int[]"},
        {"jagged array", TypeOf<ReadOnlyList<ReadOnlyList<Fixture::ServiceA>>>(), true, false, "Fixture.ServiceA[][]"},
        {"two dimensions", TypeOf<Fixture::Grid>(), true, false, "int[,]"},
        {"open generic", pairDefinition, true, false, "Fixture.Pair<,>"},
        {"open generic, names", pairDefinition, true, true, "Fixture.Pair<TKey, TValue>"},
        {"none", nullptr, true, false, ""},
    };
    for (const NameCase& c : cases) {
        EXPECT_EQ(TypeNameHelper::GetTypeDisplayName(c.type, c.fullName, c.parameterNames), c.expected) << c.what;
    }
}

TEST(TypeNameHelperTest, ObjectFormNamesTheRuntimeTypeOrNothing) {
    // An empty object yields nullopt, whereas a null Type in the table above yields a string.
    EXPECT_EQ(TypeNameHelper::GetTypeDisplayName(ServiceObject()), std::nullopt);
    auto a = ServiceObject::Of(std::make_shared<Fixture::ServiceA>());
    EXPECT_EQ(TypeNameHelper::GetTypeDisplayName(a), "Fixture.ServiceA");
    EXPECT_EQ(TypeNameHelper::GetTypeDisplayName<Fixture::IService>(), "Fixture.IService");
}

TEST(TypeInfoTest, ObjectsConvertToRegisteredBasesOnly) {
    auto a = ServiceObject::Of(std::make_shared<Fixture::ServiceA>());
    auto asOther = a.As<Fixture::IOther>();
    ASSERT_NE(asOther, nullptr);
    // The cast to const void* recovers the address of the whole ServiceA. Comparing the raw IOther
    // pointer would fail, since that base sits at an offset inside the object.
    EXPECT_EQ(dynamic_cast<const void*>(asOther.get()), a.Get());
    EXPECT_NE(a.As<Fixture::IService>(), nullptr);
    EXPECT_EQ(a.As<Fixture::ServiceB>(), nullptr);
    // Assignability runs one way: a base accepts the derived type, but not the reverse.
    EXPECT_TRUE(TypeOf<Fixture::IService>()->IsAssignableFrom(TypeOf<Fixture::ServiceA>()));
    EXPECT_FALSE(TypeOf<Fixture::ServiceA>()->IsAssignableFrom(TypeOf<Fixture::IService>()));
    // Disposability is found without being listed.
    auto tracked =
        ServiceObject::Of(std::make_shared<Fixture::TrackedOne>("one", std::make_shared<Fixture::Journal>()));
    EXPECT_NE(tracked.As<IDisposable>(), nullptr);
}

}  // namespace
