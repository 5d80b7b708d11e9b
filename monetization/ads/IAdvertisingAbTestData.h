#pragma once

namespace Modules::General::Abstraction {

// The mark of every tuning object handed to the advertising manager; the
// manager sorts them by the more specific interfaces.
class IAdvertisingAbTestData {
public:
    virtual ~IAdvertisingAbTestData() = default;
};

}  // namespace Modules::General::Abstraction
