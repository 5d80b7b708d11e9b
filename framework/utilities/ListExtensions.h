#pragma once
#include <stdexcept>
#include <utility>
#include <vector>

// Helpers over growable lists (std::vector), including list-as-queue use.
// A pointer argument stands for a list that may be null.
namespace ListExtensions {

template <class T>
bool IsNullOrEmpty(const std::vector<T>* list) {
    return !list || list->empty();
}
template <class T>
bool IsNullOrEmpty(const std::vector<T>& list) {
    return list.empty();
}

// First / last element, T{} when the list is null or empty.
template <class T>
T First(const std::vector<T>* list) {
    return IsNullOrEmpty(list) ? T{} : list->front();
}
template <class T>
T First(const std::vector<T>& list) {
    return First(&list);
}
template <class T>
T Last(const std::vector<T>* list) {
    return IsNullOrEmpty(list) ? T{} : list->back();
}
template <class T>
T Last(const std::vector<T>& list) {
    return Last(&list);
}

// Element 0; an empty list throws std::out_of_range.
template <class T>
const T& Peek(const std::vector<T>& list) {
    return list.at(0);
}

template <class T, class V>
void Enqueue(std::vector<T>& list, V&& obj) {
    list.push_back(std::forward<V>(obj));
}

// Removes and returns element 0; an empty list throws std::out_of_range.
template <class T>
T Dequeue(std::vector<T>& list) {
    T first = std::move(list.at(0));
    list.erase(list.begin());
    return first;
}

}  // namespace ListExtensions
