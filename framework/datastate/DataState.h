#pragma once
#include <any>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/datastate/DataValueType.h"
#include "platform/core/Delegate.h"

namespace Modules::General {

// Typed values in memory under dotted paths ("player.stats.coins"), with
// listeners of exact paths organised in groups. Main thread only.
class DataState {
public:
    static constexpr const char* DefaultGroup = "default";
    // Thrown when a path holds a value of another type.
    static constexpr const char* InvalidCastText = "Specified cast is not valid.";

    // Called with the old and the new value.
    using Callback = engine::Action<const std::any&, const std::any&>;

    // One node: named values and named children; a value and a child may
    // share a name. All segments of a path but the last name leaves.
    class StateLeaf {
    public:
        StateLeaf() = default;
        StateLeaf(const StateLeaf&) = delete;
        StateLeaf& operator=(const StateLeaf&) = delete;

        // Creates missing leaves and replaces any earlier value of any type.
        void SetValue(std::string_view path, std::any value);
        // The stored value, or null when a leaf or the value is missing.
        const std::any* FindValue(std::string_view path) const;
        // Removes the value and the child leaf of the same name (with
        // everything below it), only when the value exists.
        void Remove(std::string_view path);

        template <class T>
        void Set(std::string_view path, T value) {
            SetValue(path, std::any(std::move(value)));
        }
        // False (and T's default) when absent; a value of another type throws
        // engine::InvalidCastException.
        template <class T>
        bool TryGet(std::string_view path, T& value) const {
            const std::any* stored = FindValue(path);
            if (!stored) {
                value = T{};
                return false;
            }
            if (stored->type() != typeid(T)) throw engine::InvalidCastException(InvalidCastText);
            value = std::any_cast<const T&>(*stored);
            return true;
        }
        template <class T>
        T Get(std::string_view path) const {
            T value{};
            TryGet(path, value);
            return value;
        }

        StateLeaf* GetLeaf(std::string_view name) const;
        // A name already present keeps its old child; returns the child kept.
        StateLeaf* AddLeaf(std::string_view name, std::unique_ptr<StateLeaf> leaf);
        void SetParent(StateLeaf* parent) { this->parent = parent; }
        StateLeaf* Parent() const { return parent; }

    private:
        StateLeaf* Walk(std::string_view& path, bool create);
        const StateLeaf* Walk(std::string_view& path) const;

        std::map<std::string, std::any, std::less<>> values;
        std::map<std::string, std::unique_ptr<StateLeaf>, std::less<>> leaves;
        StateLeaf* parent = nullptr;
    };

    struct StateListener {
        StateListener(std::string groupName, std::string valueName, Callback callback)
            : UpdateCallback(std::move(callback)), GroupName(std::move(groupName)), ListenValue(std::move(valueName)) {}
        Callback UpdateCallback;
        std::string GroupName;
        std::string ListenValue;
    };

    // Stores the value and calls every listener of exactly this path, in
    // order, with (old, new) even when nothing changed. A path holding a
    // value of another type throws before anything is stored.
    void SetValue(std::string_view valueName, std::any value, const DataValueType& type);
    // Type-checked read (see StateLeaf::TryGet).
    bool TryGetValue(std::string_view valueName, const DataValueType& type, std::any& value) const;

    template <class T>
    void Set(std::string_view valueName, T value) {
        SetValue(valueName, std::any(std::move(value)), DataValueType::InMemory<T>());
    }
    template <class T>
    bool TryGet(std::string_view valueName, T& value) const {
        return leaf.TryGet(valueName, value);
    }
    template <class T>
    T Get(std::string_view valueName) const {
        return leaf.Get<T>(valueName);
    }
    // Calls no listener.
    void Remove(std::string_view valueName) { leaf.Remove(valueName); }

    // Joins the current group.
    void AddListener(std::string_view valueName, Callback callback);
    // The first listener of exactly this path.
    void RemoveListener(std::string_view valueName);
    std::vector<StateListener> GetListeners(std::string_view valueName) const;
    // Later AddListener calls join this group.
    void Listen(std::string_view groupName) { currentGroup = groupName; }
    // Removes every listener of the group.
    void Stop(std::string_view groupName);

private:
    std::vector<StateListener> listeners;
    StateLeaf leaf;
    std::string currentGroup = DefaultGroup;
};

}  // namespace Modules::General
