#pragma once
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Debug.h"
#include "platform/math/Rect.h"

// The receiver of the publisher SDK's messages on "QYSdk": each message runs
// the callback QYSDK holds for it. It also forwards error, assertion and
// exception log entries of the main thread to the SDK's error log, and
// answers the SDK's screenshot request.
class QYSDKBehaviour : public engine::Component {
public:
    // Reports longer than this many UTF-8 bytes are cut.
    static constexpr std::size_t kMaxReportBytes = 10240;

    // The first receiver made; cleared when a receiver is destroyed.
    static QYSDKBehaviour* Instance();

    void Awake() override;
    void OnDestroy() override;

    // The log hook.
    void HandleMessage(const std::string& logString, const std::string& logStackTrace, engine::LogType type);
    // The text cut to kMaxReportBytes; a character cut in two becomes U+FFFD.
    static std::string ReturenString(const std::string& tempLog);
    // Sends errors, assertions and exceptions to the SDK's error log.
    static void PostInfo(engine::LogType type, const std::string& log);

    // The last entry that passed the hook's first two checks.
    const std::string& lastLogString() const;
    const std::string& lastLogStackTrace() const;
    engine::LogType lastLogType() const;

    // The screenshot routine: waits for the end of the frame, writes the
    // screen as PNG under the device's storage folder and tells the SDK.
    engine::Routine CaptureScreenshot2(engine::Rect rect, std::string filePath);

    struct LogHook;

private:
    void OnCapture(const std::string& filePath);

    // Shared with the log listener, which outlives the component.
    std::shared_ptr<LogHook> hook_;
};
