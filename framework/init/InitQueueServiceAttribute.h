#pragma once
#include <utility>
#include <vector>

#include "host/TypeInfo.h"

namespace Modules::General::InitializationQueue {

// A start-up queue service's fixed start order and the interface it is
// published under. A class carries it through an overload found by
// argument-dependent lookup, next to its definition:
//
//   inline InitQueueServiceAttribute DescribeInitQueueService(Trellis::TypeTag<MyService>) {
//       return InitQueueServiceAttribute(5, Trellis::TypeOf<IMyService>(), {});
//   }
//
// Dependencies are kept for the record; the queue never reads them.
class InitQueueServiceAttribute {
public:
    explicit InitQueueServiceAttribute(int order) : order_(order) {}
    InitQueueServiceAttribute(int order, Trellis::Type bindTo, std::vector<Trellis::Type> dependencies)
        : order_(order), bindTo_(bindTo) {
        for (Trellis::Type t : dependencies) {
            if (t) dependencies_.push_back(t);
        }
    }

    int Order() const { return order_; }
    // Null when the service is published under no interface.
    Trellis::Type BindTo() const { return bindTo_; }
    const std::vector<Trellis::Type>& Dependencies() const { return dependencies_; }

private:
    int order_ = 0;
    Trellis::Type bindTo_ = nullptr;
    std::vector<Trellis::Type> dependencies_;
};

template <class T>
concept HasInitQueueService = requires {
    { DescribeInitQueueService(Trellis::TypeTag<T>{}) } -> std::convertible_to<InitQueueServiceAttribute>;
};

}  // namespace Modules::General::InitializationQueue
