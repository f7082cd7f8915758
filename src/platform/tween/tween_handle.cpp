/*
 * Forwards each handle call to the TweenCore that the handle's copies share. Settings and
 * callbacks go through live(), so on an empty handle or a killed tween they change nothing and
 * still return the handle for chaining. Controls make the same check, then call the core. Queries
 * read core_ directly, so a killed tween still answers with its last state.
 */
#include "platform/tween/tween_handle.h"

#include <utility>

#include "platform/tween/sequence.h"
#include "platform/tween/tween_core.h"

namespace fc {

namespace {

using Callback = std::function<void()>;

// Stores a callback on a live tween; an ended tween takes no new callbacks.
void Assign(tween_detail::TweenCore* core, tween_detail::TweenCallback tween_detail::TweenCore::*slot,
            Callback&& callback) {
  // The slot's own assignment runs here, so a callback that replaces itself takes effect only
  // after its current call returns.
  if (core != nullptr) core->*slot = std::move(callback);
}

}  // namespace

template <typename Self>
tween_detail::TweenCore* TweenControls<Self>::live() const {
  // A completed tween with auto-kill off still counts as live, so it can be changed and restarted.
  // The raw pointer is borrowed from core_.
  return core_ && !core_->killed() ? core_.get() : nullptr;
}

template <typename Self>
Self& TweenControls<Self>::SetEase(Ease ease) {
  if (auto* core = live()) core->SetEase(ease);
  return self();
}

template <typename Self>
Self& TweenControls<Self>::SetLoops(int loops, LoopType type) {
  if (auto* core = live()) core->SetLoops(loops, type);
  return self();
}

template <typename Self>
Self& TweenControls<Self>::SetDelay(float seconds) {
  // The core subtracts the delay from the playhead on each seek: raising it from 0 to 0.5 at
  // playhead 1.5 takes the time played back to 1.0.
  if (auto* core = live()) core->SetDelay(seconds);
  return self();
}

template <typename Self>
Self& TweenControls<Self>::SetUpdate(bool unscaled) {
  if (auto* core = live()) core->SetUnscaled(unscaled);
  return self();
}

template <typename Self>
Self& TweenControls<Self>::SetAutoKill(bool autoKill) {
  // Read when the tween completes; turning it on afterwards does not remove a tween that is
  // already complete.
  if (auto* core = live()) core->SetAutoKill(autoKill);
  return self();
}

template <typename Self>
Self& TweenControls<Self>::OnStart(std::function<void()> callback) {
  Assign(live(), &tween_detail::TweenCore::onStart, std::move(callback));
  return self();
}

template <typename Self>
Self& TweenControls<Self>::OnPlay(std::function<void()> callback) {
  Assign(live(), &tween_detail::TweenCore::onPlay, std::move(callback));
  return self();
}

template <typename Self>
Self& TweenControls<Self>::OnUpdate(std::function<void()> callback) {
  Assign(live(), &tween_detail::TweenCore::onUpdate, std::move(callback));
  return self();
}

template <typename Self>
Self& TweenControls<Self>::OnStepComplete(std::function<void()> callback) {
  Assign(live(), &tween_detail::TweenCore::onStepComplete, std::move(callback));
  return self();
}

template <typename Self>
Self& TweenControls<Self>::OnComplete(std::function<void()> callback) {
  Assign(live(), &tween_detail::TweenCore::onComplete, std::move(callback));
  return self();
}

template <typename Self>
Self& TweenControls<Self>::OnKill(std::function<void()> callback) {
  // The core is marked killed before onKill runs, so settings and controls called on this tween
  // from that callback do nothing.
  Assign(live(), &tween_detail::TweenCore::onKill, std::move(callback));
  return self();
}

// The controls hold a reference while they run, so a callback that drops
// the last other handle cannot free the state under them.

template <typename Self>
void TweenControls<Self>::Pause() {
  if (live()) std::shared_ptr<tween_detail::TweenCore>(core_)->Pause();
}

template <typename Self>
void TweenControls<Self>::Play() {
  if (live()) std::shared_ptr<tween_detail::TweenCore>(core_)->Play();
}

template <typename Self>
void TweenControls<Self>::Kill(bool complete) {
  if (live()) std::shared_ptr<tween_detail::TweenCore>(core_)->Kill(complete);
}

template <typename Self>
void TweenControls<Self>::Complete() {
  if (live()) std::shared_ptr<tween_detail::TweenCore>(core_)->Complete();
}

template <typename Self>
void TweenControls<Self>::Restart() {
  // An auto-killed tween is past restarting once it has ended, but OnComplete runs before that
  // kill, so a Restart from there works.
  if (live()) std::shared_ptr<tween_detail::TweenCore>(core_)->Restart();
}

template <typename Self>
bool TweenControls<Self>::IsPlaying() const {
  return core_ && core_->playing();
}

template <typename Self>
bool TweenControls<Self>::IsActive() const {
  return live() != nullptr;
}

template <typename Self>
bool TweenControls<Self>::IsComplete() const {
  // Stays true after an auto-kill, which tells a finished tween from one killed early.
  return core_ && core_->complete();
}

template <typename Self>
float TweenControls<Self>::Elapsed() const {
  return core_ ? static_cast<float>(core_->ElapsedInCycle()) : 0.0f;
}

template <typename Self>
float TweenControls<Self>::Duration() const {
  return core_ ? static_cast<float>(core_->Duration()) : 0.0f;
}

template <typename Self>
float TweenControls<Self>::ElapsedPercentage() const {
  if (!core_) return 0.0f;
  // Tested before the division, so a tween without length answers 1 once complete and 0 before.
  if (core_->complete()) return 1.0f;
  const double duration = core_->Duration();
  return duration > 0.0 ? static_cast<float>(core_->ElapsedInCycle() / duration) : 0.0f;
}

template <typename Self>
int TweenControls<Self>::CompletedLoops() const {
  return core_ ? core_->completedLoops() : 0;
}

// The member bodies exist only here, so another handle type built on TweenControls needs its own
// line.
template class TweenControls<Tween>;
template class TweenControls<Sequence>;

}  // namespace fc
