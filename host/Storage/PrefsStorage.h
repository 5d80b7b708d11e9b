#pragma once
#include <map>
#include <string>

#include "host/Storage/IKeyValueStorage.h"

namespace Modules::Trellis::Storage {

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
