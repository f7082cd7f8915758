#pragma once
// The fire-fighter: the character the user steers. It walks each physics
// step from the joystick (Move), faces its walking direction while it has
// no target, keeps the list of fires inside its trigger volume and runs its
// targeting routine from it, holds its upgrade values and level-progress
// counters, and has the freeze / death / pause / resume states.

#include <array>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/level_data.h"
#include "platform/core/template.h"
#include "platform/core/vec.h"
#include "platform/tween/tween.h"
#include "player/animator_class.h"
#include "player/node_grid_index.h"
#include "player/node_object.h"
#include "player/power_shoot.h"
#include "util/targets_in_reach.h"

namespace fc {

class AIManager;
class AimSolver;
class BoxFormation;
class CharacterCollison;
class FormationBase;
class GameObject;
class MeshRenderer;
class ParticleSystem;
class PlayerInput;
class Rigidbody;
class Transform;

class Player : public AnimatorClass {
 public:
  static constexpr const char* kTypeName = "Player";

  Rigidbody* rb = nullptr;                    // found on this object at scene start
  GameObject* followObject = nullptr;         // anchor of the crew formation (scene value)
  AIManager* aiManager = nullptr;             // the director (scene value)
  PlayerInput* _playerInput = nullptr;        // input reader (scene value)
  Vec3 rotatedMove;                           // last forward direction for the target yaw
  GameObject* currentClosestEnemy = nullptr;  // the fire currently targeted
  // Fires inside the trigger volume (room made when built).
  std::vector<GameObject*> allNearEnemies = ReservedReachList();
  std::array<GameObject*, 2> waterShootingPistols{};  // the two template stream heads (scene value)
  // How the two template heads are built, so that every stream can have
  // copies of its own.
  std::array<Template, 2> waterShootingPistolTemplates;
  float verticalInput = 0.0f;
  float horizontalInput = 0.0f;
  Vec3 move;  // camera-relative move direction of the current step
  float turnSpeed = 10.0f;
  float moveSpeed = 8.0f;
  float speedIncreaseRate = 0.5f;
  BoxFormation* formationFriend = nullptr;  // lays out the spawn cells (scene value)
  FormationBase* formationBaseFriend = nullptr;
  std::deque<NodeObject> availableNodes;  // every cell; a deque keeps cells in place as it grows
  std::vector<NodeObject*> currentNodes;  // the cells near the fire-fighter
  std::vector<Vec3> formationPoints;
  NodeObject* nodeT = nullptr;  // the last cell made
  NodeObject* foundData = nullptr;
  std::vector<NodeObject*> nodeBounds;  // made by GetBoundNodes and left empty
  float maxMoveSpeed = 14.0f;
  float distanceFromEnemyClosest = 0.0f;
  float currentShootAngle = 0.0f;  // yaw towards the target when a shot starts
  RoutineHandle autoShootToEnemy;
  std::optional<RoutineHandle> ShootRoutineHolder;  // the running targeting routine
  bool isShootingEnemy = false;
  GameObject* testRefPos = nullptr;
  Transform* cameraTransform = nullptr;        // the camera whose forward axis steers the facing (scene value)
  CharacterCollison* charCollision = nullptr;  // the model's trigger handler; its object is the model that turns
  GameObject* shootPoint = nullptr;
  GameObject* shootMidPoint = nullptr;
  GameObject* shootEndPoint = nullptr;
  AimSolver* aimC = nullptr;                   // body aim rig
  AimSolver* aimCHead = nullptr;               // head aim rig
  std::vector<PowerShootObjects> powerShoots;  // water-stream tiers, by powerShootIndex (scene value)
  float flameDeductionAmount = 2.5f;
  float flameDeductionAmountOnPowerUp = 0.1f;
  float blackSkidMarkDuration = 0.0f;
  float blackSkidMarkFrequency = 0.0f;
  float speedWaterThrow = 0.5f;
  float minSpeedWaterThrow = 0.0f;
  float rateSpeedWaterThrow = 0.1f;
  GameObject* shootHolder = nullptr;     // follows the gun point each frame
  GameObject* gunPoint = nullptr;        // on the animated model
  MeshRenderer* backHose = nullptr;      // hose anchor on the back
  MeshRenderer* frontHose = nullptr;     // hose anchor in front
  GameObject* playerHose = nullptr;      // snapped to one of the two anchors
  GameObject* playerHosePipe = nullptr;  // shown while walking or idle-shooting
  UpgradeScriptable upgradeData;         // scene value
  int currentLevelProgress = 0;
  int totalLevelProgress = 0;
  int levelIncreaseAtKill = 0;
  FireKillData fireKillData;
  bool forceShoot = false;
  int pausecounter = 0;
  Tween rotatetween;    // the aim tween of the current shot
  Sequence bulletSeq;   // the main water sequence of the current shot
  Sequence _bulletSeq;  // never used
  Sequence repeatSeq;   // the follower water sequence
  std::vector<Tween> currentTweens;
  bool isIdleShoot = false;
  float distanceInitialShoot = 0.0f;
  std::vector<Vec3> initialShootPointsForFollowingPowerShoots;
  std::vector<PowerShootObjectContainer*> allFollowingPowers;
  std::array<ParticleSystem*, 2> _particleSystems{};  // emitters of the two template heads
  int powerShootIndex = 0;
  Vec3 gunRotation;
  Vec3 _camForward;
  float _targetAngle = 0.0f;
  Vec3 _position;
  bool _isIdle = false;
  bool characterShouldStartMoving = false;

