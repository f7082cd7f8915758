#pragma once
// A sequence: a timeline of tweens, intervals, callbacks and nested
// sequences that plays as one tween. It has every setting, callback and
// control of a tween; its duration is the end of its last child.
//
//   Sequence s = tweens.NewSequence();
//   s.Append(moveUp);                 // 0 .. 1
//   s.Join(fadeOut);                  // starts with moveUp
//   s.AppendInterval(0.5f);           // 1 .. 1.5, nothing
//   s.Append(moveDown);               // 1.5 .. 2.5
//   s.InsertCallback(2.0f, [] { ... });
//   s.SetLoops(-1, LoopType::Yoyo);
//
// A tween added to a sequence belongs to it: the manager no longer plays it
// on its own, and its own controls are ignored. Build the sequence before it
// starts playing (before the manager's next update); additions to a playing
// sequence, and additions of tweens that are killed, already playing or in
// another sequence, are refused with an error line. Callbacks on the
// timeline fire once in every forward pass (every cycle with Restart, every
// other cycle with Yoyo). Killing a sequence kills its children.

#include <functional>
#include <memory>

#include "platform/tween/tween_handle.h"

namespace fc {

namespace tween_detail {
class SequenceCore;
}  // namespace tween_detail

class Sequence : public TweenControls<Sequence> {
 public:
  Sequence() = default;
  // Made by the TweenManager.
  explicit Sequence(std::shared_ptr<tween_detail::SequenceCore> core);

  // At the current end of the sequence.
  Sequence& Append(const Tween& tween);
  // At atTime seconds from the start; the end moves out if needed.
  Sequence& Insert(float atTime, const Tween& tween);
  // At the start of whatever was added last (Append, Insert, interval or
  // callback); at 0 in an empty sequence.
  Sequence& Join(const Tween& tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atTime, std::function<void()> callback);

  // A sequence is a tween: it can be appended into another sequence, kept
  // in a Tween handle or waited for.
  operator Tween() const { return Tween(core_); }  // NOLINT(google-explicit-constructor)

  bool operator==(const Sequence& other) const { return core_ == other.core_; }

 private:
  tween_detail::SequenceCore* sequence() const;
};

extern template class TweenControls<Sequence>;

}  // namespace fc
