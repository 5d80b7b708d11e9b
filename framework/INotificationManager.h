#pragma once
#include "host/TypeInfo.h"

namespace Modules::Notification {

// The contract of the notification manager, looked up through Services; its operations come
// with the service that implements it.
class INotificationManager {
public:
    virtual ~INotificationManager() = default;
};

inline auto DescribeType(Modules::Trellis::TypeTag<INotificationManager>) {
    return Modules::Trellis::TypeSpec<INotificationManager>("Modules.Notification", "INotificationManager");
}

}  // namespace Modules::Notification
