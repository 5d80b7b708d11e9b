#include "framework/assets/AssetQueue.h"

#include "platform/core/Exceptions.h"

AssetQueue::AssetQueue(int capacity) {
    // A deque needs no reserved room; the check is what callers rely on.
    if (capacity < 0) throw engine::ArgumentOutOfRangeException("Non-negative number required. (Parameter 'capacity')");
}

bool AssetQueue::IsReady() const { return !queue.empty() && queue.front() && queue.front()->IsLoaded(); }

void AssetQueue::Enqueue(std::shared_ptr<Asset> asset) { queue.push_back(std::move(asset)); }

std::shared_ptr<Asset> AssetQueue::Dequeue() {
    if (!IsReady()) return nullptr;
    auto first = std::move(queue.front());
    queue.pop_front();
    return first;
}
