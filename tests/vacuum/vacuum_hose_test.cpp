// The vacuum's hose: the path's ends put at the unit and the nozzle after an
// edit, rest points sampled from the hose path into the nozzle's space, ten
// trigger spheres under the collider holder riding on every fourth point,
// the chain solved each frame from the nozzle to the vacuum unit with its
// segment lengths kept, the tube rebuilt into one mesh held at the origin,
// and missing references logged without a crash.

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/misc/bezier_path.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/mesh_filter.h"
#include "support/vec_matchers.h"
#include "vacuum/vacuum.h"

namespace fc {
namespace {

using testing::Vec3Near;

constexpr float kFrameTime = 1.0f / 60.0f;
// Set on the collider holder itself, so a sphere found on this layer shows that the vacuum passes
// the holder's layer on to the children it creates.
constexpr int kColliderLayer = 6;

// A character carrying the vacuum unit (the hose path's object, the fixed
// end) on its back and the nozzle in front; the hose path sags from the
// unit to the nozzle's connection point.
struct HoseScene {
  // The two flags leave out only the vacuum's references. The path and the nozzle object are built
  // either way, so a test can still use them when the component has been given null.
  explicit HoseScene(bool withPath = true, bool withNozzle = true) : scene(std::make_unique<Scene>(1)) {
    scene->AddSystem<PhysicsWorld>();
    character = &scene->CreateObject("Character");
    // With the character away from the origin and the unit and nozzle tilted, local and world
    // coordinates differ, so a point left in the wrong space fails the comparisons.
    character->transform().setPosition({1.0f, 0.0f, 2.0f});
    unit = &scene->CreateObject("VacuumUnit", &character->transform());
    unit->transform().setLocalPosition({0.0f, 1.2f, -0.3f});
    unit->transform().setLocalEulerAngles({-30.0f, 0.0f, 0.0f});
    nozzle = &scene->CreateObject("Nozzle", &character->transform());
    nozzle->transform().setLocalPosition({0.4f, 0.3f, 1.2f});
    nozzle->transform().setLocalEulerAngles({70.0f, 20.0f, 0.0f});
    // The path is a component of the unit, so its points are in the unit's space. The nozzle's
    // world position has to be brought into that space before it can serve as the path's last
    // point.
    const Vec3 nozzleInUnit = unit->transform().InverseTransformPoint(nozzle->transform().position());
    path = &unit->AddComponent<BezierPath>(std::vector<Vec3>{Vec3::Zero(), Vec3{0.6f, -0.4f, -0.3f},
                                                             Vec3{1.0f, -0.9f, 0.5f},
                                                             nozzleInUnit + Vec3{0.3f, 0.3f, -0.3f}, nozzleInUnit});
    GameObject& meshHolder = scene->CreateObject("HoseMesh");
    // Placed off the origin and turned, so that the later check for a zero position and identity
    // rotation can only pass if the vacuum has reset the holder.
    meshHolder.transform().setPosition({4.0f, 1.0f, -2.0f});
    meshHolder.transform().setEulerAngles({10.0f, 30.0f, 0.0f});
    meshFilter = &meshHolder.AddComponent<MeshFilter>();
    colliderHolder = &scene->CreateObject("HoseColliders", &character->transform());
    colliderHolder->setLayer(kColliderLayer);
    VacuumSettings settings;
    settings.hoseThickness = 0.05f;
    settings.w1 = 4.0f;
    settings.w2 = 0.5f;
    vacuum = &character->AddComponent<Vacuum>(settings);
    // No frame has run yet, so these references are in place before the vacuum starts. Tests that
    // want one missing must clear it before their first call to Frames.
    vacuum->hoseHeadConnectionPoint = withNozzle ? nozzle : nullptr;
    vacuum->hosePath = withPath ? path : nullptr;
    vacuum->hoseMeshFilter = meshFilter;
    vacuum->hoseCapeColliderHolder = colliderHolder;
  }

  void Frames(int count) {
    for (int i = 0; i < count; ++i) scene->Step(kFrameTime);
  }
  std::vector<float> SegmentLengths() const {
    std::vector<float> lengths;
    // Forty points give 39 segments: the last pair is points 38 and 39, and the condition on i + 1
    // keeps the second index inside the array.
    for (std::size_t i = 0; i + 1 < Vacuum::numHosePoints; ++i) {
      lengths.push_back(Vec3::Distance(vacuum->hosePointsWorld[i], vacuum->hosePointsWorld[i + 1]));
    }
    return lengths;
  }

