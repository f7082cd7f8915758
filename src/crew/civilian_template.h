#pragma once
// The trapped civilian as the scene and the tests build it: one body per
// kind (woman, child, man), each with its trigger and animator, and the
// ring layouts, each a ring of fires and maybe a crate.

#include <memory>
#include <vector>

#include "crew/friend_type.h"
#include "fire/fire_template.h"
#include "platform/core/template.h"
#include "platform/render/material.h"

namespace fc {

struct AnimatorController;

// One ring layout: fires on a circle round the civilian, with or without a
// crate under it.
struct CivilianRing {
  float radius = 2.5f;
  int fires = 6;
  bool crate = true;
};

struct CivilianSettings {
  float bodyRadius = 0.6f;  // the body's trigger, a capsule
  float bodyHeight = 1.8f;
  std::vector<CivilianRing> rings;  // at least one
};

// What a civilian is built with besides its settings.
struct CivilianParts {
  Material bodyMaterial;  // every body's look
  FireSettings fire;      // the ring fires
  int civilianLayer = 0;
  int fireLayer = 0;
  std::shared_ptr<const AnimatorController> controller;  // every body's
  // The bodies it carries; one of them is shown when it is placed.
  std::vector<FriendType> kinds = {FriendType::female, FriendType::kids, FriendType::male};
};

// How high a body stands on its crate.
inline constexpr float kCrateTop = 3.7f;

Template CivilianTemplate(const CivilianSettings& settings, const CivilianParts& parts);

}  // namespace fc
