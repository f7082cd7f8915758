#pragma once
// A single fire on the floor. Its flame emitter draws it, its trigger
// collider takes water. Water hits add the fire-fighter's damage, flash the
// fire white and leave it a step darker, and shrink the flame; one frame
// after its life is spent the fire goes out: one kill for the level and the
// upgrade bar. While it burns it drops burn marks. Pooled by
// FiresObjectPool (fires of a group) or part of a civilian's ring.

#include <functional>
#include <vector>

#include "fire/color_container.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/routine/routine.h"

namespace fc {

class BlackSkidMark;
class EnemyObject;
class FlameGroup;
class GameObject;
class ParticleSystem;
class Player;
class Collider;

class FlameObject : public Component {
 public:
  static constexpr const char* kTypeName = "FlameObject";

  // Template parts.
  ParticleSystem* flameParticleSystem = nullptr;  // start size random between two constants, two gradients
  Collider* collider = nullptr;                   // receives water; enabled while the fire burns
  GameObject* collisionFx = nullptr;              // the hit splash, moved to each hit point
  ParticleSystem* collisionFxParticleSystem = nullptr;
  ParticleSystem* collisionSmokeFx = nullptr;

  BlackSkidMark* blackSkidMarkFx = nullptr;  // the burn mark laid last
  float initialStartSizeMax = 6.0f;
  float initialStartSizeMin = 4.0f;
  Vec3 positionMark;
  Vec2 tempPos;
  EnemyObject* assignedEnemy = nullptr;  // the civilian whose ring this fire belongs to
  RoutineHandle skidMarkRoutine;
  float flameLife = 0.0f;         // life total
  float currentFlameLife = 0.0f;  // damage taken; spent when not below flameLife

  // Colour state.
  std::vector<ColorKey> initialColorKeys;
  std::vector<ColorKey> initialColorKeysGradientMax;
  ColorGradient gradient;
  ColorGradient gradientMax;
  std::vector<ColorKey> changeColor;
  std::vector<ColorKey> changeColorMax;
  std::vector<ColorContainer> newColors;
  std::vector<ColorContainer> newColorsMax;
  std::vector<ColorKey> changeColorKeys;
  std::vector<ColorKey> changeColorKeysMax;
  RoutineHandle fireFlashRoutine;
  float flameBrightness = 0.5f;  // opacity of the white flash
  std::vector<AlphaKey> brightnessKeys;
  std::vector<AlphaKey> initialAlphaKeysMin;
  std::vector<AlphaKey> initialAlphaKeysMax;
  std::vector<RoutineHandle> minStateRoutines;
  std::vector<RoutineHandle> maxStateRoutines;

  // Starts a fire's life: life, offset in its group (a zero position keeps
  // the old one), group or civilian, colours, burn marks, and the flame
  // playing. Every use starts with no damage and with the step colours of
  // the shared record, so a reused fire burns its full life.
  void InitializeFlame(Player* targetPlayer, Vec3 position, int _flameLife, FlameGroup* targetG,
                       EnemyObject* friendObject);
  // The flame's full start size again (4 to 6).
  void RegenerateFlame();
  // A level end: shrinks the fire away at once, counts no kill, and calls
  // action (if any) one second later.
  void FlameStateOnLevelProgress(std::function<void()> action);
  // Keeps the fire at its group's position plus its unturned offset.
  void FixedUpdateEnemy();

  void Awake() override;
  void Start() override;
  void OnTriggerEnter(Collider& other) override;
  void OnGamePause();
  void OnGameResume();

  FlameGroup* targetGroup() const { return targetGroup_; }
  Vec3 positionVector() const { return positionVector_; }
  Player* playerTarget() const { return playerTarget_; }
  bool wentOut() const { return wentOut_; }

 private:
  void OnParticleCollisionCustom(GameObject& other, Vec3 collisionPoint);
  void SwitchOffFlameCollider();
  Routine ReduceMaxSize(float value);
  Routine ReduceMinSize(float value, bool isLevelProgressed, std::function<void()> onComplete);
  Routine FireFlash();
  Routine ControlSkidMark();
  Routine CheckBlackSkidState(BlackSkidMark* skidMark);
  void CaptureColours();
  void ApplySharedColours();
  void WriteGradients();

  Player* playerTarget_ = nullptr;
  FlameGroup* targetGroup_ = nullptr;
  Vec3 positionVector_;
  bool wentOut_ = false;        // the going-out step has counted this life
  bool lastHitByCrew_ = false;  // the latest water to hit came from a crew member
};

}  // namespace fc
