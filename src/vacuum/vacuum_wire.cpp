/*
 * Simulates and draws a hanging wire. Start samples the path into points and derives the rest
 * spacing; each physics step moves the points in FixedUpdate, and LateUpdate turns their current
 * positions into a tube. Start has to succeed first: both updates return early while ready_ is
 * false, since they index points without checking for an empty chain.
 */
#include "vacuum/vacuum_wire.h"

#include <cstddef>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/misc/bezier_path.h"
#include "platform/render/mesh_filter.h"
#include "vacuum/cylinder_generator.h"
#include "vacuum/path_auto_end_points.h"

namespace fc {
namespace {

constexpr int kMinimumRingVertices = 3;  // fewer enclose nothing

std::string Named(const GameObject& object) { return "VacuumWire on \"" + OneLineText(object.name()) + "\": "; }

}  // namespace

// Stops at the first problem found and logs only that one. At least 2 points are needed because
// Start divides by the count less one.
bool VacuumWire::SettingsUsable() const {
  std::string problem;
  if (pathInfo == nullptr || pathInfo->pathCreator == nullptr) {
    problem = "no path to lay the wire along";
  } else if (numPoints < 2) {
    problem = "numPoints must be at least 2, got " + FormatInt(numPoints);
  } else if (iterations < 0) {
    problem = "iterations must be at least 0, got " + FormatInt(iterations);
  }
  if (problem.empty()) return true;
  LogError(Named(gameObject()) + problem + "; the wire is left out");
  return false;
}

void VacuumWire::Start() {
  ready_ = SettingsUsable();
  if (!ready_) return;
  if (pathInfo->origin == nullptr)
    LogError(Named(gameObject()) + "no origin object; the first point stays where it is");
  if (meshFilter == nullptr) LogError(Named(gameObject()) + "no mesh holder; the wire is simulated but not drawn");
  // Only drawing depends on this, so ready_ stays true and LateUpdate tests the value again each
  // frame.
  if (cylinderResolution < kMinimumRingVertices) {
    LogError(Named(gameObject()) + "cylinderResolution must be at least 3, got " + FormatInt(cylinderResolution) +
             "; the wire is simulated but not drawn");
  }

  const BezierPath& path = *pathInfo->pathCreator;
  const auto count = static_cast<std::size_t>(numPoints);
  points.resize(count);
  pointsOld.resize(count);
  pathLength = 0.0f;
  for (std::size_t j = 0; j < count; ++j) {
    points[j] = path.GetPointAtTime(static_cast<float>(j) / static_cast<float>(count - 1));
    // Equal old and new positions mean the wire starts with no motion.
    pointsOld[j] = points[j];
    if (j > 0) pathLength += Vec3::Distance(points[j - 1], points[j]);
  }
  // Over the points, not the segments: the wire rests a little tauter than its path.
  pointSpacing = pathLength / static_cast<float>(count);
}

void VacuumWire::FixedUpdate() {
  if (!ready_) return;
  if (pathInfo->origin != nullptr) points[0] = pathInfo->origin->transform().position();
  Integrate(scene().time().fixedDeltaTime());
  for (int sweep = 0; sweep < iterations; ++sweep) {
    LiftOffTheFloor();
    RelaxLengths();
  }
}

// Velocity is not stored: it is the difference between points and pointsOld. Damping applies once
// per step whatever its length, so changing the fixed step changes how quickly motion dies out.
void VacuumWire::Integrate(float stepLength) {
  const Vec3 fall = Vec3{0.0f, -1.0f, 0.0f} * (gravity * stepLength * stepLength);
  const std::size_t last = points.size() - 1;
  for (std::size_t i = 0; i <= last; ++i) {
    if ((i == 0 && pinStart) || (i == last && pinEnd)) continue;
    const Vec3 p = points[i];
    points[i] = p + (p - pointsOld[i]) * damping + fall;
    pointsOld[i] = p;
  }
}

// pointsOld is left alone, so a lift counts as upward motion in the next Integrate.
void VacuumWire::LiftOffTheFloor() {
  const float clearance = meshThickness * 0.5f;
  for (std::size_t i = 1; i + 1 < points.size(); ++i) {
    if (points[i].y < clearance) points[i].y = clearance;
  }
}

// Moves both ends about their midpoint: at spacing 1, ends at 0 and 3 go to 1 and 2. If the end at
// 0 is pinned, only the other moves, to 2 and then 1.5 on the next sweep. Each segment also
// disturbs the one before it, hence repeated sweeps.
void VacuumWire::RelaxLengths() {
  const std::size_t last = points.size() - 1;
  const float half = pointSpacing * 0.5f;
  for (std::size_t j = 0; j < last; ++j) {
    const Vec3 a = points[j];
    const Vec3 b = points[j + 1];
    const Vec3 centre = (a + b) * 0.5f;
    // Two points on the same spot have no direction between them: both go
    // to the centre rather than to a point that is not a number.
    const Vec3 u = (a - b).Normalized();
    if (!(j == 0 && pinStart)) points[j] = centre + u * half;
    if (!(j + 1 == last && pinEnd)) points[j + 1] = centre - u * half;
  }
}

void VacuumWire::LateUpdate() {
  if (!ready_ || meshFilter == nullptr || cylinderResolution < kMinimumRingVertices) return;
  CylinderGenerator::CreateMesh(mesh, points, cylinderResolution, meshThickness);
  // The tube is built in world coordinates.
  Transform& holder = meshFilter->transform();
  holder.setPosition(Vec3::Zero());
  holder.setRotation(Quat::Identity());
  meshFilter->mesh = mesh.get();
}

// The holder has only a raw pointer to a mesh this component owns, so it must be cleared; the
// comparison spares a different mesh set since.
void VacuumWire::OnDestroy() {
  if (meshFilter != nullptr && meshFilter->mesh == mesh.get()) meshFilter->mesh = nullptr;
}

// A straight 19-unit path with 20 points has spacing 0.95 and rest length 18.05, so it starts at
// about 1.05.
float VacuumWire::stretch() const {
  if (points.size() < 2 || pointSpacing <= 0.0f) return 0.0f;
  float length = 0.0f;
  for (std::size_t j = 0; j + 1 < points.size(); ++j) length += Vec3::Distance(points[j], points[j + 1]);
  return length / (static_cast<float>(points.size() - 1) * pointSpacing);
}

}  // namespace fc
