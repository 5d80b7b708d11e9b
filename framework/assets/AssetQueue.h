#pragma once
#include <deque>
#include <memory>

#include "framework/assets/Asset.h"

// Assets taken first-in first-out, each only once it has loaded.
class AssetQueue {
public:
    AssetQueue() = default;
    // Throws engine::ArgumentOutOfRangeException for a negative capacity.
    explicit AssetQueue(int capacity);

    int Count() const { return static_cast<int>(queue.size()); }
    bool IsEmpty() const { return queue.empty(); }
    // Not empty, and the first asset is loaded.
    bool IsReady() const;
    void Enqueue(std::shared_ptr<Asset> asset);
    // The first asset when IsReady(); otherwise none, and nothing changes.
    std::shared_ptr<Asset> Dequeue();
    void Clear() { queue.clear(); }

private:
    std::deque<std::shared_ptr<Asset>> queue;
};
