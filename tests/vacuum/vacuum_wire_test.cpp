// The hanging wire: laid along its path at Start with the rest spacing taken
// over the points; Verlet steps with damping and gravity; sweeps of floor
// test then length pass with the pin rules; the last point kept where the
// path ended; drawn as a tube in world coordinates into one mesh; and
// settings it cannot run with refused without a crash.

#include "vacuum/vacuum_wire.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/misc/bezier_path.h"
#include "platform/render/mesh_filter.h"
#include "support/vec_matchers.h"
#include "vacuum/path_auto_end_points.h"

namespace fc {
namespace {

using testing::Vec3Near;

constexpr float kStep = 0.02f;  // one physics step per frame

// A wire along a straight path from the vacuum at start to the socket at
// end (both world points; the path object sits at start), one physics step
// per frame.
struct WireScene {
  WireScene(Vec3 start, Vec3 end, const VacuumWireSettings& settings = {}) : scene(std::make_unique<Scene>(1)) {
    vacuum = &scene->CreateObject("Vacuum");
    vacuum->transform().setPosition(start);
    socket = &scene->CreateObject("Socket");
    socket->transform().setPosition(end);
    GameObject& pathObject = scene->CreateObject("WirePath");
    pathObject.transform().setPosition(start);
    // Path points are local to the path object. That object sits at start without rotation, so the
    // far end is simply end - start.
    path = &pathObject.AddComponent<BezierPath>(std::vector<Vec3>{Vec3::Zero(), end - start});
    ends = &pathObject.AddComponent<PathAutoEndPoints>();
    ends->origin = vacuum;
    ends->target = socket;
    ends->pathCreator = path;
    // The path has to keep following its two objects while frames run; one test checks that its
    // end tracks the socket.
    ends->runInPlayMode = true;
    GameObject& holder = scene->CreateObject("WireMesh");
    // Moved and turned on purpose for the drawing test, which expects the wire to put the holder
    // back to the origin without rotation.
    holder.transform().setPosition({3.0f, 2.0f, 1.0f});
    holder.transform().setEulerAngles({0.0f, 40.0f, 10.0f});
    meshFilter = &holder.AddComponent<MeshFilter>();
    wire = &scene->CreateObject("Wire").AddComponent<VacuumWire>(settings);
    wire->pathInfo = ends;
    wire->meshFilter = meshFilter;
    scene->Step(0.0f);  // starts everything, runs no physics step
  }

  void Steps(int count) {
    for (int i = 0; i < count; ++i) scene->Step(kStep);
  }
  std::vector<float> SegmentLengths() const {
    std::vector<float> lengths;
    // Written as j + 1 < size() so that an empty wire gives no segments; size() - 1 would wrap
    // around to a huge unsigned number.
    for (std::size_t j = 0; j + 1 < wire->points.size(); ++j) {
      lengths.push_back(Vec3::Distance(wire->points[j], wire->points[j + 1]));
    }
    return lengths;
  }
  // Over the inner points: a pinned point keeps its old position.
  float LargestStepMotion() const {
    // pointsOld holds where a point was when the step began, so its distance to points is the
    // motion of the last step alone.
    float largest = 0.0f;
    for (std::size_t i = 1; i + 1 < wire->points.size(); ++i) {
      largest = std::max(largest, Vec3::Distance(wire->points[i], wire->pointsOld[i]));
    }
    return largest;
  }

