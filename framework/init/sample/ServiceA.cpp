/*
 * Logs each step of a service that needs no set-up: it completes inside the start call itself and
 * leaves the error callback unused.
 */
#include "framework/init/sample/ServiceA.h"

#include "framework/CustomDebug.h"

namespace Modules::General::InitializationQueue::Sample {

ServiceA::ServiceA() { CustomDebug::Log("ServiceA"); }

void ServiceA::InitilizeService(Trellis::Ioc::IServiceContainer&, engine::Action<> onCompleteCallback, ErrorCallback) {
    CustomDebug::Log("ServiceA:: register");
    onCompleteCallback();
}

void ServiceA::Test() { CustomDebug::Log("ServiceA::Test"); }

}  // namespace Modules::General::InitializationQueue::Sample
