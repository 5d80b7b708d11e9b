/*
 * Keeps shared references to disposables in an optional vector, where an empty optional means
 * disposed. Operations that need the list reach it through Checked(), which throws once it is
 * gone, while Count() and Dispose() test the optional themselves. There is no locking, so callers
 * sharing one between threads must synchronize.
 */
#include "host/CompositeDisposable.h"

#include <algorithm>

#include "platform/core/Exceptions.h"

namespace Modules::Trellis {

// Without in_place the optional would start empty, and a new composite would count as disposed.
CompositeDisposable::CompositeDisposable() : disposables(std::in_place) {}

CompositeDisposable::CompositeDisposable(std::size_t capacity) : disposables(std::in_place) {
    disposables->reserve(capacity);
}

// Copies the items as they are, nulls included, unlike Add; Dispose therefore tests each item.
CompositeDisposable::CompositeDisposable(const std::vector<Item>& items) : disposables(items) {}

std::vector<CompositeDisposable::Item>& CompositeDisposable::Checked() {
    if (!disposables) throw engine::ObjectDisposedException("CompositeDisposable");
    return *disposables;
}

const std::vector<CompositeDisposable::Item>& CompositeDisposable::Checked() const {
    if (!disposables) throw engine::ObjectDisposedException("CompositeDisposable");
    return *disposables;
}

int CompositeDisposable::Count() const { return disposables ? static_cast<int>(disposables->size()) : 0; }

void CompositeDisposable::Add(Item item) {
    auto& list = Checked();
    if (item) list.push_back(std::move(item));
}

bool CompositeDisposable::Remove(const Item& item) {
    auto& list = Checked();
    if (!item) return false;
    // Compares pointers, so only the same object matches, not an equal one.
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) return false;
    list.erase(it);
    return true;
}

bool CompositeDisposable::Contains(const Item& item) const {
    const auto& list = Checked();
    return item && std::find(list.begin(), list.end(), item) != list.end();
}

// Drops the references without disposing the items; the composite stays usable.
void CompositeDisposable::Clear() { Checked().clear(); }

void CompositeDisposable::CopyTo(std::span<Item> array, std::size_t arrayIndex) const {
    const auto& list = Checked();
    // Tested first so that the subtraction below cannot wrap. With 5 slots and index 3, 2 remain,
    // so 3 items throw before anything is written.
    if (arrayIndex > array.size()) throw engine::ArgumentOutOfRangeException("arrayIndex");
    if (array.size() - arrayIndex < list.size()) {
        throw engine::ArgumentException("Destination array was not long enough.");
    }
    std::copy(list.begin(), list.end(), array.begin() + static_cast<std::ptrdiff_t>(arrayIndex));
}

CompositeDisposable::const_iterator CompositeDisposable::begin() const { return Checked().begin(); }
CompositeDisposable::const_iterator CompositeDisposable::end() const { return Checked().end(); }

void CompositeDisposable::Dispose() {
    if (!disposables) return;
    // By index, holding each item, so an item that adds to the list (or
    // disposes the composite) while it is disposed cannot break the walk.
    for (std::size_t i = 0; disposables && i < disposables->size(); ++i) {
        Item item = (*disposables)[i];
        if (item) item->Dispose();
    }
    // Reached only when the whole walk succeeded; this is what marks the composite disposed.
    disposables.reset();
}

}  // namespace Modules::Trellis
