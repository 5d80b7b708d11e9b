/*
 * Answers its start call synchronously: the completion callback runs before InitilizeService
 * returns, and the error callback is ignored. The log lines show when each step happened.
 */
#include "framework/init/sample/ServiceB.h"

#include "framework/CustomDebug.h"

namespace Modules::General::InitializationQueue::Sample {

ServiceB::ServiceB() { CustomDebug::Log("ServiceB"); }

void ServiceB::InitilizeService(Trellis::Ioc::IServiceContainer&, engine::Action<> onCompleteCallback, ErrorCallback) {
    CustomDebug::Log("ServiceB:: register");
    onCompleteCallback();
}

void ServiceB::Test() { CustomDebug::Log("ServiceB::Test"); }

}  // namespace Modules::General::InitializationQueue::Sample
