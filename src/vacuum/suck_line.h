#pragma once
// One suction streak of the nozzle: a short line that appears inside the
// suction cone and flies into the nozzle's mouth while it fades out. Init
// starts it from where the pool placed it; each frame it closes in on the
// mouth's current position at `speed` units a second (as a share of the
// distance it started at, so a streak always arrives in distance / speed
// seconds however the mouth moves) and its line's colour goes from the
// starting colour towards the same colour with alpha 0. It is handed back
// to its pool when it arrives, or as soon as the mouth's direction on the
// floor has turned away from where it pointed at the start by more than
// about 37 degrees (a dot product below 0.8).

#include <string>

#include "platform/core/color.h"
#include "platform/core/template.h"
#include "platform/core/vec.h"
#include "platform/render/line_renderer.h"
#include "util/pooled_item.h"

namespace fc {

class VacuumHead;

// A streak's scene value and its default.
struct SuckLineSettings {
  float speed = 1.0f;  // units per second at which it closes in on the mouth
};

class SuckLine : public PooledItem, public SuckLineSettings {
 public:
  static constexpr const char* kTypeName = "SuckLine";

  SuckLine() = default;
  explicit SuckLine(const SuckLineSettings& settings) : SuckLineSettings(settings) {}

  LineRenderer* lineRenderer = nullptr;  // found on its own object at Awake when not set
  VacuumHead* vacuumHead = nullptr;
  Vec3 initialPos;
  Vec2 initialVacuumDir2D;  // the mouth's forward on the floor (x, z) at the start, normalised
  Rgba initialCol;
  Rgba targetCol;
  float initialDst = 0.0f;
  float t = 0.0f;  // progress: 0 at the start, 1 at the mouth

  // Starts the streak from its current position towards head's mouth and
  // takes the first movement step at once. A head without a mouth is
  // logged and the streak goes straight back.
  void Init(VacuumHead& head);

  void Awake() override;
  void Update() override;

 protected:
  // The line's starting colour and no progress.
  void Reset() override;

 private:
  void MovementStep();
  std::string Describe() const;  // for the log
};

// How a streak is drawn: a straight line `length` long along its forward,
// ending at its position, so that the streak's head is the point that
// reaches the mouth.
struct SuckLineLook {
  float length = 0.6f;
  float width = 0.05f;
  Rgba color = Rgba(0.85f, 0.95f, 1.0f, 0.8f);
};

// Builds an object "SuckLine" carrying its line (in local space) and the
// SuckLine, wired to each other.
Template MakeSuckLineTemplate(const SuckLineSettings& settings, const SuckLineLook& look);

}  // namespace fc
