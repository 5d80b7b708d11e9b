/*
 * Pairs small C++ types with DescribeType overloads that return a TypeSpec naming the type and,
 * where listed, its bases and constructors. The overloads sit in the same namespace as the types,
 * so argument-dependent lookup on a TypeTag can find them from library code. Descriptions are
 * written by hand and must follow the classes: a Ctor lists parameters in the constructor's order,
 * by pointee type where the constructor takes a shared_ptr. Several types record which constructor
 * built them, and Tracked objects write to a shared Journal, so a test can read back what
 * happened.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "host/Ioc/IServiceContainer.h"
#include "host/TypeInfo.h"

// Small registered types the container tests resolve.
namespace Fixture {

using Modules::Trellis::Ctor;
using Modules::Trellis::TypeSpec;
using Modules::Trellis::TypeTag;

struct IService {
    virtual ~IService() = default;
};
struct IOther {
    virtual ~IOther() = default;
};
// Two polymorphic bases put the IOther part at a different address from the ServiceA object, so a
// conversion that merely reinterprets the pointer would be caught.
struct ServiceA : IService, IOther {};
struct ServiceB : IService {};
struct ServiceC : IService {};
struct NoBases {};

inline auto DescribeType(TypeTag<IService>) { return TypeSpec<IService>("Fixture", "IService"); }
inline auto DescribeType(TypeTag<IOther>) { return TypeSpec<IOther>("Fixture", "IOther"); }
inline auto DescribeType(TypeTag<ServiceA>) {
    return TypeSpec<ServiceA>("Fixture", "ServiceA").Implements<IService, IOther>().Constructors<Ctor<>>();
}
inline auto DescribeType(TypeTag<ServiceB>) {
    return TypeSpec<ServiceB>("Fixture", "ServiceB").Implements<IService>().Constructors<Ctor<>>();
}
inline auto DescribeType(TypeTag<ServiceC>) {
    return TypeSpec<ServiceC>("Fixture", "ServiceC").Implements<IService>().Constructors<Ctor<>>();
}
inline auto DescribeType(TypeTag<NoBases>) { return TypeSpec<NoBases>("Fixture", "NoBases").Constructors<Ctor<>>(); }

// Records its disposal in a shared journal.
struct Journal {
    std::vector<std::string> disposed;
};
class Tracked : public Modules::Trellis::IDisposable {
public:
    explicit Tracked(std::string name, std::shared_ptr<Journal> journal)
        : name(std::move(name)), journal(std::move(journal)) {}
    // Appends on each call with no guard, so a second disposal shows up as a duplicate name and
    // the journal's order is the disposal order. The journal pointer must not be null.
    void Dispose() override { journal->disposed.push_back(name); }
    std::string name;
    std::shared_ptr<Journal> journal;
};
struct TrackedOne : Tracked {
    using Tracked::Tracked;
};
struct TrackedTwo : Tracked {
    using Tracked::Tracked;
};
// Lists neither IDisposable nor a constructor: the constructor needs a name and a journal, so a
// test builds the object itself.
inline auto DescribeType(TypeTag<TrackedOne>) { return TypeSpec<TrackedOne>("Fixture", "TrackedOne"); }
inline auto DescribeType(TypeTag<TrackedTwo>) { return TypeSpec<TrackedTwo>("Fixture", "TrackedTwo"); }

// Constructor selection.
struct DepA {};
struct DepB {};
struct DepC {};
inline auto DescribeType(TypeTag<DepA>) { return TypeSpec<DepA>("Fixture", "DepA").Constructors<Ctor<>>(); }
inline auto DescribeType(TypeTag<DepB>) { return TypeSpec<DepB>("Fixture", "DepB").Constructors<Ctor<>>(); }
inline auto DescribeType(TypeTag<DepC>) { return TypeSpec<DepC>("Fixture", "DepC").Constructors<Ctor<>>(); }

// Which constructor ran, by its parameters.
struct Made {
    std::string by;
    std::shared_ptr<DepA> a;
    std::shared_ptr<DepB> b;
    std::shared_ptr<DepC> c;
};
// The parameter lists nest: (A, B) contains (A), which contains (). With only DepA available, the
// one-parameter and the parameterless constructors can both be satisfied.
struct Nested : Made {
    Nested(std::shared_ptr<DepA> a, std::shared_ptr<DepB> b) : Made{"AB", a, b, nullptr} {}
    explicit Nested(std::shared_ptr<DepA> a) : Made{"A", a, nullptr, nullptr} {}
    Nested() : Made{"", nullptr, nullptr, nullptr} {}
};
// Neither parameter list contains the other, so when DepA and DepB are both available, two
// constructors of equal length fit and length can't decide between them.
struct Disjoint : Made {
    explicit Disjoint(std::shared_ptr<DepA> a) : Made{"A", a, nullptr, nullptr} {}
    explicit Disjoint(std::shared_ptr<DepB> b) : Made{"B", nullptr, b, nullptr} {}
};
// With DepA and DepC available but not DepB, the longer constructor can't be satisfied and only
// the DepC one remains, giving "C".
struct Fallback : Made {
    Fallback(std::shared_ptr<DepA> a, std::shared_ptr<DepB> b) : Made{"AB", a, b, nullptr} {}
    explicit Fallback(std::shared_ptr<DepC> c) : Made{"C", nullptr, nullptr, c} {}
};
// C++ could default-construct this, but its description lists no constructor.
struct Unmakeable {};
inline auto DescribeType(TypeTag<Nested>) {
    return TypeSpec<Nested>("Fixture", "Nested").Constructors<Ctor<DepA, DepB>, Ctor<DepA>, Ctor<>>();
}
inline auto DescribeType(TypeTag<Disjoint>) {
    return TypeSpec<Disjoint>("Fixture", "Disjoint").Constructors<Ctor<DepA>, Ctor<DepB>>();
}
inline auto DescribeType(TypeTag<Fallback>) {
    return TypeSpec<Fallback>("Fixture", "Fallback").Constructors<Ctor<DepA, DepB>, Ctor<DepC>>();
}
inline auto DescribeType(TypeTag<Unmakeable>) { return TypeSpec<Unmakeable>("Fixture", "Unmakeable"); }

// A cycle: CycleA needs CycleB needs CycleA.
struct CycleB;
struct CycleA {
    // The forward declaration is enough because only a shared_ptr to CycleB is taken. The argument
    // isn't stored, so no ownership cycle would arise either.
    explicit CycleA(std::shared_ptr<CycleB>) {}
};
struct CycleB {
    explicit CycleB(std::shared_ptr<CycleA>) {}
};
inline auto DescribeType(TypeTag<CycleA>) { return TypeSpec<CycleA>("Fixture", "CycleA").Constructors<Ctor<CycleB>>(); }
inline auto DescribeType(TypeTag<CycleB>) { return TypeSpec<CycleB>("Fixture", "CycleB").Constructors<Ctor<CycleA>>(); }

// Takes every IService and a plain value.
struct Gatherer {
    Gatherer(std::shared_ptr<const Modules::Trellis::ReadOnlyList<IService>> all, int number)
        : all(std::move(all)), number(number) {}
    std::shared_ptr<const Modules::Trellis::ReadOnlyList<IService>> all;
    int number;
};
// The description names the IReadOnlyList interface, while the C++ parameter is a shared_ptr to a
// const ReadOnlyList. The int is passed by value, without a shared_ptr.
inline auto DescribeType(TypeTag<Gatherer>) {
    return TypeSpec<Gatherer>("Fixture", "Gatherer")
        .Constructors<Ctor<Modules::Trellis::IReadOnlyList<IService>, int>>();
}

// Takes the container's own abstractions.
struct ProviderUser {
    ProviderUser(std::shared_ptr<Modules::Trellis::Ioc::IServiceProvider> provider,
                 std::shared_ptr<Modules::Trellis::Ioc::IServiceScopeFactory> factory)
        : provider(std::move(provider)), factory(std::move(factory)) {}
    // Shared ownership keeps the provider alive for as long as this object lives.
    std::shared_ptr<Modules::Trellis::Ioc::IServiceProvider> provider;
    std::shared_ptr<Modules::Trellis::Ioc::IServiceScopeFactory> factory;
};
inline auto DescribeType(TypeTag<ProviderUser>) {
    return TypeSpec<ProviderUser>("Fixture", "ProviderUser")
        .Constructors<Ctor<Modules::Trellis::Ioc::IServiceProvider, Modules::Trellis::Ioc::IServiceScopeFactory>>();
}

}  // namespace Fixture
