#include "game/ai_manager.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "crew/box_formation.h"
#include "crew/crew_pools.h"
#include "crew/enemy_object.h"
#include "crew/position_tracker.h"
#include "fire/fire_pools.h"
#include "fire/flame_group.h"
#include "fire/flame_object.h"
#include "game/level_manager.h"
#include "game/sound_names.h"
#include "platform/audio/audio_system.h"
#include "platform/core/analytics.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "player/node_object.h"
#include "player/player.h"
#include "ui/level_up_screen.h"
#include "ui/ui_manager.h"

namespace fc {

float AIManager::StartupRadius(size_t unitCount) {
  const float n = static_cast<float>(unitCount);
  return std::sqrt(n * (kPi / 4.0f) / kPi);
}

float AIManager::RewardPerFire(int fireKillCount) {
  if (fireKillCount <= 0) return 0.0f;
  return static_cast<float>(100 / fireKillCount);
}

void AIManager::Awake() {
  if (instance_ != nullptr) {
    scene().Destroy(gameObject());
    return;
  }
  instance_ = this;
}

void AIManager::OnDestroy() {
  if (instance_ == this) instance_ = nullptr;
}

void AIManager::Start() {
  LogInfo("radius" + FormatFloat(StartupRadius(Units.size())));

  pauseManager = PauseManager{};
  Player* player = TargetPlayer;
  pauseManager.Subscribe(
      player, [player] { player->OnPause(); }, [player] { player->OnResume(); });

  _levelManager->AssignLevel(&TargetPlayer->upgradeData.FireKillDatas);
  _levelManager->AssignUpgradeLevel();
  TargetPlayer->InitializeLevelProgressData(levelData.TotalLevelProgress, levelData.LevelProgressAtFireKill,
                                            [this] { UpgradeControl(); });
}

void AIManager::AssignLevelData(const AllLevelData& data) {
  levelData = data;
  ShowUpdatedLevelData();

  const int last = static_cast<int>(floorMats.size()) - 1;
  if (last >= 0) {
    currentMaterialObject = &floorMats[static_cast<size_t>(scene().random().IntRange(0, last))];
    if (floorMesh != nullptr) floorMesh->material = currentMaterialObject->bgMaterial;
    if (cameraMain != nullptr) cameraMain->backgroundColor = currentMaterialObject->bgColor;
  }

  if (Quorvel* analytics = scene().service<Quorvel>()) {
    analytics->GameStarted(std::to_string(_levelManager->GetCurrentLevel()));
  }
}

void AIManager::ShowUpdatedLevelData() {
  if (UIManager* ui = UIManager::Instance()) {
    ui->ShowCurrentLevel(_levelManager->GetCurrentLevel(), _levelManager->GetCurrentUpgradeLevel());
  }
}

void AIManager::AssignUpgradeLevelData(const FireKillData& data) { TargetPlayer->fireKillData = data; }

void AIManager::UpgradeControl() { rewardAmount = RewardPerFire(TargetPlayer->fireKillData.fireKillCount); }

void AIManager::StartGame() {
  TargetPlayer->characterShouldStartMoving = true;
  RoutineScheduler& routines = scene().routines();
  routines.Run(GenerateFewFiresAtStart());
  routines.Run(GenerateFriendGroup());
  moveRoutine = routines.Run(MoveToTarget());
  allPositionTrackers.clear();
}

void AIManager::OnPressedNextLevel() {
  // A full count may end the new level again.
  if (UIManager* ui = UIManager::Instance(); ui != nullptr && ui->levelUpScreen != nullptr) {
    ui->levelUpScreen->ResetForNextLevel();
  }
  _levelManager->IncreaseLevel();
  _levelManager->AssignLevel(nullptr);
  TargetPlayer->InitializeLevelProgressData(levelData.TotalLevelProgress, levelData.LevelProgressAtFireKill, {});
  const int current = TargetPlayer->currentLevelProgress;
  const int total = TargetPlayer->totalLevelProgress;
  if (UIManager* ui = UIManager::Instance()) {
    const float value = total != 0 ? static_cast<float>(current) / static_cast<float>(total) : 0.0f;
    ui->SetLevelProgress(value, std::to_string(current) + "/" + std::to_string(total), false);
  }
}

void AIManager::Update() {
  if (TargetPlayer == nullptr) return;
  const Vec3 p = TargetPlayer->transform().position();
  if (topPositionMarker != nullptr) topPositionMarker->transform().setPosition({p.x, p.y, p.z + heightOffsetTop});
  if (downPositionMarker != nullptr) downPositionMarker->transform().setPosition({p.x, p.y, p.z - heightOffsetdown});
  if (rightPositionMarker != nullptr) rightPositionMarker->transform().setPosition({p.x + widthOffset, p.y, p.z});
  if (leftPositionMarker != nullptr) leftPositionMarker->transform().setPosition({p.x - widthOffset, p.y, p.z});
}

template <typename Fn>
void AIManager::ForEachStartedCrewMember(Fn&& fn) {
  // Over a copy: a member's step may lose it (or another member) from the
  // list, and walking the list itself by index would then skip the next
  // member. A member lost before its turn is skipped. The copy's storage is
  // kept between steps, so a warm step allocates nothing.
  // A walk started from inside another one takes a copy of its own.
  std::vector<PositionTracker*> nestedWalk;
  std::vector<PositionTracker*>& walk = walkingCrew_ ? nestedWalk : crewWalk_;
  const bool outermost = !walkingCrew_;
  walkingCrew_ = true;
  walk.assign(allPositionTrackers.begin(), allPositionTrackers.end());
  for (PositionTracker* member : walk) {
    if (std::find(allPositionTrackers.begin(), allPositionTrackers.end(), member) == allPositionTrackers.end())
      continue;
    if (!member->friendShouldStartMoving) break;
    fn(*member);
  }
  if (outermost) walkingCrew_ = false;
}

void AIManager::FixedUpdate() {
  if (PauseGamePlay) return;
  ForEachStartedCrewMember([](PositionTracker& m) { m.FixedUpdatePositionTracker(); });
}

void AIManager::RunALlAi() {
  ForEachStartedCrewMember([](PositionTracker& m) { m.Running(); });
}

void AIManager::StopAllAi() {
  ForEachStartedCrewMember([](PositionTracker& m) { m.Stopping(); });
}

void AIManager::EnableShoot() {
  for (PositionTracker* member : allPositionTrackers) member->gameObject().SetActive(true);
}

Vec3 AIManager::GetRandomPositionInCircle(float verticalOffset, float horizontalOffset) {
  Random& random = scene().random();
  const Vec3 p = TargetPlayer->transform().position();
  const float v = verticalOffset;
  const float h = horizontalOffset;
  // The four candidates are drawn in this order, then one is chosen.
  const Vec3 top{random.Range(p.x - h, p.x + h), 1.0f, p.z + v};
  const Vec3 down{random.Range(p.x - h, p.x + h), 1.0f, p.z - v};
  const Vec3 left{p.x - h, 1.0f, random.Range(p.z - v, p.z + v)};
  const Vec3 right{p.x + h, 1.0f, random.Range(p.z - v, p.z + v)};
  const Vec3 candidates[] = {top, down, left, right};
  return candidates[random.IntRange(0, 3)];
}

Vec3 AIManager::GetRandomEnemyLocationOnFloor() {
  Random& random = scene().random();
  const Vec3 left = leftPositionMarker->transform().position();
  const Vec3 right = rightPositionMarker->transform().position();
  const Vec3 top = topPositionMarker->transform().position();
  const Vec3 down = downPositionMarker->transform().position();
  const Vec3 a{random.Range(left.x, right.x), 1.0f, top.z};
  const Vec3 b{random.Range(left.x, right.x), 1.0f, down.z};
  const Vec3 c{left.x, 1.0f, random.Range(down.z, top.z)};
  const Vec3 d{right.x, 1.0f, random.Range(down.z, top.z)};
  const Vec3 candidates[] = {a, b, c, d};
  return candidates[random.IntRange(0, 3)];
}

Routine AIManager::GenerateFewFiresAtStart() {
  if (fireGroupObjectPool == nullptr || fireObjectPool == nullptr) co_return;  // a scene without fires
  for (int index = 0; index <= 5; ++index) {
    const Vec3 position = GetRandomPositionInCircle(20.0f, 20.0f);
    FlameGroup* group = fireGroupObjectPool->Get(true);
    allRunningFireGroups.push_back(group);
    group->transform().setPosition(position);
    group->InitializeFlameGroup(*TargetPlayer, 1.0f, levelData.FlameLife, &generatedFlameObjects);
    ++groupsSpawned;
    co_await NextFrame{};
  }
  // Exactly one group loop: a restart's wave replaces the one running.
  RoutineScheduler& routines = scene().routines();
  routines.Kill(groupLoop_);
  groupLoop_ = routines.Run(GenerateEnemyGroups());
}

Routine AIManager::GenerateEnemyGroups() {
  if (fireGroupObjectPool == nullptr || fireObjectPool == nullptr || leftPositionMarker == nullptr ||
      rightPositionMarker == nullptr || topPositionMarker == nullptr || downPositionMarker == nullptr) {
    co_return;  // a scene without fires
  }
  while (true) {
    if (PauseGamePlay) {
      co_await NextFrame{};
      continue;
    }
    const Vec3 position = GetRandomEnemyLocationOnFloor();
    FlameGroup* group = fireGroupObjectPool->Get(true);
    group->gameObject().SetActive(true);
    allRunningFireGroups.push_back(group);
    group->transform().setPosition(position);
    const int n = scene().random().IntRange(2, std::max(2, levelData.FireGroupCount));
    group->InitializeFlameGroup(*TargetPlayer, static_cast<float>(n), levelData.FlameLife, &generatedFlameObjects);
    ++groupsSpawned;
    co_await WaitForSeconds{levelData.FireInterval};
    co_await NextFrame{};
  }
}

Routine AIManager::GenerateFriendGroup() {
  if (whiteFriendsObjectPool == nullptr) co_return;  // a scene without civilians
  while (true) {
    if (PauseGamePlay) {
      co_await NextFrame{};
      continue;
    }
    TargetPlayer->GetBoundNodes();
    // With no free cell near, no civilian this turn: straight to the wait.
    if (NodeObject* node = TargetPlayer->GetRandomBoundLocation()) {
      node->occupied = true;
      EnemyObject* civilian = whiteFriendsObjectPool->Get(true);
      civilian->transform().setPosition(node->nodeBounds.center);
      generatedEnemyObjects.push_back(civilian);
      civilian->InitializeEnemyObject(TargetPlayer, levelData.FlameLife, node);
      ++civiliansPlaced;
    }
    co_await WaitForSeconds{levelData.FriendInterval};
    co_await NextFrame{};
  }
}

Routine AIManager::MoveToTarget() {
  // The pass's copies of the group list; kept across passes so that a
  // steady pass allocates nothing.
  std::vector<FlameGroup*> spent;
  std::vector<FlameGroup*> pass;
  while (true) {
    if (allRunningFireGroups.empty()) {
      co_await NextFrame{};
      continue;
    }
    if (PauseGamePlay) {
      co_await NextFrame{};
      co_await NextFrame{};
      continue;
    }
    // Groups whose fires are all out leave the list (and go back to their pool).
    spent.assign(allRunningFireGroups.begin(), allRunningFireGroups.end());
    for (FlameGroup* group : spent) {
      if (group->allEnemies.empty()) group->ResetFlameGroup();
    }
    // A snapshot: groups added while the pass waits move from the next pass
    // on, groups removed meanwhile are skipped, none moves twice.
    pass.assign(allRunningFireGroups.begin(), allRunningFireGroups.end());
    // The list changes only while the pass waits: until it first waits,
    // every group of the snapshot is still in it, and looking each up would
    // cost the square of the number of groups.
    bool waited = false;
    for (FlameGroup* group : pass) {
      if (waited &&
          std::find(allRunningFireGroups.begin(), allRunningFireGroups.end(), group) == allRunningFireGroups.end()) {
        continue;
      }
      if (group->targetToFollow == nullptr || !group->targetToFollow->activeInHierarchy()) {
        group->targetToFollow = &TargetPlayer->gameObject();
      }
      Vec3 d = group->targetToFollow->transform().position() - group->transform().position();
      group->transform().setRotation(Quat::LookRotation(d, Vec3::Up()));
      if (d.Length() < 2.0f) {
        co_await NextFrame{};
        waited = true;
        if (std::find(allRunningFireGroups.begin(), allRunningFireGroups.end(), group) == allRunningFireGroups.end()) {
          continue;
        }
      }
      d = d.Normalized();
      d.y = 0.0f;
      group->transform().setPosition(group->transform().position() +
                                     d * levelData.FireGroupSpeed * scene().time().deltaTime());
      for (FlameObject* fire : group->allEnemies) fire->FixedUpdateEnemy();
    }
    co_await NextFrame{};
    co_await NextFrame{};
  }
}

void AIManager::ReturnAllEnemyGroups() {
  LogError("ReturnAllEnemyGroups ***************");
  if (fireGroupObjectPool != nullptr) fireGroupObjectPool->ReturnAllObject();
  if (fireObjectPool != nullptr) fireObjectPool->ReturnAllObject();
}

bool AIManager::IsCrewWater(const GameObject& head) const {
  if (m_explosionPool == nullptr) return false;
  for (const auto* members : {&m_explosionPool->m_usedList, &m_explosionPool->m_freeList}) {
    for (const PositionTracker* member : *members) {
      const auto& heads = member->waterShootingPistols;
      if (std::find(heads.begin(), heads.end(), &head) != heads.end()) return true;
    }
  }
  return false;
}

int AIManager::groupLoopsAlive() const { return scene().routines().IsRunning(groupLoop_) ? 1 : 0; }

void AIManager::MergeByCollision(EnemyObject& enemyObject, FriendType friendType) {
  std::erase(generatedEnemyObjects, &enemyObject);
  if (m_explosionPool == nullptr || Formation == nullptr) return;
  gm = m_explosionPool->Get(false);
  PlaySound(scene(), SoundNames::CrewJoined, enemyObject.transform().position());
  allPositionTrackers.push_back(gm);
  crewMax = std::max(crewMax, allPositionTrackers.size());
  ++civiliansFreed;

  const auto places = [this] {
    return static_cast<size_t>(Formation->_unitWidth) * static_cast<size_t>(Formation->_unitDepth);
  };
  if (allPositionTrackers.size() > places()) ++Formation->_unitDepth;

  auto registerSlots = [this] {
    // The grid lies around the follow anchor behind the fire-fighter, and a
    // slot's offset is taken from that anchor: taken from the fire-fighter
    // itself, the grid's middle row would stand on it and its front rows
    // ahead of it. The offset is not turned with the fire-fighter's facing.
    const Vec3 anchor{0.0f, 0.0f, -2.0f * static_cast<float>(Formation->_unitDepth) - 0.5f};
    if (TargetPlayer->followObject != nullptr) {
      TargetPlayer->followObject->transform().setLocalPosition(anchor);
      Formation->transform().setPosition(TargetPlayer->followObject->transform().position());
    }
    points = Formation->EvaluatePoints();
    tempPosData.clear();
    for (const Vec3& point : points) {
      const Vec3 t = anchor + point;
      tempPerData = std::make_shared<PositionData>(t, false);
      pos = nullptr;
      for (const PositionDataRef& entry : runningPositionDatas) {
        if ((entry->position - t).Length() < 0.00001f) {
          pos = entry;
          break;
        }
      }
      if (pos == nullptr) {
        tempPosData.push_back(tempPerData);
        runningPositionDatas.push_back(tempPerData);
      }
    }
    sortedPositionData.clear();
    for (const PositionDataRef& entry : runningPositionDatas) {
      if (!entry->isOccupied) sortedPositionData.push_back(entry);
    }
  };
  registerSlots();
  // A hollow grid has fewer places than its size: grow it a row at a time
  // until a free slot exists.
  while (sortedPositionData.empty()) {
    ++Formation->_unitDepth;
    registerSlots();
  }

  const Vec3 own = transform().position();
  closePoint = sortedPositionData.front();
  for (const PositionDataRef& entry : sortedPositionData) {
    if ((entry->position - own).SqrLength() < (closePoint->position - own).SqrLength()) closePoint = entry;
  }
  gm->transform().setPosition(TargetPlayer->transform().position() + closePoint->position);
  gm->fixedDistance = closePoint->position;
  closePoint->isOccupied = true;
  gm->InitializePositionTracker(TargetPlayer, &Formation->gameObject(), closePoint, friendType);
  gm->gameObject().SetActive(true);
}

}  // namespace fc
