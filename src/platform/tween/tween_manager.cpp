/*
 * Creates animations and steps them once per Update. Each creating method registers a new core in
 * added_ and returns a handle sharing it; the list's reference keeps the tween running even if the
 * caller drops the handle. Update moves added_ into playing_, advances those cores, then drops the
 * killed and nested ones. A tween created by a callback during that walk therefore first moves on
 * the next Update.
 */
#include "platform/tween/tween_manager.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "platform/core/log.h"
#include "platform/tween/sequence_core.h"
#include "platform/tween/tween_core.h"
#include "platform/tween/tween_storage.h"
#include "platform/tween/value_tween.h"

namespace fc {

namespace {

constexpr Ease kDefaultEase = Ease::OutQuad;

double CheckedDuration(float seconds) {
  if (std::isfinite(seconds) && seconds >= 0.0f) return static_cast<double>(seconds);
  // Bad lengths stop here, before the clock divides by them: -1 is logged and becomes 0.
  LogError("tween duration must be a finite number of seconds >= 0, got " + FormatFloat(seconds) + "; using 0");
  return 0.0;
}

}  // namespace

TweenManager::TweenManager() {
  // Room for the tweens of a large crew's throws at once (each a sequence
  // of a few moves), so a busy moment does not grow the lists mid-play.
  constexpr std::size_t kTweensAtOnce = 512;
  playing_.reserve(kTweensAtOnce);
  added_.reserve(kTweensAtOnce);
}

TweenManager::~TweenManager() {
  // Abandon runs no callbacks, so no game code is called during destruction, and handles that
  // outlive the manager find a killed core.
  for (const auto& core : playing_) core->Abandon();
  for (const auto& core : added_) core->Abandon();
}

// type_identity_t keeps the getter and setter out of deduction: T comes from end alone, so plain
// lambdas convert.
template <TweenValue T>
Tween TweenManager::To(std::function<std::type_identity_t<T>()> getter,
                       std::function<void(std::type_identity_t<T>)> setter, T end, float duration) {
  if (!getter || !setter) LogError("tween: a tween needs both a getter and a setter; this one only keeps time");
  auto core = tween_detail::MakePooled<tween_detail::ValueTween<T>>(kDefaultEase, std::move(getter), std::move(setter),
                                                                    end, CheckedDuration(duration));
  // Must come before the move below, which empties core.
  Register(core);
  return Tween(std::move(core));
}

template Tween TweenManager::To<float>(std::function<float()>, std::function<void(float)>, float, float);
template Tween TweenManager::To<Vec2>(std::function<Vec2()>, std::function<void(Vec2)>, Vec2, float);
template Tween TweenManager::To<Vec3>(std::function<Vec3()>, std::function<void(Vec3)>, Vec3, float);
template Tween TweenManager::To<Rgba>(std::function<Rgba()>, std::function<void(Rgba)>, Rgba, float);
template Tween TweenManager::To<Quat>(std::function<Quat()>, std::function<void(Quat)>, Quat, float);

Sequence TweenManager::NewSequence() {
  auto core = tween_detail::MakePooled<tween_detail::SequenceCore>();
  Register(core);
  return Sequence(std::move(core));
}

Tween TweenManager::DelayedCall(float seconds, std::function<void()> callback) {
  auto core = tween_detail::MakePooled<tween_detail::CallbackCore>(std::move(callback));
  // The core has no length, so the delay is the whole wait: 2 seconds at steps of 0.5 fires on the
  // fourth Update.
  core->SetDelay(seconds);
  Register(core);
  return Tween(std::move(core));
}

void TweenManager::Register(const std::shared_ptr<tween_detail::TweenCore>& core) { added_.push_back(core); }

void TweenManager::Update(float scaledDt, float unscaledDt) {
  // A nested Update would grow playing_ during the outer walk.
  if (updating_) {
    LogError("tween: Update called from inside a tween callback; ignored");
    return;
  }
  updating_ = true;
  playing_.insert(playing_.end(), added_.begin(), added_.end());
  added_.clear();
  // Callbacks add to added_, never to playing_, and kills only mark the
  // state, so this walk never sees the vector change.
  for (std::size_t i = 0; i < playing_.size(); ++i) {
    const std::shared_ptr<tween_detail::TweenCore> core = playing_[i];
    const float dt = core->unscaled() ? unscaledDt : scaledDt;
    // With a time scale of 0, scaled tweens stand still and even one without length waits.
    if (dt > 0.0f) core->Advance(static_cast<double>(dt));
  }
  updating_ = false;
  const auto gone = [](const std::shared_ptr<tween_detail::TweenCore>& core) {
    return core->killed() || core->nested();
  };
  // Nested cores leave because their sequence moves them; staying would serve no purpose, as
  // Advance ignores them.
  std::erase_if(playing_, gone);
  std::erase_if(added_, gone);
}

void TweenManager::KillAll(bool complete) {
  // Works on a copy because kill callbacks may create tweens, which would change added_ mid-loop;
  // those new tweens survive.
  std::vector<std::shared_ptr<tween_detail::TweenCore>> all = playing_;
  all.insert(all.end(), added_.begin(), added_.end());
  for (const auto& core : all) core->Kill(complete);
}

std::size_t TweenManager::ActiveCount() const {
  // Killed cores stay listed until the next Update, so they are skipped here.
  const auto counts = [](const std::shared_ptr<tween_detail::TweenCore>& core) {
    return !core->killed() && !core->nested();
  };
  return static_cast<std::size_t>(std::count_if(playing_.begin(), playing_.end(), counts) +
                                  std::count_if(added_.begin(), added_.end(), counts));
}

}  // namespace fc
