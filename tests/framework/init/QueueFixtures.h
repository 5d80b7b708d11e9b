/*
 * Supplies services for queue tests whose start order is a template argument and whose behaviour
 * is scripted by name. A started Fake hands its name and both callbacks to the shared journal,
 * which records the start first and then completes, reports a status, holds the completion back or
 * throws, as the replies map says. The DescribeType and DescribeInitQueueService overloads state
 * which interface and order go with a type, so a new fixture needs both kinds to be bound through
 * the queue.
 */
#pragma once
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "framework/init/IInitializableService.h"
#include "framework/init/InitQueueServiceAttribute.h"
#include "platform/core/Component.h"

// Scripted queue services: each records its start in the journal and
// answers as the journal's reply for it says.
namespace Fixture {

using Modules::General::ServicesInitialization::IInitializableService;
using Modules::General::ServicesInitialization::InitializationStatus;
namespace Trellis = Modules::Trellis;

enum class Reply { Complete, Warning, Failed, Later, Throw, Twice };

struct Journal {
    std::vector<std::string> events;
    std::map<std::string, Reply> replies;
    // Answer only stores these: a service scripted as Later stays unfinished until its entry is
    // run.
    std::vector<engine::Action<>> later;  // completions held back

    void Answer(const std::string& name, IInitializableService* self, engine::Action<> done,
                IInitializableService::ErrorCallback error) {
        events.push_back("start " + name);
        // The count check lets an unscripted name complete at once without adding it to the map.
        switch (replies.count(name) ? replies[name] : Reply::Complete) {
            case Reply::Complete:
                return done();
            case Reply::Warning:
                return error(self, InitializationStatus::Warning);
            case Reply::Failed:
                return error(self, InitializationStatus::Failed);
            case Reply::Later:
                later.push_back(done);
                return;
            // Leaves through InitilizeService before either callback has run, so the caller gets
            // an exception and no report.
            case Reply::Throw:
                throw std::runtime_error("boom");
            // Runs the same completion twice within one start, so the caller sees a duplicate
            // report.
            case Reply::Twice:
                done();
                done();
                return;
        }
    }
};
Journal& journal();

// A separate interface type per order, so Fake<1> and Fake<2> can be registered side by side.
template <int Order>
class IFake {
public:
    virtual ~IFake() = default;
};

// Order is its start order; an order of 3 binds it to no interface.
template <int Order>
class Fake : public IFake<Order>, public IInitializableService {
public:
    // Serves as the key into the replies and as the text in the events: Fake<2> is scripted as
    // "Fake2" and logged as "start Fake2".
    static std::string Name() { return "Fake" + std::to_string(Order); }
    void InitilizeService(Trellis::Ioc::IServiceContainer&, engine::Action<> done, ErrorCallback error) override {
        journal().Answer(Name(), this, std::move(done), std::move(error));
    }
};

template <int Order>
auto DescribeType(Trellis::TypeTag<IFake<Order>>) {
    return Trellis::TypeSpec<IFake<Order>>("Fixture", "IFake" + std::to_string(Order));
}
template <int Order>
auto DescribeType(Trellis::TypeTag<Fake<Order>>) {
    return Trellis::TypeSpec<Fake<Order>>("Fixture", Fake<Order>::Name()).template Implements<IFake<Order>>();
}
template <int Order>
Modules::General::InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(
    Trellis::TypeTag<Fake<Order>>) {
    if (Order == 3) return Modules::General::InitializationQueue::InitQueueServiceAttribute(Order);
    return {Order, Trellis::TypeOf<IFake<Order>>(), {nullptr}};
}

// A scene-component service (order -1), made from a template.
class QueueProbe : public engine::Component, public IFake<-1> {};
inline auto DescribeType(Trellis::TypeTag<QueueProbe>) {
    return Trellis::TypeSpec<QueueProbe>("Fixture", "QueueProbe").Implements<IFake<-1>>();
}
inline Modules::General::InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(
    Trellis::TypeTag<QueueProbe>) {
    return {-1, Trellis::TypeOf<IFake<-1>>(), {}};
}

// No attribute.
class Plain {};

}  // namespace Fixture
