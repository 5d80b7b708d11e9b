/*
 * Stores typed values in a tree addressed by dotted paths and tells listeners about writes. Walk
 * finds the node that owns the last name of a path, and the leaf operations then work on that
 * node's own maps. DataState adds the type check and the notification on top: a write reads the
 * old value, stores the new one, then calls the listeners.
 */
#include "framework/datastate/DataState.h"

#include <algorithm>

namespace Modules::General {

// [SECTION] StateLeaf

// Walks every segment but the last; `path` is left holding the last one.
DataState::StateLeaf* DataState::StateLeaf::Walk(std::string_view& path, bool create) {
    // For "player.stats.coins" the walk enters "player", then "stats", and leaves "coins" in path.
    // A path without a dot stays on this node.
    StateLeaf* node = this;
    for (std::size_t dot = path.find('.'); dot != std::string_view::npos; dot = path.find('.')) {
        std::string_view name = path.substr(0, dot);
        StateLeaf* next = node->GetLeaf(name);
        if (!next) {
            if (!create) return nullptr;
            next = node->AddLeaf(name, std::make_unique<StateLeaf>());
        }
        node = next;
        path.remove_prefix(dot + 1);
    }
    return node;
}

const DataState::StateLeaf* DataState::StateLeaf::Walk(std::string_view& path) const {
    // With create false the walk adds no leaf, so casting const away changes nothing in the tree.
    return const_cast<StateLeaf*>(this)->Walk(path, false);
}

void DataState::StateLeaf::SetValue(std::string_view path, std::any value) {
    StateLeaf* node = Walk(path, true);
    auto it = node->values.find(path);
    if (it == node->values.end()) {
        node->values.emplace(std::string(path), std::move(value));
    } else {
        it->second = std::move(value);
    }
}

const std::any* DataState::StateLeaf::FindValue(std::string_view path) const {
    const StateLeaf* node = Walk(path);
    if (!node) return nullptr;
    auto it = node->values.find(path);
    // The pointer leads into the map: it stays valid while other values are added and dangles once
    // this value is removed.
    return it == node->values.end() ? nullptr : &it->second;
}

void DataState::StateLeaf::Remove(std::string_view path) {
    StateLeaf* node = Walk(path, false);
    if (!node) return;
    auto it = node->values.find(path);
    // Without a value of this name, a child leaf of the same name stays. Parent leaves left empty
    // by a removal also stay.
    if (it == node->values.end()) return;
    node->values.erase(it);
    if (auto child = node->leaves.find(path); child != node->leaves.end()) node->leaves.erase(child);
}

DataState::StateLeaf* DataState::StateLeaf::GetLeaf(std::string_view name) const {
    auto it = leaves.find(name);
    return it == leaves.end() ? nullptr : it->second.get();
}

DataState::StateLeaf* DataState::StateLeaf::AddLeaf(std::string_view name, std::unique_ptr<StateLeaf> leaf) {
    // The leaf passed in is destroyed when the name is taken, so callers must continue with the
    // returned pointer.
    if (StateLeaf* existing = GetLeaf(name)) return existing;
    if (!leaf) return nullptr;
    leaf->SetParent(this);
    return leaves.emplace(std::string(name), std::move(leaf)).first->second.get();
}

// [SECTION] DataState

bool DataState::TryGetValue(std::string_view valueName, const DataValueType& type, std::any& value) const {
    const std::any* stored = leaf.FindValue(valueName);
    if (!stored) {
        value = type.makeDefault();
        return false;
    }
    // Types must match exactly, with no conversion: an int stored and a float requested throws,
    // and the output is left untouched.
    if (stored->type() != *type.type) throw engine::InvalidCastException(InvalidCastText);
    value = *stored;
    return true;
}

void DataState::SetValue(std::string_view valueName, std::any value, const DataValueType& type) {
    std::any old;
    // This read supplies the old value, or the type's default for a new path, and its type check
    // throws before the store below.
    TryGetValue(valueName, type, old);
    // The value is copied here because the listeners still need it.
    leaf.SetValue(valueName, value);
    // A listener may add or remove listeners while it runs.
    for (const StateListener& l : GetListeners(valueName)) {
        // The list is a copy, so a listener removed during the round is still called. Both
        // arguments are locals, so a nested write to the same path does not alter what later
        // listeners receive here.
        if (l.UpdateCallback) l.UpdateCallback(old, value);
    }
}

void DataState::AddListener(std::string_view valueName, Callback callback) {
    // The group is fixed at this moment; a later Listen does not move existing listeners.
    listeners.emplace_back(currentGroup, std::string(valueName), std::move(callback));
}

void DataState::RemoveListener(std::string_view valueName) {
    // The earliest added match goes, whatever its group; further listeners of the path stay.
    auto it = std::find_if(listeners.begin(), listeners.end(),
                           [&](const StateListener& l) { return l.ListenValue == valueName; });
    if (it != listeners.end()) listeners.erase(it);
}

std::vector<DataState::StateListener> DataState::GetListeners(std::string_view valueName) const {
    std::vector<StateListener> found;
    for (const StateListener& l : listeners) {
        if (l.ListenValue == valueName) found.push_back(l);
    }
    return found;
}

void DataState::Stop(std::string_view groupName) {
    // The current group name is kept, so listeners added afterwards can join the same group again.
    std::erase_if(listeners, [&](const StateListener& l) { return l.GroupName == groupName; });
}

}  // namespace Modules::General
