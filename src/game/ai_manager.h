#pragma once
// The game director of the fire-fighting mode. One per scene, reached
// through Instance(). It owns the shared state of a play-through (the level
// row, the upgrade bar, the lists of fires, groups, civilians and crew, the
// pools and the pause pair) and runs the parts of the game loop that belong
// to no single actor: start-up, start of play, the move to the next level,
// the spawn-edge markers each frame and the crew drive each physics step.

#include <map>
#include <vector>

#include "crew/friend_type.h"
#include "fire/color_container.h"
#include "game/background_material_object.h"
#include "game/level_data.h"
#include "game/pause_manager.h"
#include "game/position_data.h"
#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/render/material.h"
#include "platform/routine/routine.h"

namespace fc {

class BlackSkidMarkObjectPool;
class BoxFormation;
class Camera;
class Enemy;
class EnemyObject;
class FireGroupObjectPool;
class FiresObjectPool;
class FlameGroup;
class FlameObject;
class FriendsObjectPool;
class GameObject;
class LevelManager;
class MeshRenderer;
class Player;
class PositionTracker;
class WhiteFriendsObjectPool;

class AIManager : public Component {
 public:
  static constexpr const char* kTypeName = "AIManager";

  static AIManager* Instance() { return instance_; }

  // The pristine colour keys of a flame's two gradients.
  struct ColorData {
    std::vector<ColorKey> initialColorKeysGradientMin;
    std::vector<ColorKey> initialColorKeysGradientMax;
    std::vector<AlphaKey> initialAlphaKeysGradientMin;
    std::vector<AlphaKey> initialAlphaKeysGradientMax;
  };

  Player* TargetPlayer = nullptr;  // scene value
  std::vector<Enemy*> Units;       // only its count is read
  std::vector<PositionTracker*> allPositionTrackers;
  std::vector<Vec3> points;
  std::vector<EnemyObject*> generatedEnemyObjects;
  std::vector<FlameObject*> generatedFlameObjects;
  std::vector<FlameObject*> shootedFlameObjects;
  BoxFormation* Formation = nullptr;        // crew slots (scene value)
  BoxFormation* Formation_Flame = nullptr;  // fires of a group (scene value)
  Material whiteMat;                        // scene value
  bool PauseGamePlay = false;
  GameObject* topPositionMarker = nullptr;
  GameObject* downPositionMarker = nullptr;
  GameObject* rightPositionMarker = nullptr;
  GameObject* leftPositionMarker = nullptr;
  float widthOffset = 0.0f;
  float heightOffsetTop = 0.0f;
  float heightOffsetdown = 0.0f;
  float rewardAmount = 5.0f;  // percent of the upgrade bar per fire put out
  float progress = 0.0f;      // fill of the upgrade bar, 0..100
  AllLevelData levelData;
  LevelManager* _levelManager = nullptr;
  std::vector<BackgroundMaterialObject> floorMats;  // at least one
  MeshRenderer* floorMesh = nullptr;
  Camera* cameraMain = nullptr;
  const BackgroundMaterialObject* currentMaterialObject = nullptr;
  std::vector<Vec2> skidMarkPositions;  // offsets (x, z) of burn marks around a fire; at least one
  std::vector<ColorContainer> serializedFireColorData;
  // Only entry 0 is used: the colours of the first fire initialised.
  std::map<int, ColorData> fireColorData;
  std::vector<FlameGroup*> allRunningFireGroups;
  RoutineHandle moveRoutine;
  PauseManager pauseManager;
  FriendsObjectPool* m_explosionPool = nullptr;
  FiresObjectPool* fireObjectPool = nullptr;
  FireGroupObjectPool* fireGroupObjectPool = nullptr;
  BlackSkidMarkObjectPool* blackSkidMarkObjectPool = nullptr;
  WhiteFriendsObjectPool* whiteFriendsObjectPool = nullptr;
  std::vector<PositionDataRef> runningPositionDatas;  // every crew slot ever made
  std::vector<PositionDataRef> tempPosData;           // slots new in the latest merge
  std::vector<PositionDataRef> sortedPositionData;    // free slots of the latest merge
  PositionTracker* gm = nullptr;
  PositionDataRef pos;
  PositionDataRef closePoint;
  PositionDataRef tempPerData;
  int playerFollowCounter = 0;
  int firesPutOut = 0;  // fires gone out since the scene started, for summaries
  int crewKills = 0;    // of those, fires put out by a crew member's water

  void Awake() override;
  void Start() override;
  void Update() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  void StartGame();
  void OnPressedNextLevel();
  void UpgradeControl();
  void AssignLevelData(const AllLevelData& data);
  void AssignUpgradeLevelData(const FireKillData& data);
  void ShowUpdatedLevelData();
  void RunALlAi();
  void StopAllAi();
  void EnableShoot();

  // Spawning and steering: scheduled routines started by StartGame and the
  // restarts.
  Routine GenerateFewFiresAtStart();
  Routine GenerateEnemyGroups();
  Routine GenerateFriendGroup();
  Routine MoveToTarget();
  // A point on the edge of the 2h x 2v rectangle around the fire-fighter.
  Vec3 GetRandomPositionInCircle(float verticalOffset, float horizontalOffset);
  // A point on the edge of the markers' rectangle.
  Vec3 GetRandomEnemyLocationOnFloor();
  void ReturnAllEnemyGroups();
  // A freed civilian joins the crew in the free slot nearest the director.
  void MergeByCollision(EnemyObject& enemyObject, FriendType friendType);

  // Whether head is a stream head of a crew member (handed out or pooled:
  // the water of a member lost mid-throw still flies).
  bool IsCrewWater(const GameObject& head) const;

  // Group loops alive, for summaries and tests: exactly one once play runs.
  int groupLoopsAlive() const;
  int groupsSpawned = 0;
  int civiliansPlaced = 0;
  int civiliansFreed = 0;
  size_t crewMax = 0;

  // The start-up radius from the number of Units: sqrt(n) / 2.
  static float StartupRadius(size_t unitCount);
  // Percent of the upgrade bar per fire: 100 div fireKillCount, remainder dropped.
  static float RewardPerFire(int fireKillCount);

 private:
  // Walks the crew from its first member up to the first one not yet told
  // to start moving.
  template <typename Fn>
  void ForEachStartedCrewMember(Fn&& fn);

  // One per thread: headless runs of the game may play side by side.
  static inline thread_local AIManager* instance_ = nullptr;
  RoutineHandle groupLoop_;
  std::vector<PositionTracker*> crewWalk_;  // the crew as a walk over it began
  bool walkingCrew_ = false;
};

}  // namespace fc
