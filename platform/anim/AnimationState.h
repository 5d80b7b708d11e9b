#pragma once
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/anim/Skeleton.h"
#include "platform/anim/SkeletonData.h"
#include "platform/core/Event.h"

namespace engine {

// One animation played, or queued to play, on a track.
class TrackEntry {
public:
    const Animation* animation() const { return animation_; }
    int trackIndex() const { return trackIndex_; }
    bool loop() const { return loop_; }
    void SetLoop(bool loop) { loop_ = loop; }
    // Seconds to wait before playing. A queued entry starts this long after
    // the point where it was queued (the end of the entry before it, or of
    // that entry's current loop). On a playing looping entry a delay written
    // (typically from its Complete callback) holds the start of its next
    // loop for that long. Waiting uses the delay up: it then reads 0.
    float delay() const { return delay_; }
    void SetDelay(float seconds) { delay_ = seconds > 0.0f ? seconds : 0.0f; }
    // Seconds played since the entry started, loops included, waits not.
    float trackTime() const { return static_cast<float>(trackTime_); }
    // Position within the current loop, 0..duration.
    float animationTime() const { return static_cast<float>(animTime_); }
    // True once a non-looping entry reached its end (it then holds there).
    bool isComplete() const { return completed_; }

private:
    friend class AnimationState;
    std::shared_ptr<const SkeletonData> data_;  // keeps animation_ alive
    const Animation* animation_ = nullptr;
    int trackIndex_ = 0;
    bool loop_ = false;
    bool started_ = false;
    bool completed_ = false;
    float delay_ = 0.0f;
    double hold_ = 0.0;       // wait left before playing on
    double startBase_ = 0.0;  // queued: the previous entry's track time to start at (before delay)
    double trackTime_ = 0.0;
    double animTime_ = 0.0;
    double lastEventTime_ = -1.0;  // keys at times above this and up to animTime_ are due
    std::uint64_t zeroLoopUpdate_ = 0;
};

// Plays animations of one skeleton on numbered tracks (the game uses track 0).
//
// Callbacks, each with the entry (valid for the call) and raised in this order:
// - SetAnimation: End of the entry it replaces, then Start of the new one.
// - Time passing (Update): the animation's events whose time is crossed
//   (an event at t fires in the update where the animation time reaches t;
//   one at 0 fires on the first update, Update(0) included), then Complete
//   when an entry reaches its end (a looping entry at the end of every loop),
//   then, when a queued entry is due, End of the old entry and Start of the
//   queued one; time left in the update goes on into the new entry.
// - ClearTracks / ClearTrack: End of each playing entry.
// Callbacks raised while a callback runs (a handler that sets an animation)
// are delivered after it returns, in order. Queued entries that never
// started raise nothing. The same calls and updates always give the same
// callbacks in the same order.
class AnimationState {
public:
    using EntryHandler = engine::Event<TrackEntry*>;

    explicit AnimationState(std::shared_ptr<const SkeletonData> data);
    AnimationState(const AnimationState&) = delete;
    AnimationState& operator=(const AnimationState&) = delete;

    const SkeletonData& data() const { return *data_; }

    // Replaces the track's entry and its queue. An animation the skeleton
    // does not have logs an error, changes nothing and returns null.
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, std::string_view animationName, bool loop);
    std::shared_ptr<TrackEntry> SetAnimation(int trackIndex, const Animation* animation, bool loop);
    // Queues after the track's last entry, `delay` seconds after its end (or
    // the end of its current loop when it loops and is playing). On an
    // empty track the entry starts at once and waits `delay` before playing.
    std::shared_ptr<TrackEntry> AddAnimation(int trackIndex, std::string_view animationName, bool loop, float delay);
    std::shared_ptr<TrackEntry> AddAnimation(int trackIndex, const Animation* animation, bool loop, float delay);
    void ClearTracks();
    void ClearTrack(int trackIndex);

    // The playing entry of a track, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int trackIndex) const;
    int trackCount() const { return static_cast<int>(tracks_.size()); }

    // Advances every track by `delta` seconds (negative counts as 0).
    void Update(float delta);
    // Poses the skeleton as the tracks' playing entries stand: the keyed
    // bones go back to their setup pose, then each track in order poses the
    // bones its animation keys (a later track wins), without blending. The
    // skeleton must be of this state's data.
    void Apply(Skeleton& skeleton) const;

    EntryHandler Start;
    EntryHandler End;
    EntryHandler Complete;
    engine::Event<TrackEntry*, const SkeletonEvent*> Event;

private:
    enum class Kind { Start, End, Complete, Event };
    struct Pending {
        Kind kind;
        std::shared_ptr<TrackEntry> entry;
        const SkeletonEvent* event;
    };
    struct Track {
        std::shared_ptr<TrackEntry> current;
        std::vector<std::shared_ptr<TrackEntry>> queue;
    };

    const Animation* Resolve(std::string_view name) const;
    std::shared_ptr<TrackEntry> NewEntry(int trackIndex, const Animation* animation, bool loop);
    Track* TrackAt(int trackIndex, bool create);
    // The track an animation goes on, or null (logged) for a missing
    // animation or a track out of range; `op` names the call in the log.
    Track* TrackFor(int trackIndex, const Animation* animation, const char* op);
    void Begin(Track& track, std::shared_ptr<TrackEntry> entry);
    // Hands entries no track plays or queues any more back for reuse.
    void Retire(std::shared_ptr<TrackEntry> entry);
    void ClearQueue(Track& track);
    void UpdateTrack(int trackIndex, double delta);
    bool QueueEvents(const std::shared_ptr<TrackEntry>& entry, double from, double to);
    void Push(Kind kind, const std::shared_ptr<TrackEntry>& entry, const SkeletonEvent* event = nullptr);
    void Drain();

    std::shared_ptr<const SkeletonData> data_;
    std::vector<Track> tracks_;
    std::vector<Pending> pending_;
    // Entries off every track; one nobody else holds is reused, so setting
    // an animation on a warm skeleton does not allocate.
    std::vector<std::shared_ptr<TrackEntry>> spare_;
    bool draining_ = false;
    std::uint64_t updateCount_ = 0;
};

}  // namespace engine
