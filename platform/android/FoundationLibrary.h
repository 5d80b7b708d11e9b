#pragma once

namespace engine::android {

// The desktop stand-in of the framework's own Android library
// (org.trellis.foundation), registered as built-in Java classes:
//
// - "org.trellis.foundation.apphost.AppHost": static "run"() starts the Java
//   half of the application host; here it only notes the call in the
//   device log ("AppHost: run").
// - The callback interfaces of org.trellis.foundation.callbacks, one per
//   value kind, each declaring "onComplete" with that value (none for the
//   void kind; a JSON text for the JSON kind).
class FoundationLibrary {
public:
    static constexpr const char* AppHostClass = "org.trellis.foundation.apphost.AppHost";
    static constexpr const char* AppHostRunMethod = "run";

    static constexpr const char* BooleanCallbackInterface = "org.trellis.foundation.callbacks.IBooleanCallback";
    static constexpr const char* Int32CallbackInterface = "org.trellis.foundation.callbacks.IInt32Callback";
    static constexpr const char* StringCallbackInterface = "org.trellis.foundation.callbacks.IStringCallback";
    static constexpr const char* VoidCallbackInterface = "org.trellis.foundation.callbacks.IVoidCallback";
    static constexpr const char* JsonCallbackInterface = "org.trellis.foundation.callbacks.IJsonCallback";
    static constexpr const char* CallbackMethod = "onComplete";
};

}  // namespace engine::android
