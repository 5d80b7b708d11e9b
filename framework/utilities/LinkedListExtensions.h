#pragma once
#include <list>
#include <type_traits>

// Helpers over linked lists (std::list).
namespace LinkedListExtensions {

template <class T>
bool IsNullOrEmpty(const std::list<T>* list) {
    return !list || list->empty();
}
template <class T>
bool IsNullOrEmpty(const std::list<T>& list) {
    return list.empty();
}

// Appends every element of range at the end, in order.
template <class T, class Range>
void AddRangeAsLast(std::list<T>& list, const Range& range) {
    if constexpr (std::is_same_v<Range, std::list<T>>) {
        if (&range == &list) {
            // Appending a list to itself: walk a copy, or the walk never ends.
            const std::list<T> copy = range;
            for (const auto& item : copy) list.push_back(item);
            return;
        }
    }
    for (const auto& item : range) list.push_back(item);
}

}  // namespace LinkedListExtensions
