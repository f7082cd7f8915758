/*
 * Both add methods append to sphereColliderPairs and then go through HandOver, which logs an error
 * when capeSim is null; the pair stays listed and goes out with the next add that finds a cloth.
 */
#include "vacuum/cape_helper.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace fc {

namespace {

void ReportNoCloth(const CapeHelper& helper) {
  std::string line = "CapeHelper on \"";
  line.append(OneLineText(helper.gameObject().name())).append("\" has no cloth: its colliders go nowhere");
  LogError(line);
}

}  // namespace

void CapeHelper::Awake() {
  if (capeSim == nullptr) {
    ReportNoCloth(*this);
    return;
  }
  // Taken once: pairs given to the cloth by other code later do not appear here.
  sphereColliderPairs = capeSim->sphereColliders();
}

void CapeHelper::AddSphereCollider(SphereCollider& sphere) {
  sphereColliderPairs.push_back({&sphere, nullptr});
  HandOver();
}

void CapeHelper::AddCapsuleCollider(SphereCollider& sphereA, SphereCollider& sphereB) {
  sphereColliderPairs.push_back({&sphereA, &sphereB});
  HandOver();
}

void CapeHelper::HandOver() {
  if (capeSim == nullptr) {
    ReportNoCloth(*this);
    return;
  }
  capeSim->SetSphereColliders(sphereColliderPairs);
}

}  // namespace fc
