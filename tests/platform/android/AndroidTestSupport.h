#pragma once
#include <thread>

namespace androidtest {

// Runs f on a new thread and waits for it.
template <class F>
void OnOtherThread(F f) {
    std::thread t(f);
    t.join();
}

}  // namespace androidtest
