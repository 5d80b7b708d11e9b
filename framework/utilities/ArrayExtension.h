#pragma once
#include <algorithm>
#include <array>
#include <concepts>
#include <cstdint>
#include <iterator>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <vector>

#include "framework/utilities/Array2D.h"
#include "framework/utilities/NumericExtension.h"
#include "platform/core/Object.h"
#include "platform/core/Random.h"

// Helpers over indexed lists (std::vector) and arrays (std::vector, and
// Array2D for two dimensions). Random helpers take an integer range generator
// f(min inclusive, max exclusive); the overloads without one use the engine's.
namespace ArrayExtension {

namespace detail {
inline int EngineRange(int minInclusive, int maxExclusive) { return engine::Random::Range(minInclusive, maxExclusive); }

template <class C>
int Count(const C& c) {
    return static_cast<int>(std::size(c));
}

template <class F>
bool IsNullCallable(const F& f) {
    if constexpr (requires { static_cast<bool>(f); }) {
        return !static_cast<bool>(f);
    } else {
        return false;
    }
}

template <class C, class V>
void Add(C& collection, V&& value) {
    if constexpr (requires { collection.push_back(std::forward<V>(value)); }) {
        collection.push_back(std::forward<V>(value));
    } else {
        collection.insert(std::forward<V>(value));
    }
}

// A callable is used as a generator when its result fits the element type.
template <class W, class T, class... Args>
concept GeneratorOf = std::invocable<W&, Args...> && std::convertible_to<std::invoke_result_t<W&, Args...>, T>;

// The value, or with(), or with(i).
template <class T, class W>
T Produce(W& with, int i) {
    if constexpr (GeneratorOf<W, T, int>) {
        return static_cast<T>(with(i));
    } else if constexpr (GeneratorOf<W, T>) {
        return static_cast<T>(with());
    } else {
        return static_cast<T>(with);
    }
}

template <class T, class W>
T Produce2D(W& with, int x, int y) {
    if constexpr (GeneratorOf<W, T, int, int>) {
        return static_cast<T>(with(x, y));
    } else if constexpr (GeneratorOf<W, T>) {
        return static_cast<T>(with());
    } else {
        return static_cast<T>(with);
    }
}
}  // namespace detail

// Element 0, or T{} for an empty list.
template <class T>
T FirstObject(const std::vector<T>& list) {
    return list.empty() ? T{} : list.front();
}

// The last element, or T{} for an empty list.
template <class T>
T LastObject(const std::vector<T>& list) {
    return list.empty() ? T{} : list.back();
}

// T{} for an empty list (the generator is not called); else the element at
// randomFactory(0, count).
template <class T, class F>
T RandomObject(const std::vector<T>& list, F&& randomFactory) {
    if (list.empty()) return T{};
    return list.at(static_cast<std::size_t>(randomFactory(0, detail::Count(list))));
}
template <class T>
T RandomObject(const std::vector<T>& list) {
    return RandomObject(list, detail::EngineRange);
}

// A new list of elementsCount elements drawn without repetition in random
// order. elementsCount is raised to 1 when below 1, else lowered to the
// number of elements; an empty source gives an empty list.
template <class Range>
auto RandomObjects(const Range& enumerable, int elementsCount) {
    using T = std::decay_t<decltype(*std::begin(enumerable))>;
    struct Keyed {
        std::array<std::uint32_t, 4> key;  // 128 random bits, a fresh GUID's worth
        T value;
    };
    std::vector<Keyed> keyed;
    for (const auto& element : enumerable) {
        keyed.push_back({{engine::Random::NextUInt(), engine::Random::NextUInt(), engine::Random::NextUInt(),
                          engine::Random::NextUInt()},
                         element});
    }
    const int total = static_cast<int>(keyed.size());
    int count = elementsCount < 1 ? 1 : (elementsCount > total ? total : elementsCount);
    count = std::min(count, total);
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) { return a.key < b.key; });
    std::vector<T> result;
    result.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) result.push_back(std::move(keyed[static_cast<std::size_t>(i)].value));
    return result;
}

// Fisher-Yates from the end: while n > 1, k = randomFactory(0, n), n -= 1,
// swap elements k and n.
template <class T, class F>
void Shuffle(std::vector<T>& list, F&& randomFactory) {
    int n = detail::Count(list);
    while (n > 1) {
        const int k = randomFactory(0, n);
        --n;
        using std::swap;
        swap(list.at(static_cast<std::size_t>(k)), list[static_cast<std::size_t>(n)]);
    }
}
template <class T>
void Shuffle(std::vector<T>& list) {
    Shuffle(list, detail::EngineRange);
}

