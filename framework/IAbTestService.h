#pragma once
#include <memory>

#include "host/TypeInfo.h"

namespace Modules::General::Abstraction {

// The A/B test service: typed test records, asked for by their type.
class IAbTestService {
public:
    virtual ~IAbTestService() = default;

    // The record of the given type; none when the service has none.
    virtual Modules::Trellis::ServiceObject GetTestData(Modules::Trellis::Type) { return {}; }

    // The record as a T; null when there is none of that type.
    template <class T>
    std::shared_ptr<T> GetTestData() {
        return GetTestData(Modules::Trellis::TypeOf<T>()).template As<T>();
    }
};

inline auto DescribeType(Modules::Trellis::TypeTag<IAbTestService>) {
    return Modules::Trellis::TypeSpec<IAbTestService>("Modules.General.Abstraction", "IAbTestService");
}

}  // namespace Modules::General::Abstraction
