#pragma once
// Sits on a character's visible model: holds the model's aim rigs, muzzle
// and throw points and stream heads, forwards the model's attack animation
// event, and decides what a fire touching the body does.

#include <vector>

#include "platform/core/component.h"

namespace fc {

class AimSolver;
class Animator;
class AnimatorClass;
class GameObject;
class PositionTracker;

class CharacterCollison : public Component {
 public:
  static constexpr const char* kTypeName = "CharacterCollison";

  PositionTracker* pt = nullptr;                  // the crew member owning this model; none on the fire-fighter
  AnimatorClass* character = nullptr;             // the character this model belongs to
  Animator* animator = nullptr;                   // this model's controller (scene value)
  AimSolver* aimC = nullptr;                      // body aim rig
  AimSolver* aimCHead = nullptr;                  // head aim rig
  GameObject* shootPoint = nullptr;               // muzzle point
  GameObject* midDest = nullptr;                  // middle point along the throw
  GameObject* finalDest = nullptr;                // final point along the throw
  std::vector<GameObject*> waterShootingPistols;  // this model's stream heads
  float throwAdjustedAngle = 0.0f;

  // Switches the stream heads off. For a model that starts inactive this
  // runs when it is first activated; a crew model's points reach its member
  // through HandOverTo when the member adopts it.
  void Start() override;

  // The crew member adopts this model: it gets the muzzle, the throw points,
  // the throw angle and the stream heads, which leave the model to fly in
  // world space and are switched off. Runs on every adoption, so a member
  // that wears a model again never keeps the heads of the one it wore last.
  void HandOverTo(PositionTracker& member);

  // Animation event of the crew model's attack clip.
  void ShootCrowdFromAnimEvent();

  // Body contact: a fire (layer "enemy") touching the fire-fighter starts
  // the game-over flow; touching a crew member loses that member.
  void OnTriggerEnter(Collider& other) override;
};

}  // namespace fc
