/*
 * Moves one pooled streak by interpolating between a start captured in Init and the mouth's
 * current position, with the single progress value t driving both position and colour. Init must
 * run after the streak has been placed; Update then repeats MovementStep until that hands the
 * streak back. Reset restores colour and progress, and the next Init relies on both.
 */
#include "vacuum/suck_line.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/quat.h"
#include "platform/core/scene.h"
#include "vacuum/vacuum_head.h"

namespace fc {

std::string SuckLine::Describe() const {
  std::string text = "SuckLine on \"";
  text += OneLineText(gameObject().name());
  text += '"';
  return text;
}

void SuckLine::Awake() {
  if (lineRenderer == nullptr) lineRenderer = gameObject().GetComponent<LineRenderer>();
  if (lineRenderer == nullptr) {
    LogError(Describe() + " has no LineRenderer; it is not drawn");
    return;
  }
  // So that a streak handed back before its first Init keeps its colour.
  initialCol = lineRenderer->color;
}

void SuckLine::Init(VacuumHead& head) {
  vacuumHead = &head;
  if (head.mouth == nullptr) {
    LogError(Describe() + " was started by a nozzle without a mouth");
    DestroyPooled();
    return;
  }
  const Transform& mouth = head.mouth->transform();
  const Vec3 mouthPosition = mouth.position();
  const Vec3 ownPosition = transform().position();
  initialDst = Vec3::Distance(mouthPosition, ownPosition);
  initialPos = ownPosition;
  const Vec3 forward = mouth.forward();
  initialVacuumDir2D = Vec2(forward.x, forward.z).Normalized();
  transform().setRotation(Quat::LookRotation((mouthPosition - ownPosition).Normalized()));
  if (lineRenderer != nullptr) {
    // Taken from the line as it stands, so Reset must have undone the last flight's fade;
    // otherwise the streak would start out already partly faded.
    initialCol = lineRenderer->color;
    targetCol = initialCol;
    targetCol.a = 0.0f;
  }
  // This first step can already hand the streak back, for instance when it starts at the mouth
  // itself.
  MovementStep();
}

void SuckLine::Update() {
  if (vacuumHead != nullptr) MovementStep();
}

void SuckLine::MovementStep() {
  if (vacuumHead->mouth == nullptr) return;
  const Transform& mouth = vacuumHead->mouth->transform();
  // A streak that starts at the mouth itself has arrived; dividing by its
  // zero distance would leave it without a progress it could ever finish.
  if (initialDst > 0.0f) {
    // At speed 2, a start 4 units away and a frame of 0.5 s add 0.25, so four such frames complete
    // the flight.
    t += scene().time().deltaTime() * speed / initialDst;
  } else {
    t = 1.0f;
  }
  // The last step may carry t past 1; the clamp stops the streak at the mouth instead of beyond
  // it.
  const float progress = Clamp01(t);
  transform().setPosition(Vec3::Lerp(initialPos, mouth.position(), progress));
  if (lineRenderer != nullptr) lineRenderer->color = Rgba::Lerp(initialCol, targetCol, progress);
  const Vec3 forward = mouth.forward();
  const Vec2 direction = Vec2(forward.x, forward.z).Normalized();
  if (t >= 1.0f || Vec2::Dot(direction, initialVacuumDir2D) < 0.8f) DestroyPooled();
}

void SuckLine::Reset() {
  if (lineRenderer != nullptr) lineRenderer->color = initialCol;
  t = 0.0f;
}

Template MakeSuckLineTemplate(const SuckLineSettings& settings, const SuckLineLook& look) {
  // Both structs are captured by copy, so the builder does not depend on the caller's references
  // still being alive when it runs.
  return Template("SuckLine", [settings, look](Scene& scene, Transform* parent) -> GameObject& {
    GameObject& object = scene.CreateObject("SuckLine", parent);
    LineRenderer& line = object.AddComponent<LineRenderer>();
    line.useWorldSpace = false;
    line.positions = {Vec3(0.0f, 0.0f, -look.length), Vec3::Zero()};
    line.width = look.width;
    line.color = look.color;
    SuckLine& streak = object.AddComponent<SuckLine>(settings);
    streak.lineRenderer = &line;
    return object;
  });
}

}  // namespace fc
