#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "host/TypeInfo.h"

namespace Modules::Trellis {

// A list of disposables that is itself disposable: Dispose() disposes every
// item, first added first, once. After that the list is gone and every
// operation but Count() and Dispose() fails with the disposed error.
class CompositeDisposable final : public IDisposable {
public:
    using Item = std::shared_ptr<IDisposable>;
    using const_iterator = std::vector<Item>::const_iterator;

    CompositeDisposable();
    explicit CompositeDisposable(std::size_t capacity);
    explicit CompositeDisposable(const std::vector<Item>& items);

    // 0 once disposed.
    int Count() const;
    bool IsReadOnly() const { return false; }
    // A null item is ignored; duplicates are kept.
    void Add(Item item);
    // Removes the first occurrence; false for null or absent items.
    bool Remove(const Item& item);
    bool Contains(const Item& item) const;
    void Clear();
    // Copies the items into `array` from `arrayIndex` on.
    void CopyTo(std::span<Item> array, std::size_t arrayIndex) const;
    const_iterator begin() const;
    const_iterator end() const;

    // When an item's Dispose throws, the error propagates and the list stays,
    // so a later Dispose walks it again from the start.
    void Dispose() override;
    bool IsDisposed() const { return !disposables.has_value(); }

private:
    std::vector<Item>& Checked();
    const std::vector<Item>& Checked() const;

    std::optional<std::vector<Item>> disposables;
};

inline auto DescribeType(TypeTag<CompositeDisposable>) {
    return TypeSpec<CompositeDisposable>("Modules.Trellis", "CompositeDisposable").Constructors<Ctor<>>();
}

}  // namespace Modules::Trellis
