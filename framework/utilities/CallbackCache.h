#pragma once
#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Delegate.h"

// Collects callbacks under a text key until a result for that key arrives,
// so several requests for one thing wait for one load.
template <class T>
class CallbackCache {
public:
    using Callback = engine::Action<T>;

    // Appends the callback unless the key already holds an equal one (same
    // function and target).
    void AddCallback(const std::string& key, Callback callback) {
        auto& list = callbacks[key];
        if (std::find(list.begin(), list.end(), callback) == list.end()) list.push_back(std::move(callback));
    }

    // False when the key has no callbacks. Otherwise calls them in order with
    // arg, removes the key and returns true. A callback that throws ends the
    // call: the later ones are not called and the key stays.
    bool Call(const std::string& key, const T& arg) {
        auto it = callbacks.find(key);
        if (it == callbacks.end()) return false;
        // A snapshot, since a callback may add or remove callbacks meanwhile.
        const std::vector<Callback> list = it->second;
        for (const Callback& callback : list) {
            if (callback) callback(arg);
        }
        callbacks.erase(key);
        return true;
    }

    bool DoesCallersExist(const std::string& key) const { return callbacks.contains(key); }

    void RemoveAll(const std::string& key) { callbacks.erase(key); }

private:
    std::unordered_map<std::string, std::vector<Callback>> callbacks;
};
