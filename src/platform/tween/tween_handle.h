#pragma once
// Handles to tweens. A handle is a cheap value that shares the state of one
// tween (or sequence, see sequence.h); copies refer to the same tween. Every
// call is safe on an empty handle and after the tween ended or was killed:
// settings, callbacks and controls then do nothing and queries answer as for
// a finished tween.

#include <functional>
#include <memory>

#include "platform/tween/ease.h"
#include "platform/tween/loop_type.h"

namespace fc {

namespace tween_detail {
class TweenCore;
}  // namespace tween_detail

// What tweens and sequences share. Setters return the handle for chaining.
template <typename Self>
class TweenControls {
 public:
  // An empty handle stands for "no tween".
  bool IsValid() const { return core_ != nullptr; }
  explicit operator bool() const { return IsValid(); }

  // Curve of each cycle; tweens default to OutQuad, sequences to Linear
  // (their children's own curves shape the motion).
  Self& SetEase(Ease ease);
  // loops: cycles to play; 1 (and 0) plays once, any negative number loops
  // without end. Inside a sequence an endless child plays one cycle.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart);
  // Seconds to wait before the first cycle; only the first.
  Self& SetDelay(float seconds);
  // true: runs on unscaled time, so it also moves while the time scale is 0.
  // Children of a sequence follow their sequence's clock.
  Self& SetUpdate(bool unscaled);
  // true (the default): the tween leaves the manager when it completes.
  // false: it stays, complete, until killed, and can be restarted.
  Self& SetAutoKill(bool autoKill);

  // Callbacks. At a natural end they fire in the order update, step
  // complete, complete, kill. Each may create, kill or complete tweens,
  // including its own.
  //   OnStart         the first time it starts playing, after its delay
  //   OnPlay          at that first start and whenever Play() resumes it
  //   OnUpdate        each time its value (or timeline) moves
  //   OnStepComplete  at the end of every cycle
  //   OnComplete      when the last cycle ends
  //   OnKill          when it is killed or leaves the manager on completion
  Self& OnStart(std::function<void()> callback);
  Self& OnPlay(std::function<void()> callback);
  Self& OnUpdate(std::function<void()> callback);
  Self& OnStepComplete(std::function<void()> callback);
  Self& OnComplete(std::function<void()> callback);
  Self& OnKill(std::function<void()> callback);

  // Controls. A tween that belongs to a sequence ignores them: its sequence
  // plays, pauses and kills it.
  void Pause();
  void Play();
  // With complete, the tween first jumps to its end (an endless one to the
  // end of its current cycle) and OnComplete fires before OnKill.
  void Kill(bool complete = false);
  // Jumps to the end now, as if the remaining time had passed.
  void Complete();
  // Back to the start value (delay included) and playing; OnStart does not
  // fire again. Meant for tweens with auto-kill off.
  void Restart();

  // Queries.
  bool IsPlaying() const;
  // Not killed (a completed tween with auto-kill off is still active).
  bool IsActive() const;
  bool IsComplete() const;
  // Seconds played in the current cycle.
  float Elapsed() const;
  // Length of one cycle in seconds.
  float Duration() const;
  // Elapsed() / Duration(); 1 once complete.
  float ElapsedPercentage() const;
  int CompletedLoops() const;

 protected:
  TweenControls() = default;
  explicit TweenControls(std::shared_ptr<tween_detail::TweenCore> core) : core_(std::move(core)) {}
  ~TweenControls() = default;
  TweenControls(const TweenControls&) = default;
  TweenControls& operator=(const TweenControls&) = default;
  TweenControls(TweenControls&&) noexcept = default;
  TweenControls& operator=(TweenControls&&) noexcept = default;

  // The state, when the handle refers to an animation that is not killed.
  tween_detail::TweenCore* live() const;

  std::shared_ptr<tween_detail::TweenCore> core_;

 private:
  Self& self() { return static_cast<Self&>(*this); }
};

class Tween : public TweenControls<Tween> {
 public:
  Tween() = default;
  // Made by the TweenManager.
  explicit Tween(std::shared_ptr<tween_detail::TweenCore> core) : TweenControls(std::move(core)) {}

  // True when both handles refer to the same tween (or are both empty).
  bool operator==(const Tween& other) const { return core_ == other.core_; }

  // The shared state, for the tweening library itself.
  const std::shared_ptr<tween_detail::TweenCore>& core() const { return core_; }
};

extern template class TweenControls<Tween>;

}  // namespace fc
