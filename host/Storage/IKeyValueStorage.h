#pragma once
#include <map>
#include <string>

namespace Modules::Trellis::Storage {

// Text values under text keys.
class IKeyValueStorage {
public:
    virtual ~IKeyValueStorage() = default;
    virtual bool ContainsKey(const std::string& key) = 0;
    virtual bool Remove(const std::string& key) = 0;
    virtual bool TryGetValue(const std::string& key, std::string& value) = 0;
    // Makes what was set durable.
    virtual void Save() = 0;
    // The indexer: the empty text for a missing key.
    virtual std::string Get(const std::string& key) = 0;
    virtual void Set(const std::string& key, const std::string& value) = 0;
};

// A map in memory; Save does nothing.
class InMemoryKeyValueStorage : public IKeyValueStorage {
public:
    bool ContainsKey(const std::string& key) override { return values_.count(key) > 0; }
    bool Remove(const std::string& key) override { return values_.erase(key) > 0; }
    bool TryGetValue(const std::string& key, std::string& value) override {
        auto it = values_.find(key);
        if (it == values_.end()) {
            value.clear();
            return false;
        }
        value = it->second;
        return true;
    }
    void Save() override {}
    std::string Get(const std::string& key) override {
        auto it = values_.find(key);
        return it == values_.end() ? std::string() : it->second;
    }
    void Set(const std::string& key, const std::string& value) override { values_[key] = value; }

private:
    std::map<std::string, std::string> values_;
};

// The text entries of the engine's stored preferences; Save flushes them.
class PrefsStorage : public IKeyValueStorage {
public:
    bool ContainsKey(const std::string& key) override;
    bool Remove(const std::string& key) override;
    bool TryGetValue(const std::string& key, std::string& value) override;
    void Save() override;
    std::string Get(const std::string& key) override;
    void Set(const std::string& key, const std::string& value) override;
};

}  // namespace Modules::Trellis::Storage