  // The scene owns the objects and components. The pointers below only refer into it, and one goes
  // stale once its object or component is destroyed.
  std::unique_ptr<Scene> scene;
  GameObject* character = nullptr;
  GameObject* unit = nullptr;
  GameObject* nozzle = nullptr;
  BezierPath* path = nullptr;
  MeshFilter* meshFilter = nullptr;
  GameObject* colliderHolder = nullptr;
  Vacuum* vacuum = nullptr;
};

TEST(VacuumHoseTest, SamplesTheRestPointsFromThePathIntoTheNozzlesSpace) {
  HoseScene s;
  // Start is called directly instead of running a frame, so hosePointsLocal still holds the
  // samples from the path and no solve has reshaped them.
  s.vacuum->Start();
  const Transform& nozzle = s.nozzle->transform();
  for (int i = 0; i < Vacuum::numHosePoints; ++i) {
    // The path runs from the unit to the nozzle but the hose points run the other way, so time
    // counts down: point 0 is at time 1, point 13 at about 0.667 and point 39 at time 0.
    const float time = 1.0f - static_cast<float>(i) / 39.0f;
    EXPECT_THAT(nozzle.TransformPoint(s.vacuum->hosePointsLocal[i]), Vec3Near(s.path->GetPointAtTime(time), 1e-4f))
        << "point " << i;
  }
  EXPECT_THAT(s.vacuum->hosePointsLocal[0], Vec3Near(Vec3::Zero(), 1e-4f)) << "the nozzle end";
  EXPECT_THAT(nozzle.TransformPoint(s.vacuum->hosePointsLocal[39]), Vec3Near(s.unit->transform().position(), 1e-4f))
      << "the fixed end";
}

TEST(VacuumHoseTest, AnEditPutsThePathsEndsAtTheUnitAndTheNozzle) {
  HoseScene s;
  s.path->MovePoint(0, {0.3f, 0.2f, 0.1f});
  s.path->MovePoint(s.path->NumPoints() - 1, {2.0f, 2.0f, 2.0f});
  // Read after both ends have been moved and before OnValidate, so the equality below shows that
  // OnValidate itself leaves the inner point alone.
  const Vec3 inner = s.path->GetPoint(1);
  s.vacuum->OnValidate();
  // The start is compared in the path's own space, where the unit is exactly zero. The far end is
  // compared in world space through GetPointAtTime and needs a tolerance.
  EXPECT_EQ(s.path->GetPoint(0), Vec3::Zero());
  EXPECT_THAT(s.path->GetPointAtTime(1.0f), Vec3Near(s.nozzle->transform().position()));
  EXPECT_EQ(s.path->GetPoint(1), inner);
}

TEST(VacuumHoseTest, CreatesTenTriggerSpheresUnderTheColliderHolder) {
  HoseScene s;
  s.Frames(1);
  ASSERT_EQ(s.colliderHolder->transform().childCount(), 10u);
  for (int i = 0; i < Vacuum::numHoseCapeColliders; ++i) {
    SCOPED_TRACE(i);
    const Transform* child = s.colliderHolder->transform().GetChild(static_cast<std::size_t>(i));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->gameObject().name(), "Collider " + std::to_string(i));
    EXPECT_EQ(child->gameObject().layer(), kColliderLayer);
    SphereCollider* sphere = child->gameObject().GetComponent<SphereCollider>();
    ASSERT_NE(sphere, nullptr);
    EXPECT_EQ(s.vacuum->hoseCapeColliders[static_cast<std::size_t>(i)], sphere);
    // One and a half times the hoseThickness of 0.05 set in HoseScene, so changing that setting
    // means changing this number as well.
    EXPECT_FLOAT_EQ(sphere->radius, 0.075f);
    EXPECT_TRUE(sphere->isTrigger);
  }
}

TEST(VacuumHoseTest, FollowsAMovingNozzleKeepingItsLengthsAndBothEnds) {
  HoseScene s;
  s.Frames(1);
  // Copied after the first frame, so the later frames are measured against fixed lengths even if
  // the solver were to change its own.
  const std::vector<float> rest = s.vacuum->ikSolver.lengths;
  ASSERT_EQ(rest.size(), 39u);
  for (int frame = 0; frame < 40; ++frame) {
    SCOPED_TRACE(frame);
    // Runs from 0 to 1.95 over the forty frames. The nozzle swings sideways by up to 0.3, rises
    // from 0.3 to 0.69, draws back from 1.2 to 0.81 and tilts from 70 to 31 degrees.
    const float a = 0.05f * static_cast<float>(frame);
    s.nozzle->transform().setLocalPosition({0.4f + 0.3f * std::sin(a), 0.3f + 0.4f * a / 2.0f, 1.2f - 0.2f * a});
    s.nozzle->transform().setLocalEulerAngles({70.0f - 20.0f * a, 20.0f, 0.0f});
    // Moves the unit and the nozzle together, as both are children of the character, so the fixed
    // end also travels through the world while the nozzle moves relative to it.
    s.character->transform().Translate({0.05f, 0.0f, 0.02f});
    // Has to be read after the nozzle has moved and before the frame runs, because the solve
    // writes hosePointsLocal again. It is the spot to which the nozzle carries the previous
    // frame's first point.
    const Vec3 carriedNozzleEnd = s.nozzle->transform().TransformPoint(s.vacuum->hosePointsLocal[0]);
    s.Frames(1);
    EXPECT_GT(s.vacuum->lastSolvePasses(), 0) << "within reach, the solve runs its passes";
    // Out of the nozzle along its up direction, out of the unit along its own.
    EXPECT_TRUE(s.vacuum->ikSolver.useDirBias);
    // Mind the naming: the nozzle is point 0 of hosePointsWorld, yet its direction goes into
    // endBiasDir, and the unit at point 39 supplies startBiasDir.
    EXPECT_EQ(s.vacuum->ikSolver.endBiasDir, s.nozzle->transform().up());
    EXPECT_EQ(s.vacuum->ikSolver.startBiasDir, s.unit->transform().up());
    EXPECT_EQ(s.vacuum->ikSolver.w1, 4.0f);
    EXPECT_EQ(s.vacuum->ikSolver.w2, 0.5f);
    EXPECT_EQ(s.vacuum->hosePointsWorld[0], carriedNozzleEnd) << "the nozzle end is the chain's root";
    // The root is matched exactly, but the passes only bring the other end close to the unit,
    // hence a tolerance of 0.01.
    EXPECT_LE(Vec3::Distance(s.vacuum->hosePointsWorld[39], s.unit->transform().position()), 0.01f);
    const std::vector<float> solved = s.SegmentLengths();
    for (std::size_t i = 0; i < solved.size(); ++i) ASSERT_NEAR(solved[i], rest[i], 1e-4f) << "segment " << i;
    for (int i = 0; i < Vacuum::numHosePoints; ++i) {
      ASSERT_THAT(s.nozzle->transform().TransformPoint(s.vacuum->hosePointsLocal[i]),
                  Vec3Near(s.vacuum->hosePointsWorld[i], 1e-4f))
          << "the solved shape is kept in the nozzle's space, point " << i;
    }
    for (int i = 0; i < Vacuum::numHoseCapeColliders; ++i) {
      // Sphere i rides on point 4 * i, so the ten spheres sit on points 0, 4, 8 and so on up to
      // 36, three points short of the unit's end.
      ASSERT_THAT(s.vacuum->hoseCapeColliders[i]->transform().position(),
                  Vec3Near(s.vacuum->hosePointsWorld[4 * i], 1e-5f))
          << "collider " << i;
    }
  }
}

TEST(VacuumHoseTest, RebuildsTheTubeIntoOneMeshHeldAtTheOrigin) {
  HoseScene s;
  s.Frames(1);
  ASSERT_NE(s.vacuum->hoseMesh, nullptr);
  // The address and the id must stay the same while the version grows, which tells a mesh refilled
  // in place from a new one made each frame.
  const Mesh* mesh = s.vacuum->hoseMesh.get();
  const std::uint64_t id = mesh->id();
  std::uint64_t version = mesh->version();
  for (int frame = 0; frame < 10; ++frame) {
    s.nozzle->transform().Translate({0.0f, 0.01f, 0.01f});
    s.Frames(1);
    ASSERT_EQ(s.vacuum->hoseMesh.get(), mesh);
    EXPECT_GT(mesh->version(), version) << "rebuilt every frame";
    version = mesh->version();
  }
  EXPECT_EQ(mesh->id(), id);
  EXPECT_EQ(s.meshFilter->mesh, mesh);
  // Forty rings of ten vertices make 400. The 39 gaps between rings have ten quads each, two
  // triangles to a quad, which makes 780 and leaves none for end caps.
  EXPECT_EQ(mesh->vertexCount(), 400);
  EXPECT_EQ(mesh->triangleCount(), 780);
  // The vertices are already world coordinates, so any position or rotation left on the holder
  // would be applied on top and shift the tube off the hose.
  EXPECT_EQ(s.meshFilter->transform().position(), Vec3::Zero());
  EXPECT_EQ(s.meshFilter->transform().rotation(), Quat::Identity());
  // World coordinates: each ring of ten lies around its hose point.
  const std::vector<MeshVertex>& vertices = mesh->data().vertices;
  // A stride of 13 picks rings 0, 13, 26 and 39, which includes both ends.
  for (int ring = 0; ring < Vacuum::numHosePoints; ring += 13) {
    for (int k = 0; k < Vacuum::kTubeResolution; ++k) {
      // Vertices are stored ring after ring, so vertex 2 of ring 13 is at index 13 * 10 + 2 = 132.
      const Vec3 v = vertices[static_cast<std::size_t>(ring * Vacuum::kTubeResolution + k)].position;
      EXPECT_NEAR(Vec3::Distance(v, s.vacuum->hosePointsWorld[ring]), 0.05f, 1e-4f) << "ring " << ring;
    }
  }

  // s.vacuum must not be used after this. The mesh filter belongs to another object and lives on,
  // so its pointer to the tube has to be cleared.
  s.scene->Destroy(*s.vacuum);
  s.Frames(1);
  EXPECT_EQ(s.meshFilter->mesh, nullptr) << "the holder lets go of the tube that went with the hose";
}

TEST(VacuumHoseTest, ANozzleBeyondReachStraightensTheHoseWithoutAPass) {
  HoseScene s;
  s.Frames(1);
  const float reach = s.vacuum->ikSolver.totalLength;
  // Detached from the character so that it can be placed freely. The unit stays where it is, which
  // leaves more than the chain's whole length between the two ends.
  s.nozzle->transform().SetParent(nullptr);
  s.nozzle->transform().setPosition(s.unit->transform().position() + Vec3{reach + 1.0f, 0.5f, 0.0f});
  s.Frames(1);
  EXPECT_EQ(s.vacuum->lastSolvePasses(), 0);
  const Vec3 root = s.vacuum->hosePointsWorld[0];
  const Vec3 dir = (s.unit->transform().position() - root).Normalized();
  for (int i = 1; i < Vacuum::numHosePoints; ++i) {
    const Vec3 along = s.vacuum->hosePointsWorld[i] - root;
    // As dir has unit length, the length of the cross product is the point's distance from the
    // line between the nozzle and the unit.
    EXPECT_NEAR(Vec3::Cross(along, dir).Length(), 0.0f, 1e-3f) << "point " << i << " on the straight line";
  }
  // The nozzle is a little over reach + 1 from the unit, so a chain stretched out to its full
  // length ends about 1 short.
  EXPECT_GT(Vec3::Distance(s.vacuum->hosePointsWorld[39], s.unit->transform().position()), 0.9f) << "short of it";

  // About 0.71 from the unit. The chain starts this frame fully straight from the last one, and
  // must still go back to solving by passes.
  s.nozzle->transform().setPosition(s.unit->transform().position() + Vec3{0.5f, 0.0f, 0.5f});
  s.Frames(1);
  EXPECT_GT(s.vacuum->lastSolvePasses(), 0) << "back within reach";
}

struct MissingCase {
  const char* name;
  bool withPath;
  bool withNozzle;
  // Part of the message expected in the log. With both references missing it is the path's message
  // that is looked for.
  const char* logged;
};

TEST(VacuumHoseTest, AMissingPathOrNozzleIsLoggedAndTheHoseIsLeftOut) {
  const MissingCase cases[] = {
      {"no path", false, true, "no hose path"},
      {"no connection point", true, false, "no hose connection point"},
      {"neither", false, false, "no hose path"},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Made before the scene so that it is already listening when the vacuum starts and logs.
    LogCapture log;
    HoseScene s(c.withPath, c.withNozzle);
    s.Frames(3);
    // Three frames have run, so a count of one also means the message is not repeated each frame.
    EXPECT_EQ(log.Count(c.logged), 1u);
    EXPECT_EQ(s.colliderHolder->transform().childCount(), 0u);
    EXPECT_EQ(s.vacuum->hoseMesh, nullptr);
    EXPECT_EQ(s.meshFilter->mesh, nullptr);
    EXPECT_EQ(s.vacuum->lastSolvePasses(), 0);
  }
}

TEST(VacuumHoseTest, WithoutAMeshHolderOrColliderHolderTheHoseIsStillSolved) {
  LogCapture log;
  HoseScene s;
  // Cleared before the first frame. Unlike the path and the nozzle, these two are optional: each
  // costs only what it would have held, and the points are solved regardless.
  s.vacuum->hoseMeshFilter = nullptr;
  s.vacuum->hoseCapeColliderHolder = nullptr;
  s.Frames(3);
  EXPECT_TRUE(log.Contains("no mesh holder"));
  EXPECT_TRUE(log.Contains("no collider holder"));
  EXPECT_GT(s.vacuum->lastSolvePasses(), 0);
  EXPECT_EQ(s.vacuum->hoseMesh, nullptr);
  EXPECT_EQ(s.colliderHolder->transform().childCount(), 0u);
}

}  // namespace
}  // namespace fc
