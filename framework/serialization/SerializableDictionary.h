#pragma once
#include <map>
#include <utility>
#include <vector>

#include "platform/core/Exceptions.h"

namespace Modules::General {

// Marks a SerializableDictionary field for the editor's display.
struct SerializableDictionaryAttribute {};

// A dictionary the engine's object serializer can keep: it stores the two
// parallel lists, and the dictionary is rebuilt from them after each read.
// Changes made through the dictionary are not written back to the lists.
template <class TKey, class TValue>
class SerializableDictionary {
public:
    using Map = std::map<TKey, TValue>;

    template <class V>
    void Fields(V& v) {
        v("keysList", keysList);
        v("valuesList", valuesList);
    }

    // Before the engine writes the object: the lists keep their content.
    void OnBeforeSerialize() {}
    // After the engine has read the object: pairs by index; a later equal
    // key replaces the earlier pair, keys without a value are ignored.
    void OnAfterDeserialize() {
        Map rebuilt;
        for (std::size_t i = 0; i < keysList.size() && i < valuesList.size(); ++i) {
            rebuilt.insert_or_assign(keysList[i], valuesList[i]);
        }
        dictionary = std::move(rebuilt);
    }

    std::vector<TKey> Keys() const {
        std::vector<TKey> out;
        for (const auto& [k, v] : dictionary) out.push_back(k);
        return out;
    }
    std::vector<TValue> Values() const {
        std::vector<TValue> out;
        for (const auto& [k, v] : dictionary) out.push_back(v);
        return out;
    }
    int Count() const { return static_cast<int>(dictionary.size()); }

    // The indexer: a missing key fails with KeyNotFoundException.
    const TValue& Get(const TKey& key) const {
        auto it = dictionary.find(key);
        if (it == dictionary.end())
            throw engine::KeyNotFoundException("The given key was not present in the dictionary.");
        return it->second;
    }
    TValue Get(const TKey& key, const TValue& defaultValue) const {
        auto it = dictionary.find(key);
        return it == dictionary.end() ? defaultValue : it->second;
    }
    // Adds or replaces.
    void Set(const TKey& key, TValue value) { dictionary.insert_or_assign(key, std::move(value)); }
    bool TryGetValue(const TKey& key, TValue& value) const {
        auto it = dictionary.find(key);
        if (it == dictionary.end()) return false;
        value = it->second;
        return true;
    }
    // A present key fails with ArgumentException.
    void Add(const TKey& key, TValue value) {
        if (!dictionary.emplace(key, std::move(value)).second) {
            throw engine::ArgumentException("An item with the same key has already been added.");
        }
    }
    void Clear() { dictionary.clear(); }
    bool Remove(const TKey& key) { return dictionary.erase(key) > 0; }
    bool ContainsKey(const TKey& key) const { return dictionary.count(key) > 0; }
    bool ContainsValue(const TValue& value) const {
        for (const auto& [k, v] : dictionary)
            if (v == value) return true;
        return false;
    }
    typename Map::const_iterator begin() const { return dictionary.begin(); }
    typename Map::const_iterator end() const { return dictionary.end(); }

    std::vector<TKey> keysList;
    std::vector<TValue> valuesList;

private:
    Map dictionary;
};

}  // namespace Modules::General