// Elements of list1 missing from list2 (list1's order), then elements of
// list2 missing from list1 (list2's order); duplicates kept.
template <class T>
std::vector<T> Diff(const std::vector<T>& list1, const std::vector<T>& list2) {
    std::vector<T> result;
    for (const T& e : list1) {
        if (std::find(list2.begin(), list2.end(), e) == list2.end()) result.push_back(e);
    }
    for (const T& e : list2) {
        if (std::find(list1.begin(), list1.end(), e) == list1.end()) result.push_back(e);
    }
    return result;
}

// Appends unless the list already holds the element.
template <class T>
bool AddExclusive(std::vector<T>& list, const T& element) {
    if (std::find(list.begin(), list.end(), element) != list.end()) return false;
    list.push_back(element);
    return true;
}

// Inserts unless the list already holds the element; index is clamped to
// 0..count.
template <class T>
bool InsertExclusive(std::vector<T>& list, int index, const T& element) {
    if (std::find(list.begin(), list.end(), element) != list.end()) return false;
    index = NumericExtension::Clamp(index, 0, detail::Count(list));
    list.insert(list.begin() + index, element);
    return true;
}

template <class T>
void AddRangeExclusive(std::vector<T>& list, const std::vector<T>& elements) {
    // By index: the second list may be the first one.
    for (std::size_t i = 0; i < elements.size(); ++i) AddExclusive(list, T(elements[i]));
}

// Engine objects: false when the value is null or destroyed; else whether an
// element is the same object (a destroyed element equals null).
template <class T>
bool ArrayContains(const std::vector<engine::Ref<T>>& array, const engine::Ref<T>& value) {
    if (!value) return false;
    return std::any_of(array.begin(), array.end(), [&](const engine::Ref<T>& e) { return e == value; });
}
template <class T>
bool ArrayContains(const std::vector<engine::Ref<T>>* array, const engine::Ref<T>& value) {
    return array && ArrayContains(*array, value);
}

// Engine objects: same counts and, at each index whose list1 element is
// live, the same object in list2. Dead list1 elements count as equal.
template <class T>
bool ArrayEqual(const std::vector<engine::Ref<T>>& list1, const std::vector<engine::Ref<T>>& list2) {
    if (list1.size() != list2.size()) return false;
    for (std::size_t i = 0; i < list1.size(); ++i) {
        if (list1[i] && !(list1[i] == list2[i])) return false;
    }
    return true;
}
template <class T>
bool ArrayEqual(const std::vector<engine::Ref<T>>* list1, const std::vector<engine::Ref<T>>* list2) {
    return list1 && list2 && ArrayEqual(*list1, *list2);
}

// Calls breakFunc on each element in order, stopping after the first call
// that returns true; an empty callable does nothing.
template <class Range, class F>
void ForEach(const Range& enumerable, const F& breakFunc) {
    if (detail::IsNullCallable(breakFunc)) return;
    for (const auto& element : enumerable) {
        if (breakFunc(element)) return;
    }
}

// Clears the collection and adds count values: `with`, or with() called count
// times, or with(i) for i = 0..count-1.
template <class C, class W>
C& InitWith(C& collection, W with, int count) {
    using T = typename C::value_type;
    collection.clear();
    for (int i = 0; i < count; ++i) detail::Add(collection, detail::Produce<T>(with, i));
    return collection;
}

// Sets every element to `with`, or with() once per element in index order,
// or with(i).
template <class T, class W>
std::vector<T>& FillWith(std::vector<T>& array, W with) {
    for (std::size_t i = 0; i < array.size(); ++i) array[i] = detail::Produce<T>(with, static_cast<int>(i));
    return array;
}

// Two dimensions: y is the outer loop, x the inner, so the first index runs
// fastest: `with`, with() or with(x, y).
template <class T, class W>
Array2D<T>& FillWith(Array2D<T>& array, W with) {
    for (int y = 0; y < array.GetLength(1); ++y) {
        for (int x = 0; x < array.GetLength(0); ++x) array(x, y) = detail::Produce2D<T>(with, x, y);
    }
    return array;
}

// Leaves the array as it is when its length fits (at least desiredLength, or
// exactly it); otherwise replaces it with desiredLength default elements
// (the old contents are not kept). Returns the array.
template <class T>
std::vector<T>& EnsureLength(std::vector<T>& array, int desiredLength, bool ensureAtLeast) {
    if (desiredLength < 0) throw std::out_of_range("desiredLength must not be negative");
    const int length = detail::Count(array);
    if (ensureAtLeast ? length >= desiredLength : length == desiredLength) return array;
    array = std::vector<T>(static_cast<std::size_t>(desiredLength));
    return array;
}

// A copy without the element at index; the array unchanged when index is
// out of range.
template <class T>
std::vector<T> RemoveAt(const std::vector<T>& array, int index) {
    if (index < 0 || index >= detail::Count(array)) return array;
    std::vector<T> result;
    result.reserve(array.size() - 1);
    for (int i = 0; i < detail::Count(array); ++i) {
        if (i != index) result.push_back(array[static_cast<std::size_t>(i)]);
    }
    return result;
}

}  // namespace ArrayExtension
