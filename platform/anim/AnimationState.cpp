/*
 * Plays animations on numbered tracks, each with a current entry and a queue of followers, and
 * reports starts, ends, completions and skeleton events to handlers. An update cuts the elapsed
 * time into steps at animation ends and queued starts, so long frames skip none of them short of
 * the step limit. Callbacks are first collected in one shared list and delivered once the track's
 * state is consistent, because handlers may change tracks themselves. Posing the skeleton is
 * separate and uses whatever times the last update left.
 */
#include "platform/anim/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>

#include "platform/core/Debug.h"

namespace engine {

namespace {
// As a candidate in the step's minimum, infinity can never be chosen, so it stands for a limit
// that does not apply.
constexpr double kNever = std::numeric_limits<double>::infinity();
// A track that keeps changing inside one update (handlers that set zero
// length animations back and forth) stops here rather than hang the frame.
constexpr int kMaxStepsPerUpdate = 1000;
constexpr int kMaxTracks = 64;
// Enough for a track's playing entry, the one it replaces and a short queue.
constexpr std::size_t kMaxSpareEntries = 8;
}  // namespace

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    pending_.reserve(16);
}

const Animation* AnimationState::Resolve(std::string_view name) const {
    const Animation* a = data_->FindAnimation(name);
    if (!a) Debug::LogError("Skeleton '" + data_->name() + "' has no animation named '" + std::string(name) + "'");
    return a;
}

std::shared_ptr<TrackEntry> AnimationState::NewEntry(int trackIndex, const Animation* animation, bool loop) {
    std::shared_ptr<TrackEntry> e;
    for (std::size_t i = 0; i < spare_.size(); ++i) {
        // Retired entries may still be in use; a count of one means the spare list is the sole
        // owner.
        if (spare_[i].use_count() != 1) continue;  // a caller or a pending callback still has it
        e = std::move(spare_[i]);
        // The last spare fills the gap, since the order of spares does not matter.
        spare_[i] = std::move(spare_.back());
        spare_.pop_back();
        *e = TrackEntry{};
        break;
    }
    if (!e) e = std::make_shared<TrackEntry>();
    e->data_ = data_;
    e->animation_ = animation;
    e->trackIndex_ = trackIndex;
    e->loop_ = loop;
    return e;
}

// The pointer is into a vector that may grow, so it must not be used after handlers have run.
AnimationState::Track* AnimationState::TrackAt(int trackIndex, bool create) {
    if (trackIndex < 0 || trackIndex >= kMaxTracks) return nullptr;
    auto i = static_cast<std::size_t>(trackIndex);
    if (i >= tracks_.size()) {
        if (!create) return nullptr;
        tracks_.resize(i + 1);
    }
    return &tracks_[i];
}

void AnimationState::Begin(Track& track, std::shared_ptr<TrackEntry> entry) {
    entry->started_ = true;
    entry->trackTime_ = 0.0;
    entry->animTime_ = 0.0;
    // Events fire strictly after this time, so a value below zero lets an event at time 0 fire.
    entry->lastEventTime_ = -1.0;
    // The replaced entry may become a spare while its End is still pending. The pending record
    // shares ownership, so it cannot be reused before delivery.
    Retire(std::exchange(track.current, std::move(entry)));
    Push(Kind::Start, track.current);
}

// Beyond the limit the entry is simply released and lives on only while someone else holds it.
void AnimationState::Retire(std::shared_ptr<TrackEntry> entry) {
    if (entry && spare_.size() < kMaxSpareEntries) spare_.push_back(std::move(entry));
}

void AnimationState::ClearQueue(Track& track) {
    for (auto& queued : track.queue) Retire(std::move(queued));
    track.queue.clear();
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, std::string_view animationName, bool loop) {
    const Animation* a = Resolve(animationName);
    return a ? SetAnimation(trackIndex, a, loop) : nullptr;
}

