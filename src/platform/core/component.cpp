/*
 * Carries a component's requests to its object and scene: enabling goes through
 * GameObject::SyncEnabledState, which decides on callbacks, and routines go to the scene's
 * scheduler with this component as their owner.
 */
#include "platform/core/component.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"

namespace fc {

Transform& Component::transform() const { return gameObject_->transform(); }

Scene& Component::scene() const { return gameObject_->scene(); }

void Component::setEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  GameObject::SyncEnabledState(*this);
}

bool Component::isActiveAndEnabled() const {
  return enabled_ && gameObject_ != nullptr && gameObject_->activeInHierarchy() && !destroyPending_;
}

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!gameObject_->activeInHierarchy() || destroyPending_) {
    LogError("routine not started: object \"" + gameObject_->name() + "\" is inactive");
    return {};
  }
  // Set before Run, because the first step runs inside it and may deactivate the object;
  // KillOwnRoutines would skip the scheduler if the flag were still false.
  ranRoutines_ = true;
  return scene().routines().Run(std::move(routine), this);
}

void Component::KillOwnRoutines() {
  if (ranRoutines_) scene().routines().KillAllOwnedBy(this);
}

void Component::StopRoutine(RoutineHandle handle) { scene().routines().Kill(handle); }

void Component::StopAllRoutines() { KillOwnRoutines(); }

}  // namespace fc
