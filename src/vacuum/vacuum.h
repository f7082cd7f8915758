#pragma once
// The vacuum's hose: a chain of 40 points from the nozzle (point 0, at the
// connection point) to the fixed end on the vacuum unit (point 39, at the
// hose path's object). The rest shape is sampled once from the hose path;
// each frame the last frame's shape is carried along with the nozzle, solved
// by the chain solver (leaning out of the nozzle along its up direction and
// out of the vacuum unit along the path object's up direction, sagging in
// between) and drawn as a tube in world coordinates. Ten trigger spheres
// ride on every fourth point, under the collider holder, for the cape to
// meet.
//
// A missing path or connection point is logged at Start and the hose does
// nothing; a missing mesh holder or collider holder is logged and only that
// part is left out. Once the first frame has built the tube, a frame
// allocates nothing.

#include <array>
#include <memory>

#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/render/mesh.h"
#include "vacuum/ik.h"

namespace fc {

class BezierPath;
class GameObject;
class MeshFilter;
class SphereCollider;

struct VacuumSettings {
  float hoseThickness = 1.0f;  // tube radius
  float w1 = 0.0f;             // the solver's bias fall-off
  float w2 = 0.0f;             // the solver's sag growth
};

class Vacuum : public Component, public VacuumSettings {
 public:
  static constexpr const char* kTypeName = "Vacuum";
  static constexpr int numHosePoints = 40;
  static constexpr int numHoseCapeColliders = 10;
  static constexpr int kTubeResolution = 10;  // vertices per ring of the tube

  Vacuum() = default;
  explicit Vacuum(const VacuumSettings& settings) : VacuumSettings(settings) {}

  GameObject* hoseHeadConnectionPoint = nullptr;  // the hose is stored in its local space
  BezierPath* hosePath = nullptr;                 // rest shape; its object is the fixed end
  MeshFilter* hoseMeshFilter = nullptr;           // draws the tube
  GameObject* hoseCapeColliderHolder = nullptr;   // parent and layer of the colliders
  std::array<SphereCollider*, numHoseCapeColliders> hoseCapeColliders{};
  std::array<Vec3, numHosePoints> hosePointsLocal{};
  std::array<Vec3, numHosePoints> hosePointsWorld{};
  IK ikSolver;
  std::unique_ptr<Mesh> hoseMesh;

  int lastSolvePasses() const { return lastSolvePasses_; }  // passes of the last frame's solve

  // After an edit of the scene's values: the path's first anchor goes to
  // its object's origin and its last to the connection point, so the rest
  // shape runs from the vacuum unit to the nozzle. Needs hosePath; without
  // a connection point only the first anchor moves.
  void OnValidate();

  void Start() override;
  void LateUpdate() override;  // the frame's hose solve, after the nozzle has moved in Update
  // The tube goes with the hose: the mesh holder stops drawing it.
  void OnDestroy() override;

 private:
  void CreateCapeColliders();

  bool ready_ = false;  // Start found the path and the connection point
  int lastSolvePasses_ = 0;
};

}  // namespace fc
