/*
 * Takes a trapped civilian from placement to its return to the pool. InitializeEnemyObject picks a
 * random body and ring and lights the fires; a touch on the body comes through FriendCollision to
 * TriggerEnterCustom, which sets merged, leaves the ring behind and hands the civilian to the
 * target's director. The way back to the pool needs an empty surroundedFireObject and a crate that
 * is absent or switched off. CheckAnyThingOn tests both, and SwitchOffFriend and ClearAway end in
 * that test.
 */
#include "crew/enemy_object.h"

#include <algorithm>
#include <stdexcept>

#include "crew/crew_pools.h"
#include "fire/flame_object.h"
#include "game/ai_manager.h"
#include "game/layer_manager.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "player/node_object.h"
#include "player/player.h"

namespace fc {

namespace {

// How high a body stands on a crate.
constexpr float kCrateHeight = 3.7f;

}  // namespace

// With no co_await or co_return in it this is an ordinary function, so the exception is thrown at
// the call itself, before there is a routine to start.
Routine EnemyObject::Shoot() {
  throw std::logic_error("EnemyObject::Shoot is not implemented: civilians do not shoot");
}

// If either list is empty nothing changes: the civilian is not switched on and the cell is not
// recorded.
void EnemyObject::InitializeEnemyObject(Player* target, int _flameLife, NodeObject* node) {
  if (allCharacters.empty() || allFireFormats.empty()) return;
  for (charObject& body : allCharacters) {
    if (body.charModel != nullptr && body.charModel->activeSelf()) body.charModel->SetActive(false);
  }
  Random& random = scene().random();
  // The entry is copied, but its pointers still lead to the same body. The upper bound is the size
  // minus one, so three bodies never give an index above 2.
  activeCharacter = allCharacters[static_cast<size_t>(random.IntRange(0, static_cast<int>(allCharacters.size()) - 1))];
  OccupiedNodeObject = node;
  merged = false;
  fireFormatIndex = random.IntRange(0, static_cast<int>(allFireFormats.size()) - 1);
  for (FireFormatObject& layout : allFireFormats) {
    if (layout.fireMainObject == nullptr) continue;
    // A freed civilian leaves its ring behind: bring it back first.
    if (layout.fireMainObject->transform().parent() != &transform()) {
      layout.fireMainObject->transform().SetParent(&transform(), false);
      layout.fireMainObject->transform().setLocalPosition(Vec3::Zero());
    }
    layout.fireMainObject->SetActive(false);
  }
  FireFormatObject& layout = allFireFormats[static_cast<size_t>(fireFormatIndex)];
  if (layout.fireMainObject != nullptr) layout.fireMainObject->SetActive(true);
  crateObject = layout.crateObject;
  GameObject* body = activeCharacter.charModel;
  if (crateObject != nullptr) crateObject->SetActive(true);
  if (body != nullptr) {
    // On the crate's top, or on the floor for a ring without a crate: a body
    // lifted on an earlier use must not float there.
    const Vec3 p = body->transform().localPosition();
    body->transform().setLocalPosition({p.x, crateObject != nullptr ? kCrateHeight : 0.0f, p.z});
  }
  animatorCharacter_ = activeCharacter.animator;
  if (body != nullptr) {
    body->transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});
    body->SetActive(true);
  }
  gameObject().SetActive(true);
  if (animatorCharacter_ != nullptr && !activeCharacter.animStateName.empty()) {
    animatorCharacter_->SetTrigger(activeCharacter.animStateName);
  }
  const LayerManager* layers = LayerManager::Instance();
  if (body != nullptr && layers != nullptr) body->setLayer(layers->enemyLayer2);

  // Entries left from an earlier use would keep CheckAnyThingOn from ever sending this civilian
  // back.
  surroundedFireObject.clear();
  AIManager* director = AIManager::Instance();
  for (FlameObject* fire : layout.associatedFires) {
    if (director != nullptr) director->generatedFlameObjects.push_back(fire);
    surroundedFireObject.push_back(fire);
    // Each fire is given this civilian as its owner, and is already in both lists by the time it
    // is lit.
    fire->InitializeFlame(target, Vec3::Zero(), _flameLife, nullptr, this);
  }
  lookAtTarget = target;

  // The animator found in the hierarchy now replaces the one from the body's entry, which was
  // needed above to fire its trigger.
  animatorCharacter_ = gameObject().GetComponentInChildren<Animator>();
  mesh = body != nullptr ? body->GetComponentInChildren<MeshRenderer>() : nullptr;
  collider = activeCharacter.collider;
  if (mesh != nullptr && director != nullptr) mesh->material = director->whiteMat;
  if (layers != nullptr) gameObject().setLayer(layers->enemyLayer2);
  if (animatorCharacter_ != nullptr) {
    animatorCharacter_->SetFloat("VelocityZ", 0.0f);
    animatorCharacter_->SetFloat("VelocityX", 0.0f);
  }
  if (collider != nullptr) collider->isTrigger = true;
  if (flameMeshDisplay != nullptr) flameMeshDisplay->gameObject().SetActive(false);
}

