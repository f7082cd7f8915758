#include "platform/tween/tween_core.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "platform/core/log.h"

namespace fc::tween_detail {

namespace {
constexpr double kForever = std::numeric_limits<double>::infinity();
}  // namespace

void TweenCore::SetLoops(int loops, LoopType type) {
  loops_ = loops < 0 ? -1 : std::max(loops, 1);
  loopType_ = type;
}

void TweenCore::SetDelay(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0.0f) {
    LogError("tween delay must be a finite number of seconds >= 0, got " + FormatFloat(seconds) + "; using 0");
    seconds = 0.0f;
  }
  delay_ = static_cast<double>(seconds);
}

int TweenCore::EffectiveLoops() const {
  // A cycle of no length can only be played once.
  if (Duration() <= 0.0) return 1;
  if (loops_ >= 0) return loops_;
  if (loopsOverride_ > 0) return loopsOverride_;
  // A sequence must end, so a child that loops endlessly plays one cycle.
  return nested_ ? 1 : -1;
}

double TweenCore::PlayDuration() const {
  const int loops = EffectiveLoops();
  return loops < 0 ? kForever : Duration() * loops;
}

double TweenCore::FullDuration() const { return delay_ + PlayDuration(); }

double TweenCore::ElapsedInCycle() const {
  if (!started_) return 0.0;
  const double cycle = Duration();
  if (complete_) return cycle;
  const double played = std::max(now_ - delay_, 0.0);
  return std::clamp(played - completedLoops_ * cycle, 0.0, cycle);
}

void TweenCore::Play() {
  if (nested_ || killed_ || playing_) return;
  playing_ = true;
  if (!started_) {
    playPending_ = true;
  } else if (!complete_) {
    onPlay();
  }
}

void TweenCore::Pause() {
  if (nested_ || killed_) return;
  playing_ = false;
}

void TweenCore::Kill(bool complete) {
  if (nested_ || killed_) return;
  if (complete && jumping_) {
    killAfterJump_ = true;
    return;
  }
  if (complete && !complete_) {
    JumpToEnd();
    if (killed_) return;
  }
  Terminate();
}

void TweenCore::Complete() {
  if (nested_ || killed_ || complete_ || jumping_) return;
  JumpToEnd();
  // A completion callback may have killed or restarted it meanwhile.
  if (!killed_ && (killAfterJump_ || (complete_ && autoKill_))) Terminate();
}

void TweenCore::Restart() {
  if (nested_ || killed_) return;
  Rewind();
  playing_ = true;
  playPending_ = true;
}

void TweenCore::Advance(double dt) {
  if (killed_ || complete_ || !playing_ || nested_) return;
  SeekForward(now_ + dt);
  if (!killed_ && complete_ && autoKill_) Terminate();
}

void TweenCore::SeekForward(double time) {
  if (killed_ || complete_) return;
  const std::uint64_t epoch = epoch_;
  const double cycle = Duration();
  const int loops = EffectiveLoops();
  const double target = std::min(time, delay_ + (loops < 0 ? kForever : cycle * loops));
  if (target < now_) return;
  const double previous = now_;
  const bool wasStarted = started_;
  now_ = target;
  const double played = now_ - delay_;
  // Still waiting for the delay; a cycle with length starts once time has
  // passed its start, a cycle without length as soon as it is reached.
  if (played < 0.0 || (played == 0.0 && cycle > 0.0)) return;
  // A playhead that did not move changes nothing, except for an animation
  // without length (rewound, it is due again at once) and for a jump to the
  // end (the cycle end under the playhead may not have been processed yet).
  if (wasStarted && now_ == previous && cycle > 0.0 && !jumping_) return;

  if (!started_) {
    started_ = true;
    Capture();
    onStart();
    if (epoch_ != epoch) return;
  }
  if (playPending_) {
    playPending_ = false;
    onPlay();
    if (epoch_ != epoch) return;
  }

  // Plays through every cycle end that the step passes, so that a long step
  // still ends each cycle with its end value and its step callback.
  const auto cyclesLeft = [&] { return loops < 0 || completedLoops_ < loops; };
  while (cyclesLeft()) {
    const double local = played - completedLoops_ * cycle;
    if (cycle > 0.0 && local < cycle) {
      RenderCycle(completedLoops_, local / cycle);
      if (epoch_ != epoch) return;
      onUpdate();
      return;
    }
    RenderCycle(completedLoops_, 1.0);
    if (epoch_ != epoch) return;
    onUpdate();
    if (epoch_ != epoch) return;
    ++completedLoops_;
    onStepComplete();
    if (epoch_ != epoch) return;
    // Exactly at a cycle end: the end value shows until time moves on.
    if (local == cycle && cyclesLeft()) return;
  }
  complete_ = true;
  ReachedEnd();
  if (epoch_ != epoch) return;
  onComplete();
}

void TweenCore::SeekBackward(double time) {
  if (killed_) return;
  if (!started_) {
    // Nothing has been shown yet, so there is nothing to take back.
    now_ = std::clamp(time, 0.0, now_);
    return;
  }
  if (time >= now_ || (now_ == 0.0 && !complete_)) return;
  const std::uint64_t epoch = epoch_;
  complete_ = false;
  now_ = std::max(time, 0.0);
  const double cycle = Duration();
  const double played = now_ - delay_;
  if (played <= 0.0 || cycle <= 0.0) {
    completedLoops_ = 0;
    RenderCycle(0, 0.0);
  } else {
    const int loops = EffectiveLoops();
    const double whole = std::floor(played / cycle);
    int index = loops > 0 ? static_cast<int>(std::min(whole, static_cast<double>(loops - 1))) : static_cast<int>(whole);
    index = std::max(index, 0);
    completedLoops_ = index;
    RenderCycle(index, (played - index * cycle) / cycle);
  }
  if (epoch_ != epoch) return;
  onUpdate();
}

void TweenCore::Rewind() {
  ++epoch_;
  now_ = 0.0;
  completedLoops_ = 0;
  loopsOverride_ = 0;
  complete_ = false;
  if (started_) RenderRewind();
}

void TweenCore::Terminate() {
  if (killed_) return;
  killed_ = true;
  playing_ = false;
  ++epoch_;
  KillChildren();
  onKill();
  ReleaseClosures();
}

void TweenCore::Abandon() {
  if (killed_) return;
  killed_ = true;
  playing_ = false;
  ++epoch_;
  AbandonChildren();
  ReleaseClosures();
}

void TweenCore::ReleaseClosures() {
  onStart = nullptr;
  onPlay = nullptr;
  onUpdate = nullptr;
  onStepComplete = nullptr;
  onComplete = nullptr;
  onKill = nullptr;
}

void TweenCore::RenderCycle(int cycle, double linearProgress) {
  const bool backwards = loopType_ == LoopType::Yoyo && cycle % 2 == 1;
  const double along = backwards ? 1.0 - linearProgress : linearProgress;
  const double eased =
      ease_ == Ease::Linear ? along : static_cast<double>(EvaluateEase(ease_, static_cast<float>(along)));
  Render(cycle, eased);
}

void TweenCore::JumpToEnd() {
  ++epoch_;
  jumping_ = true;
  killAfterJump_ = false;
  if (EffectiveLoops() < 0) loopsOverride_ = completedLoops_ + 1;
  SeekForward(kForever);
  jumping_ = false;
}

void CallbackCore::ReachedEnd() { action_(); }

void CallbackCore::ReleaseClosures() {
  action_ = nullptr;
  TweenCore::ReleaseClosures();
}

}  // namespace fc::tween_detail
