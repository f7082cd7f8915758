/*
 * Builds the timeline of a sequence and plays it by moving a playhead over its children. An added
 * tween is checked first, then Place adopts it and files it by start time; callbacks become
 * children too, while an interval only pushes out the end. Render turns a cycle and its progress
 * into a playhead position, which MoveTimeline hands to the children as time relative to their own
 * starts. Building must be over before play begins.
 */
#include "platform/tween/sequence_core.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/log.h"

namespace fc::tween_detail {

namespace {

// Times on a timeline must be finite and not negative.
double CheckedTime(float seconds, const char* what) {
  if (std::isfinite(seconds) && seconds >= 0.0f) return static_cast<double>(seconds);
  LogError(std::string("tween sequence: ") + what + " must be a finite number of seconds >= 0, got " +
           FormatFloat(seconds) + "; using 0");
  return 0.0;
}

}  // namespace

double SequenceCore::Duration() const {
  // A trailing interval has no child to stand for it, so its end is kept apart: a 1 s tween and
  // then a 0.5 s interval give 1.5.
  double end = intervalEnd_;
  for (const Child& child : children_) end = std::max(end, child.start + child.core->FullDuration());
  return end;
}

bool SequenceCore::Contains(const TweenCore& other) const {
  if (&other == this) return true;
  return std::any_of(children_.begin(), children_.end(),
                     [&](const Child& child) { return child.core->Contains(other); });
}

void SequenceCore::Append(const std::shared_ptr<TweenCore>& child) {
  if (CanAdd(child)) Place(Duration(), child);
}

void SequenceCore::Insert(float atTime, const std::shared_ptr<TweenCore>& child) {
  if (CanAdd(child)) Place(CheckedTime(atTime, "insert time"), child);
}

void SequenceCore::Join(const std::shared_ptr<TweenCore>& child) {
  if (CanAdd(child)) Place(lastPlaced_, child);
}

void SequenceCore::AppendInterval(float seconds) {
  if (!CanBuild()) return;
  const double length = CheckedTime(seconds, "interval");
  // Read before intervalEnd_ moves, so that a following Join starts together with the interval and
  // not after it.
  lastPlaced_ = Duration();
  intervalEnd_ = lastPlaced_ + length;
}

void SequenceCore::AppendCallback(std::function<void()> callback) {
  if (CanBuild()) Place(Duration(), MakePooled<CallbackCore>(std::move(callback)));
}

void SequenceCore::InsertCallback(float atTime, std::function<void()> callback) {
  if (CanBuild()) Place(CheckedTime(atTime, "callback time"), MakePooled<CallbackCore>(std::move(callback)));
}

bool SequenceCore::CanBuild() const {
  if (killed()) return false;
  // A late addition could change Duration, and with it the position that a given progress stands
  // for.
  if (HasBegun()) {
    LogError("tween sequence: cannot add to a sequence that has already started playing");
    return false;
  }
  return true;
}

bool SequenceCore::CanAdd(const std::shared_ptr<TweenCore>& child) const {
  if (!CanBuild()) return false;
  const char* problem = nullptr;
  // Tested first because the other tests go through the pointer. A sequence inside itself would
  // make Duration and Contains recurse without end.
  if (!child) {
    problem = "an empty tween handle";
  } else if (child->killed()) {
    problem = "a tween that was killed";
  } else if (child->nested()) {
    problem = "a tween that already belongs to a sequence";
  } else if (child->Contains(*this)) {
    problem = "a sequence into itself";
  } else if (child->HasBegun()) {
    problem = "a tween that has already started playing";
  }
  if (problem == nullptr) return true;
  LogError(std::string("tween sequence: cannot add ") + problem);
  return false;
}

void SequenceCore::Place(double start, const std::shared_ptr<TweenCore>& child) {
  child->Adopt();
  // upper_bound lands behind equal starts: with starts 0, 1, 1, 2 a new child at 1 goes to index
  // 3.
  const auto at = std::upper_bound(children_.begin(), children_.end(), start,
                                   [](double time, const Child& other) { return time < other.start; });
  children_.insert(at, Child{start, child});
  lastPlaced_ = start;
}

void SequenceCore::Render(int cycle, double progress) {
  const bool forwardCycle = loopType() != LoopType::Yoyo || cycle % 2 == 0;
  // A backward Yoyo cycle is not rewound, since it plays back from where the forward pass left the
  // children.
  if (cycle > renderedCycle_ && forwardCycle) {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it) it->core->Rewind();
    // Without this a new Restart cycle would look like a backward move: with a duration of 2,
    // going from 2 to 0.2.
    timeline_ = 0.0;
  }
  renderedCycle_ = cycle;
  MoveTimeline(progress * Duration());
}

void SequenceCore::RenderRewind() {
  for (auto it = children_.rbegin(); it != children_.rend(); ++it) it->core->Rewind();
  timeline_ = 0.0;
  // A higher number left here would keep Render from rewinding the children when the next cycles
  // begin.
  renderedCycle_ = 0;
}

void SequenceCore::MoveTimeline(double to) {
  const double from = timeline_;
  timeline_ = to;
  const std::uint64_t startEpoch = epoch();
  // Copies keep each child alive while it runs callbacks that might kill
  // this sequence.
  if (to >= from) {
    for (std::size_t i = 0; i < children_.size(); ++i) {
      const Child child = children_[i];
      // Negative while the playhead is before the child: at 1.0 a child that starts at 1.5 gets
      // -0.5.
      child.core->SeekForward(to - child.start);
      if (epoch() != startEpoch) return;
    }
  } else {
    // Testing before the decrement stops the unsigned index at 0 and skips an empty list.
    for (std::size_t i = children_.size(); i-- > 0;) {
      const Child child = children_[i];
      child.core->SeekBackward(to - child.start);
      if (epoch() != startEpoch) return;
    }
  }
}

void SequenceCore::KillChildren() {
  for (std::size_t i = 0; i < children_.size(); ++i) {
    // The copy holds a reference, so the core outlives its own Terminate call.
    const Child child = children_[i];
    child.core->Terminate();
  }
}

void SequenceCore::AbandonChildren() {
  for (const Child& child : children_) child.core->Abandon();
}

}  // namespace fc::tween_detail
