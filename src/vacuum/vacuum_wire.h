#pragma once
// The vacuum's power wire: a rope of numPoints points simulated by Verlet
// steps. Each physics step the first point is put at the path's origin
// object, the free points carry on with damped motion and fall under
// gravity, and `iterations` sweeps first lift the inner points to the
// wire's clearance above the floor (half its thickness) and then pull each
// segment, in order, towards the rest spacing. With pinStart the first
// point stays at the origin object; with pinEnd the last point stays where
// the path ended when the scene started. Each frame the wire is drawn as a
// tube in world coordinates.
//
// The rest spacing is the path's length over numPoints (not over the
// segments), so a wire laid along its path hangs a little tauter than the
// path. Settings a wire cannot run with (fewer than 2 points, negative
// sweeps, fewer than 3 vertices per tube ring) or a missing path are
// logged at Start and the wire does nothing. Once warm, a step and a frame
// allocate nothing.

#include <memory>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/render/mesh.h"

namespace fc {

class MeshFilter;
class PathAutoEndPoints;

struct VacuumWireSettings {
  int iterations = 5;          // relaxation sweeps per physics step
  float gravity = 10.0f;       // downward acceleration, units per second squared
  float damping = 0.7f;        // fraction of the last step's motion carried over
  int numPoints = 20;          // points in the chain
  float meshThickness = 1.0f;  // tube radius; half of it is the clearance above the floor
  int cylinderResolution = 5;  // vertices per tube ring
  bool pinStart = true;        // the first point stays at the origin object
  bool pinEnd = true;          // the last point does not move
};

class VacuumWire : public Component, public VacuumWireSettings {
 public:
  static constexpr const char* kTypeName = "VacuumWire";

  VacuumWire() = default;
  explicit VacuumWire(const VacuumWireSettings& settings) : VacuumWireSettings(settings) {}

  PathAutoEndPoints* pathInfo = nullptr;  // the rest path and the origin object
  MeshFilter* meshFilter = nullptr;       // draws the tube
  float pathLength = 0.0f;                // length of the rest shape, measured at Start
  float pointSpacing = 0.0f;              // rest length of one segment
  std::vector<Vec3> points;
  std::vector<Vec3> pointsOld;  // positions one physics step ago
  std::unique_ptr<Mesh> mesh;

  // Sum of the segment lengths over the rest length (numPoints - 1) x
  // pointSpacing; 0 before the wire has started or when its rest length is 0.
  float stretch() const;

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;  // rebuilds the tube
  // The tube goes with the wire: the mesh holder stops drawing it.
  void OnDestroy() override;

 private:
  bool SettingsUsable() const;
  void Integrate(float stepLength);
  void LiftOffTheFloor();
  void RelaxLengths();

  bool ready_ = false;  // Start found a path and usable settings
};

}  // namespace fc
