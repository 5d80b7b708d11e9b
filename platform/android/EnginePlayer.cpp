#include "platform/android/EnginePlayer.h"

#include "platform/android/JavaObject.h"
#include "platform/android/JavaRegistry.h"

namespace engine::android {
namespace {

[[maybe_unused]] const bool registered_ = [] {
    // One activity for the whole process, as on a device.
    auto activity = std::make_shared<JavaObject>(EnginePlayer::ActivityClassName);
    JavaRegistry::AddBuiltIn(JavaClassDefinition(EnginePlayer::ClassName)
                                 .StaticField(EnginePlayer::CurrentActivityField, JavaValue{JavaObjectRef(activity)}));
    return true;
}();

}  // namespace
}  // namespace engine::android
