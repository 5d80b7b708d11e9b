/*
 * Turns named engine messages into QYSDK callbacks through a fixed table, and passes selected log
 * entries on to the SDK. Awake makes the log hook state before adding the log listener and
 * registering the messages, so the methods that read that state need Awake to have run. A log
 * entry goes through Handle, is cut by ReturenString and leaves through PostInfo. A capture
 * message starts a coroutine that checks the path, reads the screen, writes a PNG and then reports
 * its full path.
 */
#include "publisher/sdk/QYSDKBehaviour.h"

#include <filesystem>
#include <fstream>
#include <utility>

#include "platform/camera/Screen.h"
#include "platform/core/Application.h"
#include "platform/core/MainThread.h"
#include "platform/core/Messages.h"
#include "platform/core/Object.h"
#include "platform/core/StaticState.h"
#include "platform/graphics/Texture2D.h"
#include "publisher/sdk/QYSDK.h"

// Holds the last accepted entry, used to drop immediate repeats, and the flag that stops reports
// from nesting. It is separate from the component because the listener shares ownership and may
// run after the component is gone.
struct QYSDKBehaviour::LogHook {
    std::string lastLogString;
    std::string lastLogStackTrace;
    engine::LogType lastLogType = engine::LogType::Log;
    bool sending = false;

    void Handle(const std::string& text, const std::string& trace, engine::LogType type);
};

namespace {

// The static sits inside a function, so it is built on first use and does not depend on the
// initialisation order of other source files.
engine::Ref<QYSDKBehaviour>& instance() {
    static engine::Ref<QYSDKBehaviour> r;
    return r;
}

engine::StaticReset reset_{"QYSDKBehaviour", [] { instance().Reset(); }};

using Slot = QYCallback QYSDK::*;

// The slot is a pointer to member, so the callback is looked up on the QYSDK instance when the
// message arrives, not when it is registered.
struct Route {
    const char* message;
    Slot slot;  // null: the message runs nothing
};

// Several messages may share a slot: pushMsg, pushToken and pushErrorMsg all run PUSH_MSG. The
// callback gets only the text, not the message name, so it cannot tell them apart by name.
constexpr Route kRoutes[] = {
    {"loginSuccess", &QYSDK::onloginSuccessAction},
    {"onLoginSuccess", &QYSDK::onloginSuccessAction},
    {"logoutSuccess", &QYSDK::onlogoutSuccessAction},
    {"loginError", &QYSDK::onloginErrorAction},
    {"onLogoutSuccess", nullptr},
    {"onLogoutFailed", nullptr},
    {"adStatus", &QYSDK::onadFeedBackAction},
    {"load_ad_config_success", &QYSDK::onLoad_ad_config_success},
    {"load_ad_config_fail", &QYSDK::onLoad_ad_config_fail},
    {"paySuccess", &QYSDK::onpayverifySuccess},
    {"paying", &QYSDK::onpayverifyPaying},
    {"payFail", &QYSDK::onpayverifyFail},
    {"payCancel", &QYSDK::onpayverifyCancel},
    {"onPayVerifySuccess", &QYSDK::onpayverifySuccess},
    {"onPayVerifyFail", &QYSDK::onpayverifyFail},
    {"isExitWindow", &QYSDK::onExitAction},
    {"cancelAccountDataCallback", &QYSDK::onCancelAccountDataCallback},
    {"shareSuccess", &QYSDK::onshareSuccess},
    {"shareCancel", &QYSDK::onshareCancel},
    {"shareError", &QYSDK::onshareError},
    {"ENGINE_SHARE_CALLBACK", &QYSDK::onShareCallBack},
    {"loaderSuccess", &QYSDK::onloaderSuccess},
    {"loaderFail", &QYSDK::onloaderFail},
    {"getFriendsList", &QYSDK::ongetFriendsListAction},
    {"gravityMsg", &QYSDK::onGravityMsgListion},
    {"gyroscopeMsg", &QYSDK::onGyroscopeMsgListion},
    {"locationMsg", &QYSDK::onLocationData},
    {"photoAlbumSuccess", &QYSDK::onPHOTO_Msg_Action},
    {"photoAlbumError", &QYSDK::onPHOTO_Msg_Action},
    {"pushMsg", &QYSDK::PUSH_MSG},
    {"pushToken", &QYSDK::PUSH_MSG},
    {"pushErrorMsg", &QYSDK::PUSH_MSG},
    {"is_first_run", &QYSDK::onIs_first_run},
    {"getHotUpdateConfigCallback", &QYSDK::OnGetHotUpdateConfig},
    {"verifyResultCallback", &QYSDK::onVerifyResultAction},
    {"startVerifyActivityCallback", &QYSDK::onStartVerify_Success},
    {"startVerifyActivityFailed", &QYSDK::onStartVerify_Failed},
    {"verifyIDCardCallback", &QYSDK::onVerifyIDCardCallback},
    {"verifyIDCardFailed", &QYSDK::onVerifyIDCardFailed},
    {"remainingTimeCallback", &QYSDK::onRemainingTimeCallback},
    {"realNameResultCallback", &QYSDK::onRealNameResultCallback},
    {"getABTestVersionCallBack", &QYSDK::onGetABTestVersionCallBack},
    {"permissionRequestResult", &QYSDK::onrequestPermissionCallBack},
};

void Run(Slot slot, const std::string& text) {
    // A copy: the callback may store a new one in its own slot.
    QYCallback callback = QYSDK::Instance()->*slot;
    // A slot with no callback set drops the message silently.
    if (callback) callback(text);
}

// A null result means the type is not reported. Handle and PostInfo both rely on this, so a new
// case here makes that type pass both checks.
const char* ReportFormat(engine::LogType type) {
    switch (type) {
        case engine::LogType::Error:
            return "Error: ";
        case engine::LogType::Assert:
            return "Assert: ";
        case engine::LogType::Exception:
            return "nException: ";
        default:
            return nullptr;
    }
}

// A path inside the storage folder: relative and without "..".
bool IsSafeRelativePath(const std::string& path) {
    if (path.empty() || path.front() == '/' || path.front() == '\\') return false;
    const std::filesystem::path p(path);
    if (p.is_absolute() || p.has_root_name()) return false;
    // Compares whole path components, so "a/../b" is refused while "a..b/c" passes.
    for (const auto& part : p) {
        if (part == "..") return false;
    }
    // Where the backslash is not a separator, the loop above sees "a\..\b" as one component, so
    // the raw text is searched as well.
    return path.find("\\..") == std::string::npos && path.rfind("..\\", 0) != 0;
}

}  // namespace

