/*
 * Completes at once as ServiceA does but logs nothing when it is created or started, so Test alone
 * leaves a trace in the log.
 */
#include "framework/init/sample/ServiceAMock.h"

#include "framework/CustomDebug.h"

namespace Modules::General::InitializationQueue::Sample {

void ServiceAMock::InitilizeService(Trellis::Ioc::IServiceContainer&, engine::Action<> onCompleteCallback,
                                    ErrorCallback) {
    onCompleteCallback();
}

void ServiceAMock::Test() { CustomDebug::Log("ServiceAMock::Test"); }

}  // namespace Modules::General::InitializationQueue::Sample
