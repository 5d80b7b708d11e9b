/*
 * Connects a status setter to the native reachability class through the Java bridge. The
 * constructor registers the class name and passes a callback to the init method; GetNetworkStatus
 * asks the native side anew on each call.
 */
#include "framework/networking/ReachabilityAndroid.h"

#include "framework/native/KXAndroidJavaCallback.h"
#include "framework/native/KXAndroidJavaSingletone.h"

namespace Modules::Networking {

ReachabilityAndroid::ReachabilityAndroid(StatusSetter networkStatusSetter)
    : Reachability(std::move(networkStatusSetter)) {
    using Bridge = KXAndroidJavaSingletone<ReachabilityAndroid>;
    Bridge::RegisterClassName(ClassName);
    // Read through this-> because the parameter of the same name has been moved from. The lambda
    // captures this copy, not the object, so a late callback does not touch a destroyed source.
    StatusSetter setter = this->networkStatusSetter;
    Bridge::CallStatic(MethodInit, KXAndroidJavaCallback::ProxyCallback<int>(
                                       [setter](int status) {
                                           if (setter) setter(static_cast<NetworkStatus>(status));
                                       },
                                       -1));
}

NetworkStatus ReachabilityAndroid::GetNetworkStatus() {
    return static_cast<NetworkStatus>(
        KXAndroidJavaSingletone<ReachabilityAndroid>::CallStatic<int>(MethodGetNetworkStatus));
}

}  // namespace Modules::Networking
