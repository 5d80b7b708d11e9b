// The frame scheduler as a start-up queue service: a scene component, so the
// configuration gives it a template that carries a "Scheduler" component.
#include "framework/Scheduler.h"
#include "framework/Services.h"
#include "framework/init/InitQueueServiceRegistry.h"
#include "platform/resources/ComponentRegistry.h"

namespace Modules::General {

inline InitializationQueue::InitQueueServiceAttribute DescribeInitQueueService(Trellis::TypeTag<Scheduler>) {
    return InitializationQueue::InitQueueServiceAttribute(-250, Trellis::TypeOf<Abstraction::IScheduler>(), {});
}

ENGINE_REGISTER_COMPONENT(Scheduler);
INIT_QUEUE_REGISTER_SERVICE(Scheduler);

}  // namespace Modules::General
