#pragma once
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/JavaObject.h"

namespace testsupport {

// A proxy of a Java interface that records each call Java code makes on it,
// with its arguments and the calling thread. The built-in stand-in classes
// record the calls made on them in engine::android::JavaCallLog.
class RecordingProxy : public engine::android::JavaProxy {
public:
    struct Record {
        std::string method;
        engine::android::JavaArgs args;
        std::thread::id thread;
    };
    using JavaProxy::JavaProxy;

    std::vector<Record> calls() const {
        std::lock_guard lock(mutex_);
        return calls_;
    }

protected:
    engine::android::JavaValue Invoke(std::string_view method, const engine::android::JavaArgs& args) override {
        std::lock_guard lock(mutex_);
        calls_.push_back({std::string(method), args, std::this_thread::get_id()});
        return {};
    }

private:
    mutable std::mutex mutex_;
    std::vector<Record> calls_;
};

}  // namespace testsupport
