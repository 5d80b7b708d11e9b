/*
 * Key-value storage held in a map that goes away with the object, with no locking of its own.
 */
#pragma once
#include <map>
#include <string>

#include "host/Storage/IKeyValueStorage.h"

namespace Modules::Trellis::Storage {

// A map in memory; Save does nothing.
class InMemoryKeyValueStorage : public IKeyValueStorage {
public:
    bool ContainsKey(const std::string& key) override { return values_.count(key) > 0; }
    bool Remove(const std::string& key) override { return values_.erase(key) > 0; }
    bool TryGetValue(const std::string& key, std::string& value) override {
        auto it = values_.find(key);
        // The output is emptied on a miss, so a caller that reuses its string doesn't read the
        // previous value.
        if (it == values_.end()) {
            value.clear();
            return false;
        }
        value = it->second;
        return true;
    }
    void Save() override {}
    std::string Get(const std::string& key) override {
        // Looked up with find because operator[] would add an empty entry for a missing key, and
        // ContainsKey would then report it.
        auto it = values_.find(key);
        return it == values_.end() ? std::string() : it->second;
    }
    void Set(const std::string& key, const std::string& value) override { values_[key] = value; }

private:
    std::map<std::string, std::string> values_;
};

}  // namespace Modules::Trellis::Storage