// Frees the civilian at most once: merged turns away later entries. Player and bullet layers are
// ignored, and so is a body that is not on enemyLayer2.
void EnemyObject::TriggerEnterCustom(Collider& other, int layer) {
  const LayerManager* layers = LayerManager::Instance();
  if (layers == nullptr) return;
  const int otherLayer = other.gameObject().layer();
  if (otherLayer == layers->playerLayer) return;
  if (otherLayer == layers->bulletLayer || layer != layers->enemyLayer2 || merged) return;
  merged = true;
  FireFormatObject& layout = allFireFormats[static_cast<size_t>(fireFormatIndex)];
  // The ring is detached with its world placement kept, so it burns on where it stands while the
  // civilian is hidden. The next placement attaches it again.
  if (layout.fireMainObject != nullptr) layout.fireMainObject->transform().SetParent(nullptr, true);
  if (activeCharacter.charModel != nullptr) activeCharacter.charModel->SetActive(false);
  // While ring fires are still listed, the check inside returns early and the civilian stays
  // handed out.
  SwitchOffFriend();
  if (lookAtTarget != nullptr && lookAtTarget->aiManager != nullptr) {
    lookAtTarget->aiManager->MergeByCollision(*this, activeCharacter.friendType);
  }
}

void EnemyObject::SwitchOffFriend() {
  GameObject* body = activeCharacter.charModel;
  if (body != nullptr && body->activeSelf()) body->SetActive(false);
  if (crateObject != nullptr) crateObject->SetActive(false);
  CheckAnyThingOn();
}

void EnemyObject::ClearAway() {
  // The ring's fires were shrunk away with the others and never go out on
  // their own. A freed civilian's ring stands apart from it and would stay
  // on the floor when the civilian goes back to its pool: switch it off too.
  surroundedFireObject.clear();
  if (merged && fireFormatIndex >= 0 && static_cast<size_t>(fireFormatIndex) < allFireFormats.size()) {
    if (GameObject* ring = allFireFormats[static_cast<size_t>(fireFormatIndex)].fireMainObject) ring->SetActive(false);
  }
  // With the fire list emptied and the crate switched off in this call, the check passes both
  // tests and goes on to free the cell.
  SwitchOffFriend();
}

// True from the touch until the last fire leaves the list: freed with two of six fires still
// listed gives true, with none listed false.
bool EnemyObject::freedWithRingBurning() const { return merged && !surroundedFireObject.empty(); }

void EnemyObject::CheckAnyThingOn() {
  if (!surroundedFireObject.empty()) return;
  if (crateObject != nullptr && crateObject->activeSelf()) return;
  // The cell is released before the pool is looked up, so it becomes free even when there is no
  // director or pool.
  if (OccupiedNodeObject != nullptr) OccupiedNodeObject->occupied = false;
  AIManager* director = AIManager::Instance();
  if (director == nullptr || director->whiteFriendsObjectPool == nullptr) return;
  // Cleared once: a civilian already back in the pool is not listed twice.
  auto& used = director->whiteFriendsObjectPool->m_usedList;
  if (std::find(used.begin(), used.end(), this) == used.end()) return;
  director->whiteFriendsObjectPool->ReturnObject(this, false);
}

// The layer passed on is that of the body this component sits on, which placement sets to
// enemyLayer2.
void FriendCollision::OnTriggerEnter(Collider& other) {
  if (friendObject != nullptr) friendObject->TriggerEnterCustom(other, gameObject().layer());
}

}  // namespace fc
