#pragma once
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/android/JavaObject.h"

namespace androidtest {

// A proxy that records each call Java code makes on it.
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

// Runs f on a new thread and waits for it.
template <class F>
void OnOtherThread(F f) {
    std::thread t(f);
    t.join();
}

}  // namespace androidtest
