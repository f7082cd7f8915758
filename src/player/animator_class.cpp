/*
 * Turns named actions of a character into parameter writes on its animation controller, three by
 * precomputed hash and the rest by name through FireTrigger.
 */
#include "player/animator_class.h"

#include "platform/anim/animator.h"

namespace fc {

const int AnimatorClass::Isrunning = Animator::StringToHash("isrunning");
const int AnimatorClass::Death = Animator::StringToHash("death");
const int AnimatorClass::Idle = Animator::StringToHash("idle");

void AnimatorClass::Run() {
  if (Animator* animator = animatorCharacter()) animator->SetBool(Isrunning, true);
}

void AnimatorClass::DeathPlayer() {
  if (Animator* animator = animatorCharacter()) animator->SetTrigger(Death);
}

void AnimatorClass::CharacterIdle() {
  if (Animator* animator = animatorCharacter()) animator->SetTrigger(Idle);
}

void AnimatorClass::SetIdleHoseAnimatorWeight() { FireTrigger("idleshoot"); }
void AnimatorClass::SetFriendIdle() { FireTrigger("friendIdle"); }
void AnimatorClass::SetFriendAttack() { FireTrigger("friendAttack"); }
void AnimatorClass::SetFriendRun() { FireTrigger("friendRun"); }

// The controller is asked for at each call, so the trigger reaches the one the character holds
// now; with none, the call does nothing.
void AnimatorClass::FireTrigger(const char* name) {
  if (Animator* animator = animatorCharacter()) animator->SetTrigger(name);
}

}  // namespace fc
