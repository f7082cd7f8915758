#pragma once
// The vacuum nozzle and its two working modes, chosen by ModeKey. Released,
// the nozzle rests in its normal pose (its local pose at Start) and is in
// dust mode; held, it swings into the pose of ghostModeHandle (a full swing
// takes 0.2 s, eased) and is in ghost-eating mode. The mode is the single
// number ghostModeTransitionT, 0 in the normal pose, 1 in the ghost-eating
// pose; the modes are its ends (below 0.1 dust, above 0.75 ghost-eating)
// and between them the nozzle is in neither.
//
// In ghost-eating mode, each frame, it
//   - starts suction streaks (SuckLine, from a pool of kStreaks) at random
//     places in its suction cone on the floor level of the mouth, at most
//     maxTimeBetweenLines seconds apart (a request that finds every streak in
//     flight is skipped), and
//   - pulls the loose bodies near the mouth towards it: each collider in a
//     sphere of radius 5 half the cone's reach ahead of the mouth whose own
//     object has a Rigidbody gives that body an impulse of suckObjectForce
//     towards the mouth (a body with two colliders there gets two).
// It gives bodies it bumps into, unless they are tagged "IgnoreForce", an
// upward velocity change of collisionForce at the contact point, whatever
// their mass, so an off-centre bump also spins them.
//
// Clock time is the scene's scaled time and random numbers come from the
// scene's Random, so a pause (time scale 0) holds the mode, the pose and
// the streaks where they are, and a paused frame pulls nothing.

#include <memory>

#include "platform/core/component.h"
#include "platform/core/quat.h"
#include "platform/core/template.h"
#include "platform/core/vec.h"
#include "platform/input/key_codes.h"
#include "util/pool.h"
#include "vacuum/suck_line.h"

namespace fc {

class GameObject;

// The nozzle's scene values and their defaults.
struct VacuumHeadSettings {
  float collisionForce = 10.0f;      // upward velocity change given to bodies bumped into
  float ghostEatDst = 0.0f;          // reach of the suction cone on the floor
  float ghostEatAngle = 0.0f;        // full opening of the suction cone, degrees
  float suckObjectForce = 0.0f;      // impulse pulling loose bodies towards the mouth, per frame
  float maxTimeBetweenLines = 0.0f;  // longest gap between two streaks, seconds
};

class VacuumHead : public Component, public VacuumHeadSettings {
 public:
  static constexpr const char* kTypeName = "VacuumHead";
  static constexpr int ModeKey = key::kSpace;
  static constexpr int kStreaks = 20;
  // The mode value moves this much a second towards the held or released
  // end (a full swing in 0.2 s); above kGhostEatingFrom it is ghost-eating.
  static constexpr float kModeSwingRate = 5.0f;
  static constexpr float kGhostEatingFrom = 0.75f;
  static constexpr float kDustBelow = 0.1f;

  VacuumHead() = default;
  explicit VacuumHead(const VacuumHeadSettings& settings) : VacuumHeadSettings(settings) {}

  // Gives the ghost-eating pose: its local position and rotation are taken
  // as the nozzle's own, so it shares the nozzle's parent.
  GameObject* ghostModeHandle = nullptr;
  // Position and forward direction of the suction.
  GameObject* mouth = nullptr;
  Template suckLineTemplate;       // builds one object carrying a SuckLine and its LineRenderer
  float nextLineSpawnTime = 0.0f;  // clock time after which the next streak is asked for
  Vec3 normalModeLocalPos;
  Quat normalModeLocalRot;
  std::unique_ptr<Pool<SuckLine>> pool;
  float ghostModeTransitionT = 0.0f;

  bool InGhostEatingMode() const { return ghostModeTransitionT > kGhostEatingFrom; }
  bool InDustMode() const { return ghostModeTransitionT < kDustBelow; }
  // Seconds of holding ModeKey (at time scale 1) before ghost-eating mode
  // is reached; 0 once it is.
  float SecondsToGhostEatingMode() const;
  // Streaks in flight (0 before Start), and streaks started so far.
  int streaksActive() const;
  int streaksStarted() const { return streaksStarted_; }

  // Builds the streaks and takes the normal pose. Without a handle or a
  // mouth it logs one error and the nozzle does nothing at all.
  void Start() override;
  void Update() override;
  void OnCollisionEnter(Collision& collision) override;
  // The streaks go with the nozzle.
  void OnDestroy() override;

 private:
  void SpawnStreak();
  void PullLooseBodies();

  bool working_ = false;
  int streaksStarted_ = 0;
};

}  // namespace fc