  const UpgradeScriptable& GlobalUpgradeData() const { return upgradeData; }
  float Speed() const { return moveSpeed; }
  // Holds the walking speed at most at maxMoveSpeed; there is no lower bound.
  void SetSpeed(float value) { moveSpeed = value < maxMoveSpeed ? value : maxMoveSpeed; }

  Animator* animatorCharacter() const override { return animatorCharacter_; }
  void setAnimatorCharacter(Animator* animator) override { animatorCharacter_ = animator; }
  void Run() override { AnimatorClass::Run(); }
  void SetIdleHoseAnimatorWeight() override { AnimatorClass::SetIdleHoseAnimatorWeight(); }

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override { Move(); }
  void OnTriggerEnter(Collider& other) override;
  void OnTriggerExit(Collider& other) override;

  // One physics step of walking or standing.
  void Move();

  // Loads the four power values from the settings store (a stored value
  // wins over the upgrade data's default) and copies the upgrade steps.
  void InitializeUpgradeData();
  void AssignUpgradeData(const FireKillData& data) { fireKillData = data; }
  // Starts the level count from 0 towards levelProgress, kills adding
  // killRate each, shows "0/<total>" and then runs action once if given.
  void InitializeLevelProgressData(int levelProgress, int killRate, const std::function<void()>& action);

  // Stops the fire-fighter in place and holds play.
  void CharacterFreeze();
  // Stops for good: shot and target cleared, death animation.
  void CharacterDeath();
  // Ends every water throw in flight and hides its heads, so that no drop
  // hangs in the air while play stands still for a level end.
  void StopWaterStreams();
  // Pause handler: freeze, then stop the engine's time.
  void OnPause();
  // Resume handler: let the fire-fighter move again (unless the level-up
  // screen holds it) and restore the engine's time.
  void OnResume();
  // Alternately fires the director's resumed and paused events, starting
  // with resumed.
  void PauseTheGame();

  // The point at distance x from a towards b.
  static Vec3 LerpByDistance(Vec3 a, Vec3 b, float x);
  // Animation event at the end of the idle-shoot clip.
  void OnCompleteIdleHose() { isIdleShoot = false; }

  // The nearest listed fire that is still burning, or none.
  GameObject* GetClosestEnemyFromList();
  // Starts one shot at currentClosestEnemy: 0.4 s of aiming, then the
  // tier's streams thrown together over speedWaterThrow seconds.
  void ShootParticleEffect();
  // The follower wave of a tier towards the given end points, once a shot.
  void OnStepCompleteBulletSeq(int currentWaterIndex, const std::vector<Vec3>& initialShootVectors);

  // Builds the cells: 52 passes of a growing formation around the
  // formation's position, one cell of size kCellSize per point; then picks
  // the window near the fire-fighter.
  void ControlNodeGeneration();
  // The cells under a 7 x 11 window of the formation around its current
  // position, once per window point that a cell contains, in point order.
  void GetBoundNodes();
  // A random free cell of the window (cells listed twice count twice), or none.
  NodeObject* GetRandomBoundLocation();
  static constexpr int kCellPasses = 52;
  static constexpr int kWindowWidth = 7;  // the cells near the fire-fighter
  static constexpr int kWindowDepth = 11;
  static constexpr float kCellSize = 15.0f;

  // What the fire-fighter is doing, for summaries and tools: "waiting",
  // "walking", "idle", "frozen" or "dead".
  std::string StateName() const;

 protected:
  Routine Shoot() override;

 private:
  void SnapHoseTo(const MeshRenderer* anchor);
  void SetAimRigsEnabled(bool enabled);
  void WriteBlendValues(Vec3 raw);
  void CopyStreamHeads();
  // What one throw's callbacks share, kept for the next throws once its
  // sequence has ended: the callbacks capture a pointer to it, so making
  // them allocates nothing.
  struct ThrowRecord {
    PowerShootObjects* tier = nullptr;
    PowerShootObject* lead = nullptr;
    int tierIndex = 0;
    Vec3 destination;
    bool inFlight = false;
  };
  void StartMainThrow(int tierIndex);
  ThrowRecord& TakeThrowRecord();
  void EndShot();
  GameObject* CopyHead(size_t which);

  Animator* animatorCharacter_ = nullptr;
  NodeGridIndex nodeIndex_;
  // What the aim tween of a shot animates; only its timing is used. Every
  // shot's tween captures no more than the fire-fighter, so making one
  // allocates nothing for its closures.
  float aimProgress_ = 0.0f;
  std::vector<std::unique_ptr<ThrowRecord>> throwRecords_;  // in flight or free
  bool dead_ = false;
  bool walking_ = false;  // the last physics step was a walking step
};

}  // namespace fc
