/*
 * One switch that starts as enabled, together with the type description that names the record.
 */
#pragma once
#include "host/TypeInfo.h"

namespace Modules::General::Abstraction {

// The A/B record that can switch the whole application off.
class RemoteAvailabilityAbTestData {
public:
    bool IsApplicationEnabled() const { return isApplicationEnabled_; }
    void SetIsApplicationEnabled(bool value) { isApplicationEnabled_ = value; }

private:
    bool isApplicationEnabled_ = true;
};

// Stays in the record's own namespace, where an unqualified call with its TypeTag finds it by
// argument-dependent lookup.
inline auto DescribeType(Modules::Trellis::TypeTag<RemoteAvailabilityAbTestData>) {
    return Modules::Trellis::TypeSpec<RemoteAvailabilityAbTestData>("Modules.General.Abstraction",
                                                                    "RemoteAvailabilityAbTestData");
}

}  // namespace Modules::General::Abstraction
