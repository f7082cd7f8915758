#pragma once
// The base of the three kinds of character (the fire-fighter, the trapped
// civilian, the crew member): named operations on the character's animation
// controller and the slot for its targeting routine.

#include <string>

#include "platform/core/component.h"
#include "platform/routine/routine.h"

namespace fc {

class Animator;

class AnimatorClass : public Component {
 public:
  // Hashes of the parameters addressed by hash; the rest go by name.
  static const int Isrunning;  // "isrunning"
  static const int Death;      // "death"
  static const int Idle;       // "idle"

  std::string characterTag;  // scene value; nothing reads it

  virtual Animator* animatorCharacter() const = 0;
  virtual void setAnimatorCharacter(Animator* animator) = 0;

  // Sets "isrunning"; nothing here sets it back.
  virtual void Run();
  // Fire the named triggers.
  void DeathPlayer();
  void CharacterIdle();
  virtual void SetIdleHoseAnimatorWeight();  // "idleshoot"
  void SetFriendIdle();                      // "friendIdle"
  void SetFriendAttack();                    // "friendAttack"
  void SetFriendRun();                       // "friendRun"

 protected:
  // The character's targeting routine.
  virtual Routine Shoot() = 0;

 private:
  void FireTrigger(const char* name);
};

}  // namespace fc