AnimationState::Track* AnimationState::TrackFor(int trackIndex, const Animation* animation, const char* op) {
    if (!animation) {
        Debug::LogError("Skeleton '" + data_->name() + "': " + op + " without an animation");
        return nullptr;
    }
    Track* track = TrackAt(trackIndex, true);
    if (!track) Debug::LogError("Skeleton '" + data_->name() + "': no track " + std::to_string(trackIndex));
    return track;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int trackIndex, const Animation* animation, bool loop) {
    Track* track = TrackFor(trackIndex, animation, "SetAnimation");
    if (!track) return nullptr;
    ClearQueue(*track);
    auto entry = NewEntry(trackIndex, animation, loop);
    // Queued before Begin queues Start, so handlers hear the old entry end before the new one
    // starts.
    if (track->current) Push(Kind::End, track->current);
    Begin(*track, entry);
    // Runs last because a handler may add tracks and leave the track pointer dangling.
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int trackIndex, std::string_view animationName, bool loop,
                                                         float delay) {
    const Animation* a = Resolve(animationName);
    return a ? AddAnimation(trackIndex, a, loop, delay) : nullptr;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int trackIndex, const Animation* animation, bool loop,
                                                         float delay) {
    Track* track = TrackFor(trackIndex, animation, "AddAnimation");
    if (!track) return nullptr;
    auto entry = NewEntry(trackIndex, animation, loop);
    // With nothing to wait for, the entry becomes current and Start fires now; the delay turns
    // into a hold that freezes it at time 0.
    if (!track->current) {
        entry->SetDelay(delay);
        entry->hold_ = entry->delay_;
        entry->delay_ = 0.0f;
        Begin(*track, entry);
        Drain();
        return entry;
    }
    entry->SetDelay(delay);
    if (track->queue.empty()) {
        const TrackEntry& cur = *track->current;
        double d = cur.animation_->duration();
        if (cur.loop_) {
            // Track time at which the present loop ends. With a duration of 2, a track time of 5
            // and an animation time of 1, that is 6, to which the delay is added later.
            entry->startBase_ = cur.trackTime_ + (d - cur.animTime_);
        } else {
            // A finished entry has no time left to play, so the base is its present track time and
            // the follower waits only for its delay.
            entry->startBase_ = std::max(cur.trackTime_, cur.trackTime_ + (d - cur.animTime_));
        }
    } else {
        // Measured on the queued entry's own clock, which starts with it.
        entry->startBase_ = track->queue.back()->animation_->duration();
    }
    track->queue.push_back(entry);
    return entry;
}

void AnimationState::ClearTracks() {
    for (auto& track : tracks_) {
        ClearQueue(track);
        if (track.current) {
            Push(Kind::End, track.current);
            Retire(std::exchange(track.current, nullptr));
        }
    }
    // Delivered after the loop, so that handlers cannot resize the track list while it is being
    // walked.
    Drain();
}

void AnimationState::ClearTrack(int trackIndex) {
    Track* track = TrackAt(trackIndex, false);
    if (!track) return;
    ClearQueue(*track);
    if (track->current) {
        Push(Kind::End, track->current);
        Retire(std::exchange(track->current, nullptr));
    }
    Drain();
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int trackIndex) const {
    if (trackIndex < 0 || static_cast<std::size_t>(trackIndex) >= tracks_.size()) return nullptr;
    return tracks_[static_cast<std::size_t>(trackIndex)].current;
}

void AnimationState::Update(float delta) {
    // Negative, NaN and infinite deltas count as 0. The tracks are still visited, so starts
    // already due happen.
    double d = std::isfinite(delta) && delta > 0.0f ? delta : 0.0;
    ++updateCount_;
    // The size is read again each time, so a track appended by a handler is updated in this same
    // pass.
    for (std::size_t i = 0; i < tracks_.size(); ++i) UpdateTrack(static_cast<int>(i), d);
    Drain();
}

void AnimationState::Apply(Skeleton& skeleton) const {
    // Compares the data object itself, not its name, since entries point at animations inside that
    // object.
    if (&skeleton.data() != data_.get()) {
        Debug::LogError("Skeleton '" + skeleton.data().name() + "' cannot play the animations of '" + data_->name() +
                        "'");
        return;
    }
    // The pose is reset once and the tracks then applied in index order, so higher tracks come
    // after lower ones.
    skeleton.SetAnimatedBonesToSetupPose();
    for (const Track& track : tracks_) {
        if (track.current) skeleton.ApplyAnimation(*track.current->animation_, track.current->animationTime());
    }
}

