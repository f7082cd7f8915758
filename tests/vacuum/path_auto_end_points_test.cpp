// Pinning a path's ends to two objects: only with runInPlayMode, the first
// anchor at origin and the last at target in the path object's space, and
// with a part missing only the rest moves.

#include "vacuum/path_auto_end_points.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/misc/bezier_path.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using testing::Vec3Near;

// Three anchors make index 0 the start, 2 the end and 1 the inner anchor that must stay put; the
// tests use these indices as literals, so a change in the count means changing them too.
const std::vector<Vec3> kAnchors{{0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 0.0f}, {3.0f, 0.0f, 1.0f}};

// A path on a moved, turned object, and the two objects its ends may follow.
struct PinnedPathScene {
  // The path object is both moved and turned, so local and world coordinates differ and an anchor
  // set to a raw world position would fail the checks. For example, an origin at (4, 0, 4) lies
  // (2, -1, 5) from the path before the turn is undone.
  PinnedPathScene() : scene(std::make_unique<Scene>(1)) {
    GameObject& pathObject = scene->CreateObject("Path");
    pathObject.transform().setPosition({2.0f, 1.0f, -1.0f});
    pathObject.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    path = &pathObject.AddComponent<BezierPath>(kAnchors);
    origin = &scene->CreateObject("Origin");
    target = &scene->CreateObject("Target");
    // The pinning component sits elsewhere: the anchors are in the path's space.
    GameObject& pinner = scene->CreateObject("Pinner");
    pinner.transform().setPosition({-5.0f, 0.0f, 3.0f});
    ends = &pinner.AddComponent<PathAutoEndPoints>();
    ends->pathCreator = path;
    ends->origin = origin;
    ends->target = target;
  }
  // Gives the expected anchor from the object's position at the time of the call, so call it after
  // the objects have been placed for the frame.
  Vec3 Local(const GameObject& object) const {
    return path->transform().InverseTransformPoint(object.transform().position());
  }

  // The scene owns the objects and components; the plain pointers below only refer into it and are
  // valid while it lives.
  std::unique_ptr<Scene> scene;
  BezierPath* path = nullptr;
  GameObject* origin = nullptr;
  GameObject* target = nullptr;
  PathAutoEndPoints* ends = nullptr;
};

// The fixture leaves runInPlayMode untouched, so this also checks that it is off by default.
TEST(PathAutoEndPointsTest, DoesNothingWhileRunInPlayModeIsOff) {
  PinnedPathScene s;
  s.origin->transform().setPosition({4.0f, 0.0f, 4.0f});
  s.target->transform().setPosition({-4.0f, 2.0f, 0.0f});
  for (int i = 0; i < 5; ++i) s.scene->Step(0.02f);
  // Compared exactly, since an anchor nobody writes to has no rounding to allow for.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.path->GetPoint(i), kAnchors[static_cast<std::size_t>(i)]) << "anchor " << i;
}

TEST(PathAutoEndPointsTest, TheEndsFollowMovingObjectsInThePathsSpace) {
  PinnedPathScene s;
  s.ends->runInPlayMode = true;
  // Both objects move before each step and are checked right after it, so ends that lag a frame
  // behind would fail. The origin goes from (1, 0.5, 2) to (3.7, 0.5, -7).
  for (int frame = 0; frame < 10; ++frame) {
    const float f = static_cast<float>(frame);
    s.origin->transform().setPosition({1.0f + 0.3f * f, 0.5f, 2.0f - f});
    s.target->transform().setPosition({-2.0f, 0.2f * f, 0.5f * f});
    s.scene->Step(0.02f);
    EXPECT_THAT(s.path->GetPoint(0), Vec3Near(s.Local(*s.origin))) << "frame " << frame;
    EXPECT_THAT(s.path->GetPoint(2), Vec3Near(s.Local(*s.target))) << "frame " << frame;
    EXPECT_EQ(s.path->GetPoint(1), kAnchors[1]) << "the inner anchor stays";
    // GetPointAtTime answers in world space, so the curve's ends are compared with the objects
    // directly, without Local.
    EXPECT_THAT(s.path->GetPointAtTime(0.0f), Vec3Near(s.origin->transform().position()));
    EXPECT_THAT(s.path->GetPointAtTime(1.0f), Vec3Near(s.target->transform().position()));
  }
}

struct MissingCase {
  const char* name;
  bool withOrigin;
  bool withTarget;
  bool withPath;
};

TEST(PathAutoEndPointsTest, MovesOnlyTheEndsItHasAnObjectFor) {
  const MissingCase cases[] = {
      {"no origin", false, true, true},
      {"no target", true, false, true},
      {"neither", false, false, true},
      {"no path", true, true, false},
  };
  for (const MissingCase& c : cases) {
    SCOPED_TRACE(c.name);
    PinnedPathScene s;
    s.ends->runInPlayMode = true;
    s.origin->transform().setPosition({4.0f, 0.0f, 4.0f});
    s.target->transform().setPosition({-4.0f, 2.0f, 0.0f});
    // Only the component's references are cleared; the objects stay in the scene, so Local can
    // still use them.
    if (!c.withOrigin) s.ends->origin = nullptr;
    if (!c.withTarget) s.ends->target = nullptr;
    if (!c.withPath) s.ends->pathCreator = nullptr;
    s.scene->Step(0.02f);
    // An end needs both its object and the path. In the "no path" case both flags are false, and
    // s.path, the fixture's own pointer, still reads the unchanged anchors.
    const bool originMoves = c.withOrigin && c.withPath;
    const bool targetMoves = c.withTarget && c.withPath;
    EXPECT_THAT(s.path->GetPoint(0), Vec3Near(originMoves ? s.Local(*s.origin) : kAnchors[0]));
    EXPECT_THAT(s.path->GetPoint(2), Vec3Near(targetMoves ? s.Local(*s.target) : kAnchors[2]));
  }
}

}  // namespace
}  // namespace fc
