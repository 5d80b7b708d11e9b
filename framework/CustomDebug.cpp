/*
 * Passes plain text to the engine log when Enable allows; the header's value and format templates
 * end here, so their messages meet that test twice, first before the text is built.
 */
#include "framework/CustomDebug.h"

#include "platform/core/Debug.h"

bool CustomDebug::Enable() { return engine::Debug::isDebugBuild(); }

void CustomDebug::Log(std::string_view message, const engine::Object* context) {
    if (Enable()) engine::Debug::Log(message, context);
}

void CustomDebug::LogWarning(std::string_view message, const engine::Object* context) {
    if (Enable()) engine::Debug::LogWarning(message, context);
}

void CustomDebug::LogError(std::string_view message, const engine::Object* context) {
    if (Enable()) engine::Debug::LogError(message, context);
}