// [SECTION] Log hook

void QYSDKBehaviour::LogHook::Handle(const std::string& text, const std::string& trace, engine::LogType type) {
    if (!QYSDK::Instance()->bIsCollcetLog) return;
    if (text.empty() && trace.empty()) return;
    // Only a direct repeat is dropped. The entries A, B, A are all accepted, since B replaces the
    // stored A.
    if (text == lastLogString && trace == lastLogStackTrace && type == lastLogType) return;
    // Stored before the type and sending checks, so a plain log entry, or one raised during a
    // send, also becomes the last entry.
    lastLogString = text;
    lastLogStackTrace = trace;
    lastLogType = type;
    const char* prefix = ReportFormat(type);
    if (!prefix) return;
    // A failure while sending must not log again into this hook, nor throw
    // out of the log call that reached it.
    if (sending) return;
    sending = true;
    try {
        // The prefix and trace are joined before the cut, so both count towards the limit and the
        // end of the trace is lost first.
        PostInfo(type, ReturenString(prefix + text + "\nstack trace: " + trace));
    } catch (...) {
    }
    sending = false;
}

QYSDKBehaviour* QYSDKBehaviour::Instance() { return instance().get(); }

void QYSDKBehaviour::Awake() {
    // A later receiver does not replace the first, but it still gets its own hook and registers
    // its own messages.
    if (!instance()) instance() = this;
    hook_ = std::make_shared<LogHook>();
    // The subscription stays after the component goes, as the SDK's hook
    // does; it holds the hook's state, not the component.
    auto hook = hook_;
    engine::Debug::AddListener(
        [hook](engine::LogType type, const std::string& text, const std::string& trace, const engine::Object*) {
            // Only the main thread's entries reach the SDK.
            if (!engine::MainThread::IsMainThread()) return;
            hook->Handle(text, trace, type);
        },
        engine::LogListenerThread::Logging, engine::StackTraces::Errors);
    // Routes with a null slot are registered too, so those messages have a handler that does
    // nothing.
    for (const Route& route : kRoutes) {
        const Slot slot = route.slot;
        engine::Messages::Register(this, route.message, [slot](const std::string& text) {
            if (slot) Run(slot, text);
        });
    }
    // The text decides the outcome: an empty one runs the fail callback, while "A17" runs the
    // success callback with "A17".
    engine::Messages::Register(this, "order_id", [](const std::string& text) {
        if (text.empty())
            Run(&QYSDK::onpayverifyFail, std::string());
        else
            Run(&QYSDK::onpayverifySuccess, text);
    });
    engine::Messages::Register(this, "getCapture", [this](const std::string& text) { OnCapture(text); });
}

