#pragma once
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "framework/CustomDebug.h"
#include "platform/core/Exceptions.h"

namespace Modules::General {

// Marks a SerializableDictionary field for the editor's display.
struct SerializableDictionaryAttribute {};

// A dictionary the engine's object serializer can keep: it stores the two
// parallel lists, and the dictionary is rebuilt from them after each read.
// Changes made through the dictionary are not written back to the lists.
// The two forms: parallel key and value lists (no pair type), or a list of
// pairs of TPair (SerializablePair<TKey, TValue> or a subclass).
template <class TKey, class TValue, class TPair = void>
class SerializableDictionary;

template <class TKey, class TValue>
class SerializableDictionary<TKey, TValue, void> {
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

// A key and value pair the editor keeps in a list.
template <class TKey, class TValue>
class SerializablePairBase {
public:
    virtual ~SerializablePairBase() = default;
    virtual const TKey& PairKey() const = 0;
    virtual void SetPairKey(TKey key) = 0;
    virtual const TValue& PairValue() const = 0;
    virtual void SetPairValue(TValue value) = 0;
};

template <class TKey, class TValue>
class SerializablePair : public SerializablePairBase<TKey, TValue> {
public:
    TKey pairKey{};
    TValue pairValue{};

    SerializablePair() = default;
    SerializablePair(TKey key, TValue value) : pairKey(std::move(key)), pairValue(std::move(value)) {}

    template <class V>
    void Fields(V& v) {
        v("pairKey", pairKey);
        v("pairValue", pairValue);
    }

    const TKey& PairKey() const override { return pairKey; }
    void SetPairKey(TKey key) override { pairKey = std::move(key); }
    const TValue& PairValue() const override { return pairValue; }
    void SetPairValue(TValue value) override { pairValue = std::move(value); }
};

// The pair-list form: the map is built from the pairs on first use; a key
// met again logs an error and its later value wins.
template <class TKey, class TValue, class TPair>
class SerializableDictionary {
public:
    using Map = std::map<TKey, TValue>;

    std::vector<TPair> pairData;

    template <class V>
    void Fields(V& v) {
        v("pairData", pairData);
    }

    int Count() const { return static_cast<int>(pairData.size()); }
    std::vector<TKey> Keys() const {
        std::vector<TKey> out;
        for (const TPair& pair : pairData) out.push_back(pair.PairKey());
        return out;
    }
    bool TryGetValue(const TKey& key, TValue& value) {
        const Map& map = CachedDictionary();
        auto it = map.find(key);
        if (it == map.end()) return false;
        value = it->second;
        return true;
    }
    // The index of the last pair with this key; -1 when none.
    bool TryGetIndexOfKey(const TKey& key, int& index) const {
        for (int i = static_cast<int>(pairData.size()) - 1; i >= 0; --i) {
            if (pairData[static_cast<std::size_t>(i)].PairKey() == key) {
                index = i;
                return true;
            }
        }
        index = -1;
        return false;
    }
    const Map& CachedDictionary() {
        if (!cachedDictionary) {
            Map built;
            for (const TPair& pair : pairData) {
                if (built.count(pair.PairKey()) > 0) CustomDebug::LogError("Duplicate keys in serializable dicitonary");
                built.insert_or_assign(pair.PairKey(), pair.PairValue());
            }
            cachedDictionary = std::move(built);
        }
        return *cachedDictionary;
    }

private:
    std::optional<Map> cachedDictionary;
};

}  // namespace Modules::General
