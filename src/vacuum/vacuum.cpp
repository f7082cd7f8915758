#include "vacuum/vacuum.h"

#include <cstddef>
#include <string>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/misc/bezier_path.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_filter.h"
#include "vacuum/cylinder_generator.h"

namespace fc {
namespace {

std::string Named(const GameObject& object) { return "Vacuum on \"" + OneLineText(object.name()) + "\": "; }

}  // namespace

void Vacuum::OnValidate() {
  if (hosePath == nullptr) return;
  hosePath->MovePoint(0, Vec3::Zero());
  if (hoseHeadConnectionPoint != nullptr) {
    hosePath->MovePoint(hosePath->NumPoints() - 1,
                        hosePath->transform().InverseTransformPoint(hoseHeadConnectionPoint->transform().position()));
  }
}

void Vacuum::Start() {
  ikSolver = IK{};
  lastSolvePasses_ = 0;
  if (hosePath == nullptr || hoseHeadConnectionPoint == nullptr) {
    LogError(Named(gameObject()) + (hosePath == nullptr ? "no hose path" : "no hose connection point") +
             "; the hose is left out");
    return;
  }
  ready_ = true;
  if (hoseMeshFilter == nullptr) LogError(Named(gameObject()) + "no mesh holder; the hose is solved but not drawn");

  // Point 0 at the path's end (time 1), point 39 at its start (time 0).
  const Transform& nozzle = hoseHeadConnectionPoint->transform();
  for (int i = 0; i < numHosePoints; ++i) {
    const float time = 1.0f - static_cast<float>(i) / static_cast<float>(numHosePoints - 1);
    hosePointsLocal[i] = nozzle.InverseTransformPoint(hosePath->GetPointAtTime(time));
    hosePointsWorld[i] = nozzle.TransformPoint(hosePointsLocal[i]);
  }
  CreateCapeColliders();
}

void Vacuum::CreateCapeColliders() {
  if (hoseCapeColliderHolder == nullptr) {
    LogError(Named(gameObject()) + "no collider holder; the hose carries no colliders");
    return;
  }
  Scene& world = scene();
  // The colliders take their size and kind before they join the physics world.
  const Scene::BuildScope build(world);
  for (int i = 0; i < numHoseCapeColliders; ++i) {
    GameObject& object = world.CreateObject("Collider " + FormatInt(i), &hoseCapeColliderHolder->transform());
    object.setLayer(hoseCapeColliderHolder->layer());
    SphereCollider& sphere = object.AddComponent<SphereCollider>();
    sphere.radius = hoseThickness * 1.5f;
    // They are there for the cape; as solid colliders they would block the
    // character's own body, which carries them.
    sphere.isTrigger = true;
    hoseCapeColliders[i] = &sphere;
  }
}

void Vacuum::LateUpdate() {
  if (!ready_) return;
  const Transform& nozzle = hoseHeadConnectionPoint->transform();
  const Transform& fixedEnd = hosePath->transform();

  // The last frame's shape moves rigidly with the nozzle; its far end goes
  // back to the vacuum unit.
  for (int i = 0; i < numHosePoints; ++i) hosePointsWorld[i] = nozzle.TransformPoint(hosePointsLocal[i]);
  const Vec3 fixedEndPosition = fixedEnd.position();
  hosePointsWorld[numHosePoints - 1] = fixedEndPosition;

  ikSolver.w1 = w1;
  ikSolver.w2 = w2;
  ikSolver.useDirBias = true;
  ikSolver.endBiasDir = nozzle.up();
  ikSolver.startBiasDir = fixedEnd.up();
  lastSolvePasses_ = ikSolver.Solve(hosePointsWorld, fixedEndPosition);

  for (int i = 0; i < numHosePoints; ++i) hosePointsLocal[i] = nozzle.InverseTransformPoint(hosePointsWorld[i]);

  if (hoseMeshFilter != nullptr) {
    CylinderGenerator::CreateMesh(hoseMesh, hosePointsWorld, kTubeResolution, hoseThickness);
    // The tube is built in world coordinates.
    Transform& holder = hoseMeshFilter->transform();
    holder.setPosition(Vec3::Zero());
    holder.setRotation(Quat::Identity());
    hoseMeshFilter->mesh = hoseMesh.get();
  }

  // The colliders ride on points 0, 4, 8 ... 36.
  constexpr std::size_t kPointsPerCollider = numHosePoints / numHoseCapeColliders;
  for (std::size_t i = 0; i < hoseCapeColliders.size(); ++i) {
    if (hoseCapeColliders[i] != nullptr) {
      hoseCapeColliders[i]->transform().setPosition(hosePointsWorld[kPointsPerCollider * i]);
    }
  }
}

void Vacuum::OnDestroy() {
  if (hoseMeshFilter != nullptr && hoseMeshFilter->mesh == hoseMesh.get()) hoseMeshFilter->mesh = nullptr;
}

}  // namespace fc