  std::unique_ptr<Scene> scene;
  GameObject* vacuum = nullptr;
  GameObject* socket = nullptr;
  BezierPath* path = nullptr;
  PathAutoEndPoints* ends = nullptr;
  MeshFilter* meshFilter = nullptr;
  VacuumWire* wire = nullptr;
};

// Sets the two values the tests vary and leaves the rest at their defaults, among them the 20
// points and the 0.7 share of speed kept per step that other tests calculate with.
VacuumWireSettings Settings(float gravity, float meshThickness = 0.2f) {
  VacuumWireSettings settings;
  settings.gravity = gravity;
  settings.meshThickness = meshThickness;
  return settings;
}

TEST(VacuumWireTest, LaysItsPointsAlongThePathWithTheSpacingTakenOverThePoints) {
  VacuumWireSettings settings;
  settings.numPoints = 11;
  WireScene s({1.0f, 2.0f, 3.0f}, {11.0f, 2.0f, 3.0f}, settings);
  ASSERT_EQ(s.wire->points.size(), 11u);
  ASSERT_EQ(s.wire->pointsOld.size(), 11u);
  for (std::size_t j = 0; j < 11; ++j) {
    EXPECT_THAT(s.wire->points[j], Vec3Near({1.0f + static_cast<float>(j), 2.0f, 3.0f}, 1e-3f)) << "point " << j;
    // Equal old and new positions mean the wire starts without any speed.
    EXPECT_EQ(s.wire->pointsOld[j], s.wire->points[j]);
  }
  EXPECT_NEAR(s.wire->pathLength, 10.0f, 1e-3f);
  // The length is divided by the eleven points, not by the ten segments. The rest length is then
  // 10 * 10/11 = 9.09 against a laid length of 10, which gives the stretch of 1.1 below.
  EXPECT_NEAR(s.wire->pointSpacing, 10.0f / 11.0f, 1e-4f);
  EXPECT_NEAR(s.wire->stretch(), 11.0f / 10.0f, 1e-3f) << "laid along the path, it is longer than its rest length";
}

struct StretchCase {
  const char* name;
  float gravity;
};

TEST(VacuumWireTest, EndsFurtherApartThanItsRestLengthKeepItStretched) {
  // 20 points: the rest length is 19/20 = 0.95 of the path's.
  const StretchCase cases[] = {{"no gravity", 0.0f}, {"gravity", 10.0f}};
  for (const StretchCase& c : cases) {
    SCOPED_TRACE(c.name);
    WireScene s({0.0f, 3.0f, 0.0f}, {19.0f, 3.0f, 0.0f}, Settings(c.gravity));
    s.Steps(200);
    // The points are laid 1 apart with a spacing of 0.95. As both ends are pinned 19 apart and the
    // rest length is 18.05, no segment can settle at its rest length without others stretching
    // more.
    for (float length : s.SegmentLengths()) EXPECT_GT(length, s.wire->pointSpacing);
    EXPECT_GT(s.wire->stretch(), 1.0f);
    EXPECT_EQ(s.wire->points.front(), s.vacuum->transform().position());
    EXPECT_THAT(s.wire->points.back(), Vec3Near({19.0f, 3.0f, 0.0f}, 1e-3f));
  }
}

TEST(VacuumWireTest, ASlackWireSettlesNearItsRestLengthAndItsMotionDiesDown) {
  // Hanging clear of the floor.
  WireScene s({0.0f, 12.0f, 0.0f}, {19.0f, 12.0f, 0.0f}, Settings(10.0f));
  // Brings the ends to 13 apart while the rest length stays at 19 * 0.95 = 18.05, so about 5 units
  // of wire are left to sag.
  s.vacuum->transform().setPosition({6.0f, 12.0f, 0.0f});
  s.Steps(10);
  const float early = s.LargestStepMotion();
  EXPECT_GT(early, 1e-3f) << "it falls at first";
  // Thirty seconds of simulated time, for the damping to take the swinging out.
  s.Steps(1500);
  EXPECT_LT(s.LargestStepMotion(), 1e-4f);
  EXPECT_NEAR(s.wire->stretch(), 1.0f, 0.02f);
  // Needed on its own: std::max(largest, NaN) returns largest, so LargestStepMotion would hide a
  // point that had become NaN.
  for (const Vec3& p : s.wire->points) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
}

TEST(VacuumWireTest, InnerPointsComeToRestAtTheClearanceOnTheFloor) {
  // Ends on the floor, the wire slack: everything in between lies on it.
  const float thickness = 0.4f;
  // Both ends sit at 0.2, which is exactly the clearance of half the 0.4 thickness. The rest
  // length is 9.5, and moving the vacuum to x = 4 leaves only 6 between the ends.
  WireScene s({0.0f, 0.2f, 0.0f}, {10.0f, 0.2f, 0.0f}, Settings(10.0f, thickness));
  s.vacuum->transform().setPosition({4.0f, 0.2f, 0.0f});
  s.Steps(500);
  for (std::size_t i = 1; i + 1 < s.wire->points.size(); ++i) {
    EXPECT_NEAR(s.wire->points[i].y, thickness * 0.5f, 1e-3f) << "point " << i;
  }
}

TEST(VacuumWireTest, EachSweepTestsTheFloorBeforeTheLengthPass) {
  // The socket sits on the floor, below the clearance, and the wire is
  // stretched: the last length correction pulls its neighbour down after
  // the floor test lifted it, so the step ends with it below the clearance.
  VacuumWireSettings settings = Settings(0.0f, 1.0f);
  // With a single sweep no later floor test can lift the point again, so the order within the
  // sweep stays visible in the result.
  settings.iterations = 1;
  WireScene s({0.0f, 0.5f, 0.0f}, {19.0f, 0.0f, 0.0f}, settings);
  s.Steps(1);
  // The point next to the socket is laid at a height of about 0.026 and lifted to the clearance of
  // 0.5. The length pass then pulls it slightly back down towards the pinned end at 0.
  const float neighbour = s.wire->points[s.wire->points.size() - 2].y;
  EXPECT_LT(neighbour, 0.5f);
  EXPECT_GT(neighbour, 0.4f) << "only slightly";
}

struct PinStartCase {
  const char* name;
  bool pinStart;
};

TEST(VacuumWireTest, TheFirstPointStartsEveryStepAtTheOriginAndMovesOnOnlyWhenNotPinned) {
  // No sweeps: the step is the placement at the origin and the Verlet
  // integration alone.
  const PinStartCase cases[] = {{"pinned", true}, {"not pinned", false}};
  for (const PinStartCase& c : cases) {
    SCOPED_TRACE(c.name);
    VacuumWireSettings settings = Settings(10.0f);
    // Zero sweeps is a valid setting, as only negative counts are refused. It leaves out both the
    // floor test and the length pass.
    settings.iterations = 0;
    settings.pinStart = c.pinStart;
    WireScene s({0.0f, 3.0f, 0.0f}, {19.0f, 3.0f, 0.0f}, settings);
    const Vec3 restStart = s.wire->points[0];
    const Vec3 origin{0.0f, 3.0f, 1.0f};
    s.vacuum->transform().setPosition(origin);
    s.Steps(1);
    // One step's fall from rest is gravity times the step squared: 10 * 0.02 * 0.02 = 0.004.
    const Vec3 fall{0.0f, -10.0f * kStep * kStep, 0.0f};
    if (c.pinStart) {
      EXPECT_EQ(s.wire->points[0], origin);
      // A pinned point is placed but not integrated, so its old position stays where the wire was
      // first laid.
      EXPECT_EQ(s.wire->pointsOld[0], restStart);
    } else {
      // The jump to the new origin counts as speed, and 0.7 of it is kept. From z = 0 to 1 the
      // point moves on to z = 1.7, and y drops from 3 to 2.996.
      EXPECT_THAT(s.wire->points[0], Vec3Near(origin + (origin - restStart) * 0.7f + fall, 1e-5f));
      EXPECT_EQ(s.wire->pointsOld[0], origin);
    }
    EXPECT_THAT(s.wire->points[5], Vec3Near(s.wire->pointsOld[5] + fall, 1e-5f)) << "an inner point falls";
  }
}

TEST(VacuumWireTest, WithoutPinStartTheFirstPointIsRelaxedLikeTheOthers) {
  VacuumWireSettings settings = Settings(0.0f);
  settings.pinStart = false;
  WireScene s({0.0f, 3.0f, 0.0f}, {19.0f, 3.0f, 0.0f}, settings);
  s.Steps(1);
  // Stretched, the length pass pulls the first point towards the second.
  EXPECT_GT(s.wire->points[0].x, 0.0f);
  // The pair was laid exactly 1 apart. With no gravity and no starting speed, the length pass is
  // what brings the two closer.
  EXPECT_LT(Vec3::Distance(s.wire->points[0], s.wire->points[1]), 1.0f);
}

TEST(VacuumWireTest, TheLastPointStaysWhereThePathEndedWhileTheSocketMoves) {
  WireScene s({0.0f, 3.0f, 0.0f}, {8.0f, 3.0f, 0.0f}, Settings(10.0f));
  // Copied from the laid wire and compared exactly in every frame, while the socket goes from x =
  // 8 to 12.95. The wire does not take its end from the path again after Start.
  const Vec3 restEnd = s.wire->points.back();
  for (int frame = 0; frame < 100; ++frame) {
    s.socket->transform().setPosition({8.0f + 0.05f * static_cast<float>(frame), 3.0f, 1.0f});
    s.Steps(1);
    ASSERT_EQ(s.wire->points.back(), restEnd) << "frame " << frame;
  }
  EXPECT_THAT(s.path->GetPointAtTime(1.0f), Vec3Near(s.socket->transform().position(), 1e-3f))
      << "the path itself follows the socket";
}

TEST(VacuumWireTest, WithoutPinEndTheLastPointFallsAndIsPulledAlong) {
  VacuumWireSettings settings = Settings(10.0f);
  settings.pinEnd = false;
  WireScene s({0.0f, 5.0f, 0.0f}, {19.0f, 5.0f, 0.0f}, settings);
  s.Steps(600);
  const Vec3 end = s.wire->points.back();
  EXPECT_LT(end.y, 3.0f) << "it falls";
  EXPECT_LT(end.x, 16.0f) << "and swings in towards the vacuum";
  EXPECT_EQ(s.wire->points.front(), s.vacuum->transform().position());
}

TEST(VacuumWireTest, TwoPointsOnOneSpotDoNotBreakTheWire) {
  WireScene s({0.0f, 3.0f, 0.0f}, {19.0f, 3.0f, 0.0f}, Settings(10.0f));
  // A segment of zero length has no direction to correct along, and dividing by its length would
  // spread NaN through the wire. The old positions are set too, so that neither point carries any
  // speed out of the spot.
  s.wire->points[7] = s.wire->points[8];
  s.wire->pointsOld[7] = s.wire->points[8];
  s.wire->pointsOld[8] = s.wire->points[8];
  s.Steps(20);
  for (const Vec3& p : s.wire->points) {
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  }
  // The segment between points 6 and 7 is now about 2 long, so the length pass pulls point 7 away
  // from point 8.
  EXPECT_GT(Vec3::Distance(s.wire->points[7], s.wire->points[8]), 0.1f) << "they come apart again";
}

TEST(VacuumWireTest, DrawsItselfAsATubeInWorldCoordinatesIntoOneMesh) {
  VacuumWireSettings settings = Settings(10.0f);
  settings.numPoints = 20;
  settings.cylinderResolution = 5;
  WireScene s({0.0f, 3.0f, 0.0f}, {10.0f, 3.0f, 4.0f}, settings);
  // The mesh is there already, after the constructor's step of zero time, so drawing does not wait
  // for a physics step.
  ASSERT_NE(s.wire->mesh, nullptr);
  const Mesh* first = s.wire->mesh.get();
  const std::uint64_t id = first->id();
  for (int frame = 0; frame < 30; ++frame) {
    s.vacuum->transform().setPosition({0.1f * static_cast<float>(frame), 3.0f, 0.0f});
    s.Steps(1);
    ASSERT_EQ(s.wire->mesh.get(), first);
    ASSERT_EQ(s.meshFilter->mesh, first);
  }
  EXPECT_EQ(first->id(), id);
  // Twenty rings of five vertices make 100, and 19 gaps of five quads with two triangles each make
  // 190, without end caps.
  EXPECT_EQ(first->vertexCount(), 100);
  EXPECT_EQ(first->triangleCount(), 190);
  const Transform& holder = s.meshFilter->transform();
  EXPECT_EQ(holder.position(), Vec3::Zero());
  EXPECT_EQ(holder.rotation(), Quat::Identity());
  // The first ring lies around the first point, at the tube's radius.
  const std::vector<MeshVertex>& vertices = first->data().vertices;
  for (std::size_t k = 0; k < 5; ++k) {
    // The radius is the whole meshThickness of 0.2, whereas the floor clearance uses half of it.
    EXPECT_NEAR(Vec3::Distance(vertices[k].position, s.wire->points[0]), 0.2f, 1e-4f) << "vertex " << k;
  }

  // The wire's pointer is stale after this, while the holder's mesh filter is a separate object
  // that stays and must not keep pointing at the tube.
  s.scene->Destroy(*s.wire);
  s.Steps(1);
  EXPECT_EQ(s.meshFilter->mesh, nullptr) << "the holder lets go of the tube that went with the wire";
}

struct RefusedCase {
  const char* name;
  int numPoints;
  int iterations;
  bool withPath;
  const char* logged;
};

TEST(VacuumWireTest, SettingsItCannotRunWithAreLoggedAndTheWireDoesNothing) {
  const RefusedCase cases[] = {
      {"one point", 1, 5, true, "numPoints must be at least 2, got 1"},
      {"no points", 0, 5, true, "numPoints must be at least 2, got 0"},
      {"negative points", -3, 5, true, "numPoints must be at least 2, got -3"},
      {"negative sweeps", 20, -1, true, "iterations must be at least 0, got -1"},
      {"no path", 20, 5, false, "no path to lay the wire along"},
  };
  for (const RefusedCase& c : cases) {
    SCOPED_TRACE(c.name);
    LogCapture log;
    VacuumWireSettings settings;
    settings.numPoints = c.numPoints;
    settings.iterations = c.iterations;
    // Built by hand because WireScene always attaches a path and steps the scene in its
    // constructor. The log capture comes first so that it hears the messages from the start.
    Scene scene;
    GameObject& vacuum = scene.CreateObject("Vacuum");
    GameObject& pathObject = scene.CreateObject("WirePath");
    PathAutoEndPoints& ends = pathObject.AddComponent<PathAutoEndPoints>();
    ends.origin = &vacuum;
    if (c.withPath) ends.pathCreator = &pathObject.AddComponent<BezierPath>(std::vector<Vec3>{{0, 1, 0}, {5, 1, 0}});
    MeshFilter& filter = scene.CreateObject("WireMesh").AddComponent<MeshFilter>();
    VacuumWire& wire = scene.CreateObject("Wire").AddComponent<VacuumWire>(settings);
    wire.pathInfo = &ends;
    wire.meshFilter = &filter;
    for (int i = 0; i < 5; ++i) scene.Step(kStep);
    // Five steps have run, so the refusal is logged once and not again on each step.
    EXPECT_EQ(log.Count(c.logged), 1u);
    EXPECT_TRUE(wire.points.empty());
    EXPECT_EQ(wire.mesh, nullptr);
    EXPECT_EQ(filter.mesh, nullptr);
    // With no points there is no rest length to divide by, so stretch() has to answer 0 rather
    // than NaN.
    EXPECT_EQ(wire.stretch(), 0.0f);
  }
}

TEST(VacuumWireTest, WithoutAnOriginOrAMeshHolderItDoesWhatItCan) {
  LogCapture log;
  Scene scene;
  GameObject& pathObject = scene.CreateObject("WirePath");
  PathAutoEndPoints& ends = pathObject.AddComponent<PathAutoEndPoints>();
  ends.pathCreator = &pathObject.AddComponent<BezierPath>(std::vector<Vec3>{{0, 1, 0}, {5, 1, 0}});
  VacuumWire& wire = scene.CreateObject("Wire").AddComponent<VacuumWire>();
  wire.pathInfo = &ends;
  // A step of zero time lays the wire without moving it, so the start can be noted before gravity
  // acts.
  scene.Step(0.0f);
  const Vec3 start = wire.points.front();
  for (int i = 0; i < 20; ++i) scene.Step(kStep);
  EXPECT_TRUE(log.Contains("no origin object"));
  EXPECT_TRUE(log.Contains("no mesh holder"));
  // Without an origin there is no position to follow, so the pinned point keeps its own.
  EXPECT_EQ(wire.points.front(), start) << "the pinned start stays where it was laid";
  EXPECT_LT(wire.points[2].y, 1.0f) << "the rest still hangs";
  EXPECT_EQ(wire.mesh, nullptr);
}

}  // namespace
}  // namespace fc
