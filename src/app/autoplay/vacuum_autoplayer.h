#pragma once
// Plays the vacuum scene as a person would, through the same input a
// person gives: it drags the on-screen joystick (pointer down on the lower
// left of the screen, clear of the hold and dash buttons, then along the
// wished direction) and holds the space bar for the nozzle. Ghosts come
// first (ghost_chase.h: the nearest living ghost, the key held from before
// it enters the suction cone until it dies); with none near it sweeps the
// dust field, or the floor when there is none, in a lawn-mower path kept
// clear of the walls (sweep_path.h).
//
// It reads only what the CPU holds: the ghosts' positions and states, the
// nozzle's mode and pose, the character's position and speed, and the
// fixed settings of the floor and the dust field (never the grains or
// anything read back from the device), so it plays the same on every
// compute device. It draws no random numbers and reads no clock but the
// scene's. In a pause it leaves its hand as it is; once the character has
// no lives left it lets go of everything and plays no more.
//
// A scene system, added after Input and before the touch controls so that
// they and the character see its hand in the same frame. The scene's
// objects must outlive it (they are the scene's, as it is).

#include <cstddef>
#include <optional>
#include <vector>

#include "app/autoplay/ghost_chase.h"
#include "app/autoplay/sweep_path.h"
#include "platform/core/scene_system.h"
#include "platform/core/vec.h"

namespace fc {

class Ghost;
class Input;
struct VacuumScene;

class VacuumAutoplayer : public SceneSystem {
 public:
  // Margin kept from the floor's edges (the walls stand on them).
  static constexpr float kWallMargin = 2.5f;
  // Rows of the sweep this many of the dust's attraction radii apart.
  static constexpr float kRowsPerAttractRadius = 1.5f;
  static constexpr float kArriveRadius = 0.75f;

  explicit VacuumAutoplayer(const VacuumScene& objects, GhostChaseTuning tuning = {});

  void BeginFrame(Scene& scene) override;

  // What it did in the last frame it played.
  bool holding() const { return holding_; }
  bool chasing() const { return chasing_; }
  bool stopped() const { return stopped_; }
  // Frames in which it held the key down.
  long long framesHeld() const { return framesHeld_; }
  // The sweep, once the first frame has laid it out.
  const std::optional<SweepPath>& sweep() const { return sweep_; }

 private:
  void LayOutSweep();
  void LookAtGhosts(Scene& scene);
  std::optional<std::size_t> FindChased() const;
  void Steer(Scene& scene, Input& input, Vec2 direction);
  void SetHold(Input& input, bool hold);
  void LetGo(Input& input);

  const VacuumScene& objects_;
  GhostChaseTuning tuning_;
  std::optional<SweepPath> sweep_;
  std::vector<const Ghost*> ghosts_;  // this frame's, in step with sightings_
  std::vector<GhostSighting> sightings_;
  // The ghost chased, recognised next frame by its address and an age no
  // smaller than the one seen (a new ghost at a freed address is younger).
  // Never read through: only compared with the ghosts found in a frame.
  const Ghost* chased_ = nullptr;
  float chasedAge_ = 0.0f;
  bool holding_ = false;
  bool chasing_ = false;
  bool dragging_ = false;
  bool stopped_ = false;
  long long framesHeld_ = 0;
  Vec2 dragCentre_;
};

}  // namespace fc
