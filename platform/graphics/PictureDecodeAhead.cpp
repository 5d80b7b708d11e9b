/*
 * Decodes queued picture files on one worker thread and holds the pixels until they are taken.
 * Queue adds a slot per new path and starts the worker if needed; Work moves each slot from
 * Waiting through Decoding to Done or Failed; Take removes the slot and returns its pixels if they
 * fit. One mutex guards all the shared state, and it is released during the decoding itself.
 */
#include "platform/graphics/PictureDecodeAhead.h"

#include <SDL2/SDL_thread.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <thread>
#include <unordered_map>

#include "platform/core/StaticState.h"
#include "platform/graphics/Image.h"
#include "platform/graphics/ImageCodec.h"

namespace engine {
namespace {

struct Slot {
    enum class Stage { Waiting, Decoding, Done, Failed } stage = Stage::Waiting;
    std::vector<Color32> pixels;
    int width = 0;
    int height = 0;
};

struct DecodeState {
    std::mutex mutex;
    // Both the idle worker and callers of Take wait on this, so notify_all is used: waking a
    // single thread could pick the wrong one.
    std::condition_variable changed;
    std::deque<std::string> queue;
    std::unordered_map<std::string, Slot> slots;
    std::set<std::string> seen;  // queued once: never again
    std::thread worker;
    bool stopping = false;

    // The worker must be joined before the members go, as destroying a joinable std::thread ends
    // the program.
    ~DecodeState() {
        {
            std::lock_guard lock(mutex);
            stopping = true;
            changed.notify_all();
        }
        if (worker.joinable()) worker.join();
    }
};

DecodeState& state() {
    static DecodeState s;
    return s;
}

void Work() {
    DecodeState& s = state();
    std::unique_lock lock(s.mutex);
    for (;;) {
        s.changed.wait(lock, [&] { return s.stopping || !s.queue.empty(); });
        if (s.stopping) {
            lock.unlock();
            SDL_TLSCleanup();  // the media library's per-thread error text, which it keeps for its own threads only
            return;
        }
        const std::string path = std::move(s.queue.front());
        s.queue.pop_front();
        auto it = s.slots.find(path);
        if (it == s.slots.end() || it->second.stage != Slot::Stage::Waiting) continue;  // taken meanwhile
        it->second.stage = Slot::Stage::Decoding;
        lock.unlock();
        std::optional<Image> image = ImageCodec::Load(path);
        std::vector<Color32> pixels;
        if (image) {
            pixels.resize(static_cast<std::size_t>(image->width) * static_cast<std::size_t>(image->height));
            CopyRowsFlipped(*image, pixels);
        }
        // The slot is looked up again because Queue may have added others while the lock was free,
        // and a rehash invalidates the iterator.
        lock.lock();
        // The slot is still there: a taker waits for a decoding slot, and
        // Stop joins this thread before it drops the slots.
        Slot& slot = s.slots[path];
        slot.stage = image ? Slot::Stage::Done : Slot::Stage::Failed;
        slot.pixels = std::move(pixels);
        slot.width = image ? image->width : 0;
        slot.height = image ? image->height : 0;
        s.changed.notify_all();
    }
}

StaticReset reset_{"engine::PictureDecodeAhead", [] { PictureDecodeAhead::Stop(); }};

}  // namespace

void PictureDecodeAhead::Queue(const std::vector<std::string>& paths) {
    DecodeState& s = state();
    std::lock_guard lock(s.mutex);
    bool added = false;
    for (const std::string& path : paths) {
        if (!s.seen.insert(path).second) continue;
        s.slots.emplace(path, Slot{});
        s.queue.push_back(path);
        added = true;
    }
    if (!added) return;
    // True for the first batch and again after Stop has joined the old thread.
    if (!s.worker.joinable()) {
        s.stopping = false;
        s.worker = std::thread(Work);
    }
    s.changed.notify_all();
}

std::optional<std::vector<Color32>> PictureDecodeAhead::Take(const std::string& path, int width, int height) {
    DecodeState& s = state();
    std::unique_lock lock(s.mutex);
    auto it = s.slots.find(path);
    if (it == s.slots.end()) return std::nullopt;
    if (it->second.stage == Slot::Stage::Decoding) {
        s.changed.wait(lock, [&] {
            it = s.slots.find(path);
            return it == s.slots.end() || it->second.stage != Slot::Stage::Decoding;
        });
        if (it == s.slots.end()) return std::nullopt;
    }
    // A slot still Waiting is removed too. Its path stays in the queue, where the worker finds no
    // slot and skips it.
    Slot slot = std::move(it->second);
    s.slots.erase(it);
    if (slot.stage != Slot::Stage::Done || slot.width != width || slot.height != height) return std::nullopt;
    return std::move(slot.pixels);
}

bool PictureDecodeAhead::Finished(const std::string& path) {
    DecodeState& s = state();
    std::lock_guard lock(s.mutex);
    auto it = s.slots.find(path);
    return it != s.slots.end() && (it->second.stage == Slot::Stage::Done || it->second.stage == Slot::Stage::Failed);
}

void PictureDecodeAhead::Stop() {
    DecodeState& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.stopping = true;
        s.changed.notify_all();
    }
    // Joined without the lock: a worker in the middle of a decode needs it to store the result,
    // and holding it here would deadlock.
    if (s.worker.joinable()) s.worker.join();
    std::lock_guard lock(s.mutex);
    s.queue.clear();
    s.slots.clear();
    s.seen.clear();
    s.stopping = false;
}

}  // namespace engine