void AnimationState::UpdateTrack(int trackIndex, double remaining) {
    for (int step = 0; step < kMaxStepsPerUpdate; ++step) {
        Track& track = tracks_[static_cast<std::size_t>(trackIndex)];
        // This copy keeps the entry alive when a handler replaces it during the step.
        std::shared_ptr<TrackEntry> e = track.current;
        if (!e) return;

        if (e->hold_ > 0.0) {
            // The hold uses up time before the animation does: a hold of 0.3 and a delta of 0.5
            // leave 0.2 to play.
            double take = std::min(e->hold_, remaining);
            e->hold_ -= take;
            remaining -= take;
            if (e->hold_ > 0.0) return;
            e->hold_ = 0.0;
        }

        const double duration = e->animation_->duration();
        // A finished entry has no further boundary, but its track time keeps running so that a
        // queued start can still come due.
        const bool atEnd = !e->loop_ && e->completed_;
        // A looping entry of no length completes once per update.
        const bool zeroLoopDone = e->loop_ && duration <= 0.0 && e->zeroLoopUpdate_ == updateCount_;
        const double toBoundary = (atEnd || zeroLoopDone) ? kNever : duration - e->animTime_;
        TrackEntry* next = track.queue.empty() ? nullptr : track.queue.front().get();
        const double startAt = next ? next->startBase_ + next->delay_ : kNever;
        const double toStart = next ? std::max(0.0, startAt - e->trackTime_) : kNever;
        // Moves to the nearest of the frame's end, the animation's end and the queued start. For a
        // loop of length 1 at 0.8 with 0.5 remaining, it moves 0.2, completes, and plays the other
        // 0.3 from the beginning.
        const double advance = std::min({remaining, toBoundary, toStart});
        const bool boundary = toBoundary <= advance;
        const bool starts = toStart <= advance;

        // At a boundary the exact duration is used, so rounding cannot miss an event placed on the
        // last instant.
        double newAnim = boundary ? duration : std::min(duration, e->animTime_ + advance);
        bool fired = QueueEvents(e, e->lastEventTime_, newAnim);
        if (newAnim > e->lastEventTime_) e->lastEventTime_ = newAnim;
        e->animTime_ = newAnim;
        // Landing on the start time itself avoids stopping just short of it through rounding.
        e->trackTime_ = starts ? std::max(e->trackTime_, startAt) : e->trackTime_ + advance;
        remaining = std::max(0.0, remaining - advance);

        if (boundary) {
            Push(Kind::Complete, e);
            if (e->loop_) {
                // The next loop must fire its events from time 0 again, so the last event time is
                // reset along with the clock.
                e->animTime_ = 0.0;
                e->lastEventTime_ = -1.0;
                // Without this mark a loop of no length would complete again on each step until
                // the step limit.
                if (duration <= 0.0) e->zeroLoopUpdate_ = updateCount_;
            } else {
                e->completed_ = true;
            }
        }
        Drain();
        // Handlers may have replaced the entry, its queue or grown the list
        // of tracks: look again.
        Track& now = tracks_[static_cast<std::size_t>(trackIndex)];
        // The replacement goes on with the time that remains in this update.
        if (now.current != e) continue;
        // A handler may have emptied or rebuilt the queue, so the start goes ahead only if the
        // same entry is still first.
        if (starts && !now.queue.empty() && now.queue.front().get() == next) {
            auto queued = now.queue.front();
            now.queue.erase(now.queue.begin());
            // The delay is spent. Left set, it would hold a looping entry again after its first
            // loop.
            queued->delay_ = 0.0f;
            Push(Kind::End, e);
            Begin(now, std::move(queued));
            Drain();
            continue;
        }
        // A delay written on a looping entry (by its Complete handler, say)
        // holds its next loop.
        if (boundary && e->loop_ && e->delay_ > 0.0f) {
            e->hold_ = e->delay_;
            e->delay_ = 0.0f;
        }
        // After a boundary or a start the loop goes round again even with no time left, so events
        // at time 0 of the new loop or entry fire in this update.
        if (!boundary && !starts && (remaining <= 0.0 || (!fired && advance <= 0.0))) return;
    }
}

bool AnimationState::QueueEvents(const std::shared_ptr<TrackEntry>& entry, double from, double to) {
    bool any = false;
    for (const auto& key : entry->animation_->events()) {
        double t = key.time();
        // Stopping here relies on the events being sorted by time. The range excludes its start
        // and includes its end, so an event at 0.5 fires in the step that reaches 0.5 and not in
        // the one that leaves it.
        if (t > to) break;
        if (t > from) {
            Push(Kind::Event, entry, &key);
            any = true;
        }
    }
    return any;
}

void AnimationState::Push(Kind kind, const std::shared_ptr<TrackEntry>& entry, const SkeletonEvent* event) {
    pending_.push_back(Pending{kind, entry, event});
}

void AnimationState::Drain() {
    // A handler that changes a track arrives here again. Returning leaves its callbacks to the
    // outer pass, which keeps them in order and avoids recursion.
    if (draining_) return;
    draining_ = true;
    // As a destructor this also runs when a handler's exception leaves the loop; undelivered
    // callbacks are then dropped and later passes can run.
    struct Reset {
        AnimationState& s;
        ~Reset() {
            s.pending_.clear();
            s.draining_ = false;
        }
    } reset{*this};
    // Handlers may queue more; they are delivered in this same pass.
    for (std::size_t i = 0; i < pending_.size(); ++i) {
        // Copied because a handler may push to the list and move its storage; the copy also keeps
        // the entry alive during the call.
        Pending p = pending_[i];
        TrackEntry* e = p.entry.get();
        switch (p.kind) {
            case Kind::Start:
                Start.Invoke(e);
                break;
            case Kind::End:
                End.Invoke(e);
                break;
            case Kind::Complete:
                Complete.Invoke(e);
                break;
            case Kind::Event:
                Event.Invoke(e, p.event);
                break;
        }
    }
}

}  // namespace engine
