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

}  // namespace Modules::Trellis::Storage
