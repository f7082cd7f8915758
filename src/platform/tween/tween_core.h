#pragma once
// The shared state behind Tween and Sequence handles, and the clock logic
// common to both. Internal to the tweening library: game code uses the
// handles in tween.h.
//
// Time model. An animation waits for its delay, then plays `loops` cycles of
// Duration() seconds each. Its playhead (now_) counts seconds since it was
// created, delay included, and runs from 0 to FullDuration(). A top-level
// animation only moves forward (Advance); one inside a sequence is moved by
// its sequence, forwards or, in a yo-yo cycle of the sequence, backwards.
//
// Re-entrancy. Callbacks may kill, complete or restart the animation that is
// calling them. Every such operation bumps epoch_; a seek that sees the
// epoch change after a callback stops at once, so it never works on state
// that was replaced under it.

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/tween/ease.h"
#include "platform/tween/loop_type.h"
#include "platform/tween/tween_callback.h"

namespace fc::tween_detail {

class TweenCore {
 public:
  explicit TweenCore(Ease defaultEase) : ease_(defaultEase) {}
  TweenCore(const TweenCore&) = delete;
  TweenCore& operator=(const TweenCore&) = delete;
  virtual ~TweenCore() = default;

  // Settings.
  void SetEase(Ease ease) { ease_ = ease; }
  void SetLoops(int loops, LoopType type);
  void SetDelay(float seconds);
  void SetUnscaled(bool unscaled) { unscaled_ = unscaled; }
  void SetAutoKill(bool autoKill) { autoKill_ = autoKill; }
  bool unscaled() const { return unscaled_; }

  // Callbacks. Each runs in its slot, which lets it replace or drop itself
  // (and every other callback) while it runs.
  TweenCallback onStart;
  TweenCallback onPlay;
  TweenCallback onUpdate;
  TweenCallback onStepComplete;
  TweenCallback onComplete;
  TweenCallback onKill;

  // Controls from a handle. They are ignored for an animation that belongs
  // to a sequence: its sequence plays, pauses and kills it.
  void Play();
  void Pause();
  void Kill(bool complete);
  void Complete();
  void Restart();

  // Queries.
  bool playing() const { return playing_ && !complete_ && !killed_; }
  bool killed() const { return killed_; }
  bool complete() const { return complete_; }
  bool nested() const { return nested_; }
  // True once its playhead has moved or it has started; such an animation
  // can no longer join a sequence.
  bool HasBegun() const { return started_ || now_ > 0.0; }
  // Length of one cycle in seconds.
  virtual double Duration() const = 0;
  // Delay plus every cycle; infinite for endless loops at the top level.
  double FullDuration() const;
  // Seconds played in the current cycle (Duration() once complete).
  double ElapsedInCycle() const;
  int completedLoops() const { return completedLoops_; }

  // Driving, by the manager: moves forward by dt if playing and kills the
  // animation when it completes with auto-kill set.
  void Advance(double dt);
  // Driving, by a sequence. time is the playhead the sequence wants, in this
  // animation's own seconds; it is clamped to 0..FullDuration().
  void SeekForward(double time);
  void SeekBackward(double time);
  // Back to the very start without callbacks; a started animation shows its
  // start value again.
  void Rewind();

  // Marks the animation as owned by a sequence.
  void Adopt() { nested_ = true; }
  // True when this animation is other or contains it.
  virtual bool Contains(const TweenCore& other) const { return &other == this; }
  // Kills the animation as its sequence does: onKill fires, no completion.
  void Terminate();
  // Ends the animation without any callback and drops every closure; used
  // when the manager goes away.
  void Abandon();

 protected:
  // Called once, when the animation first starts playing (after its delay).
  virtual void Capture() {}
  // Shows the animation at cycle `cycle`, eased progress `progress` (0 is the
  // start value, 1 the end value; may overshoot with Back and Elastic).
  virtual void Render(int cycle, double progress) = 0;
  // Shows the start again (Rewind of a started animation).
  virtual void RenderRewind() { Render(0, 0.0); }
  // Called when the last cycle ends, before onComplete.
  virtual void ReachedEnd() {}
  // Kills owned animations; called while this one is being killed.
  virtual void KillChildren() {}
  virtual void AbandonChildren() {}
  // Drops the closures the animation holds, so that handles captured in
  // them no longer keep anything alive.
  virtual void ReleaseClosures();

  LoopType loopType() const { return loopType_; }
  // Changes whenever the animation is killed, completed by a jump or
  // rewound; a caller that sees it change stops what it was doing.
  std::uint64_t epoch() const { return epoch_; }

 private:
  // -1 for endless, otherwise at least 1.
  int EffectiveLoops() const;
  double PlayDuration() const;
  void RenderCycle(int cycle, double linearProgress);
  void JumpToEnd();

  Ease ease_;
  int loops_ = 1;
  LoopType loopType_ = LoopType::Restart;
  double delay_ = 0.0;
  bool unscaled_ = false;
  bool autoKill_ = true;

  double now_ = 0.0;
  int completedLoops_ = 0;
  // Set while completing an endless animation: the cycle it ends with.
  int loopsOverride_ = 0;
  bool started_ = false;
  bool playPending_ = true;
  bool playing_ = true;
  bool complete_ = false;
  bool killed_ = false;
  bool nested_ = false;
  // While a Kill(true) or Complete() plays the animation to its end, a
  // callback asking for the same is answered by that jump.
  bool jumping_ = false;
  bool killAfterJump_ = false;
  std::uint64_t epoch_ = 0;
};

// A moment on a sequence's timeline, or a delayed call: no length, and its
// action runs when the playhead reaches it.
class CallbackCore final : public TweenCore {
 public:
  explicit CallbackCore(std::function<void()> action) : TweenCore(Ease::Linear) { action_ = std::move(action); }
  double Duration() const override { return 0.0; }

 private:
  void Render(int, double) override {}
  void ReachedEnd() override;
  void ReleaseClosures() override;

  TweenCallback action_;
};

}  // namespace fc::tween_detail
