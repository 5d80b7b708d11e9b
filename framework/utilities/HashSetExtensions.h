#pragma once
#include <iterator>

// Helpers over sets. Written for std::set, whose enumeration order (sorted)
// is stable, so ItemAtIndexLinear gives the same answer for the same
// contents; any set with insert/contains/begin/end works.
namespace HashSetExtensions {

template <class Set>
bool IsNullOrEmpty(const Set* set) {
    return !set || set->empty();
}
template <class Set>
bool IsNullOrEmpty(const Set& set) {
    return set.empty();
}

template <class Set, class V>
void AddIfNotContains(Set& set, const V& item) {
    if (!set.contains(item)) set.insert(item);
}

template <class Set, class Range>
void AddRange(Set& set, const Range& range) {
    for (const auto& item : range) set.insert(item);
}

template <class Set, class Range>
void AddRangeIfNotContains(Set& set, const Range& range) {
    for (const auto& item : range) AddIfNotContains(set, item);
}

// The element after `index` steps of the enumeration; the default value when
// the set is null or empty or the index is negative or not below the count.
template <class Set>
typename Set::value_type ItemAtIndexLinear(const Set* set, int index) {
    if (IsNullOrEmpty(set) || index < 0 || static_cast<std::size_t>(index) >= set->size()) return {};
    return *std::next(set->begin(), index);
}
template <class Set>
typename Set::value_type ItemAtIndexLinear(const Set& set, int index) {
    return ItemAtIndexLinear(&set, index);
}

}  // namespace HashSetExtensions