void QYSDKBehaviour::OnDestroy() {
    // Destroying a second receiver leaves the reference to the first in place.
    if (instance().get() == this) instance().Reset();
}

void QYSDKBehaviour::HandleMessage(const std::string& logString, const std::string& logStackTrace,
                                   engine::LogType type) {
    // Calls the hook directly, without the main thread check that the listener makes.
    hook_->Handle(logString, logStackTrace, type);
}

std::string QYSDKBehaviour::ReturenString(const std::string& tempLog) {
    if (tempLog.size() <= kMaxReportBytes) return tempLog;
    std::string cut = tempLog.substr(0, kMaxReportBytes);
    // Find where the last character starts; when it needs more bytes than
    // are left, it was cut in two.
    std::size_t start = cut.size();
    // Steps back over continuation bytes (10xxxxxx) to a lead byte. Four steps are enough, as a
    // UTF-8 character has at most four bytes.
    for (int back = 0; back < 4 && start > 0; ++back) {
        --start;
        const auto c = static_cast<unsigned char>(cut[start]);
        if ((c & 0xC0) != 0x80) break;
    }
    const auto lead = static_cast<unsigned char>(cut[start]);
    std::size_t need = 1;
    if ((lead & 0xE0) == 0xC0)
        need = 2;
    else if ((lead & 0xF0) == 0xE0)
        need = 3;
    else if ((lead & 0xF8) == 0xF0)
        need = 4;
    // For example, a three-byte character starting at offset 10239 has one byte left of three. The
    // text shrinks to 10239 bytes and the three-byte mark brings it to 10242.
    if (cut.size() - start < need) {
        cut.resize(start);
        cut += "\xEF\xBF\xBD";
    }
    return cut;
}

void QYSDKBehaviour::PostInfo(engine::LogType type, const std::string& log) {
    // Checks the type again because this method can be called without going through Handle. The
    // text is sent as given, without a cut.
    if (ReportFormat(type)) QYSDK::Instance()->postErrorLog(log);
}

// These accessors read the shared hook state; a returned reference shows the new text once another
// entry is accepted.
const std::string& QYSDKBehaviour::lastLogString() const { return hook_->lastLogString; }
const std::string& QYSDKBehaviour::lastLogStackTrace() const { return hook_->lastLogStackTrace; }
engine::LogType QYSDKBehaviour::lastLogType() const { return hook_->lastLogType; }

// [SECTION] Screenshot

void QYSDKBehaviour::OnCapture(const std::string& filePath) {
    const engine::Rect rect(0, 0, static_cast<float>(engine::Screen::width()),
                            static_cast<float>(engine::Screen::height()));
    StartCoroutine(CaptureScreenshot2(rect, filePath));
}

// The parameters are taken by value because the routine resumes after its caller has returned,
// when references could dangle.
engine::Routine QYSDKBehaviour::CaptureScreenshot2(engine::Rect rect, std::string filePath) {
    co_await engine::EndOfFrame();
    // The SDK names a file under the device's storage folder; a path that
    // could leave it is refused.
    if (!IsSafeRelativePath(filePath)) {
        engine::Debug::LogError("QYSDKBehaviour: screenshot path refused (must be relative, without \"..\")");
        co_return;
    }
    const std::string& dataPath = engine::Application::persistentDataPath();
    // Everything before the first "Android" is taken as the storage root. With
    // "/storage/emulated/0/Android/data/x/files" and "DCIM/a.png", the file becomes
    // "/storage/emulated/0/DCIM/a.png".
    const std::size_t android = dataPath.find("Android");
    if (android == std::string::npos) {
        engine::Debug::LogError("QYSDKBehaviour: no \"Android\" in the data folder path; no screenshot");
        co_return;
    }
    const int w = static_cast<int>(rect.width);
    const int h = static_cast<int>(rect.height);
    engine::Texture2D texture(w, h, engine::TextureFormat::RGB24, false, false);
    // A failed read only warns: the blank picture is still written and reported to the SDK.
    if (!texture.ReadPixels(rect, 0, 0)) {
        engine::Debug::LogWarning("QYSDKBehaviour: no picture of the screen to read; the screenshot is blank");
    }
    texture.Apply();
    const std::vector<std::uint8_t> png = texture.EncodeToPNG();
    const std::string fullPath = dataPath.substr(0, android) + filePath;
    {
        // The inner block closes the file before the SDK is told its path. The stream creates no
        // folders, so a missing one ends in the error below.
        std::ofstream out(fullPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        if (!out) {
            engine::Debug::LogError("QYSDKBehaviour: could not write the screenshot " + fullPath);
            co_return;
        }
    }
    QYSDK::Instance()->screenshot(fullPath);
}
