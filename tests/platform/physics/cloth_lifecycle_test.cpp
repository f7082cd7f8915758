// A cloth's settings and its life in the world: values out of range are
// reported once and replaced by usable ones, pinning choices, rebuilding on
// re-enable, and scenes with cloths built and torn down again.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/near.h"
#include "platform/physics/cloth_fixture.h"

namespace fc {
namespace {

using fc::testing::ClothTest;
using fc::testing::kStep;
using fc::testing::Near;
using fc::testing::SmallCloth;

// Puts cloths through bad settings, pin choices, disabling and teardown, and checks nodes and log
// afterwards. A BadSetting row spoils one field of a SmallCloth, and its test follows that value
// from Problems() and Usable() into a built cloth and the log. A PinningCase row chooses pins on a
// small grid, and its test compares node positions before and after stepping. The remaining tests
// change a live cloth or its scene between steps, where the order of building, stepping and
// disabling is what is tested.
struct BadSetting {
  const char* name;
  void (*spoil)(ClothSettings&);
  const char* problem;
  bool (*repaired)(const ClothSettings&);
};

// Out-of-range numbers land on the nearer bound, as 1000 rows become 64. NaN has no nearer bound
// and compares false with everything, so a check that only asks whether the value is too low or
// too high would let it pass; it is expected to become the minimum.
const BadSetting kBadSettings[] = {
    {"TooFewColumns", [](ClothSettings& s) { s.columns = 1; }, "columns must be 2..64, got 1",
     [](const ClothSettings& s) { return s.columns == 2; }},
    {"TooManyRows", [](ClothSettings& s) { s.rows = 1000; }, "rows must be 2..64, got 1000",
     [](const ClothSettings& s) { return s.rows == 64; }},
    {"NoIterations", [](ClothSettings& s) { s.iterations = 0; }, "iterations must be 1..100, got 0",
     [](const ClothSettings& s) { return s.iterations == 1; }},
    {"NegativeMass", [](ClothSettings& s) { s.mass = -1.0f; }, "mass must be 0.001..1000, got -1",
     [](const ClothSettings& s) { return s.mass == 0.001f; }},
    {"MassNotANumber", [](ClothSettings& s) { s.mass = std::numeric_limits<float>::quiet_NaN(); },
     "mass must be 0.001..1000, got nan", [](const ClothSettings& s) { return s.mass == 0.001f; }},
    {"StiffnessAboveOne", [](ClothSettings& s) { s.stiffness = 2.0f; }, "stiffness must be 0.01..1, got 2",
     [](const ClothSettings& s) { return s.stiffness == 1.0f; }},
    {"DampingBelowZero", [](ClothSettings& s) { s.damping = -0.5f; }, "damping must be 0..1, got -0.5",
     [](const ClothSettings& s) { return s.damping == 0.0f; }},
    {"InfiniteSize",
     [](ClothSettings& s) {
       // Only x is infinite, so the repaired size of 100 x 1 shows that each axis is limited by
       // itself.
       s.size = {std::numeric_limits<float>::infinity(), 1.0f};
     },
     "size must be 0.01..100 each way, got inf x 1",
     [](const ClothSettings& s) { return s.size.x == 100.0f && s.size.y == 1.0f; }},
    {"PinOutsideTheGrid",
     [](ClothSettings& s) {
       s.pinning = ClothPinning::Listed;
       // SmallCloth has 6 x 6 nodes, numbered 0 to 35, so 36 is the first index past the end. Both
       // 36 and -1 are dropped, and the repeated 3 is kept once.
       s.pinnedNodes = {3, 36, -1, 3};
     },
     "pinned node 36 is outside the grid of 36 nodes",
     [](const ClothSettings& s) { return s.pinnedNodes == std::vector<int>{3}; }},
};

class ClothSettingsTest : public ClothTest, public ::testing::WithParamInterface<BadSetting> {};

TEST_P(ClothSettingsTest, ABadValueIsReportedOnceAndTheNearestUsableOneIsBuilt) {
  ClothSettings s = SmallCloth();
  GetParam().spoil(s);
  EXPECT_NE(s.Problems().find(GetParam().problem), std::string::npos) << s.Problems();
  EXPECT_TRUE(GetParam().repaired(s.Usable()));
  // The repaired settings go through the check again, so a repair that leaves or causes another
  // problem shows here.
  EXPECT_EQ(s.Usable().Problems(), "");

  // The capture starts before the cloth is built, so a report made while building is counted as
  // well as one made while stepping. The 20 steps give a repeated report time to show up.
  LogCapture log;
  Cloth& cloth = MakeCloth(s, {0, 5, 0});
  Steps(20);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("physics: cloth on \"Cloth\": "));
  EXPECT_TRUE(log.Contains(GetParam().problem));
  ASSERT_TRUE(cloth.simulated());
  for (int i = 0; i < cloth.nodeCount(); ++i) {
    const Vec3 p = cloth.NodePosition(i);
    ASSERT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << "node " << i;
  }
}

// The row's name becomes part of the test's name, so it must be unique and made of letters and
// digits.
INSTANTIATE_TEST_SUITE_P(Values, ClothSettingsTest, ::testing::ValuesIn(kBadSettings),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(ClothSettingsRulesTest, TheDefaultsAreUsableAndSeveralProblemsMakeOneLine) {
  EXPECT_EQ(ClothSettings{}.Problems(), "");
  ClothSettings s;
  s.columns = 0;
  s.bending = 3.0f;
  const std::string problems = s.Problems();
  EXPECT_EQ(problems, "columns must be 2..64, got 0; bending must be 0..1, got 3");
  // Several problems share one line so that they fit in a single log entry.
  EXPECT_EQ(problems.find('\n'), std::string::npos);
}

struct PinningCase {
  const char* name;
  ClothPinning pinning;
  std::vector<int> listed;
  // Nodes are numbered row by row from the top edge, so 0 to 2 are the top row and 4 is the middle
  // node.
  std::vector<int> pinned;  // of a 3 x 3 grid
};

class ClothPinningTest : public ClothTest, public ::testing::WithParamInterface<PinningCase> {};

TEST_P(ClothPinningTest, OnlyThePinnedNodesStayWhereTheyWereBuilt) {
  ClothSettings s = SmallCloth();
  s.columns = 3;
  s.rows = 3;
  s.pinning = GetParam().pinning;
  s.pinnedNodes = GetParam().listed;
  // Level, so that every free node falls.
  GameObject& holder = Object("Holder", {0, 5, 0});
  // Turning by -90 degrees about x swings the cloth's downward direction to +z. Hanging straight
  // down, the free nodes would be held up by their links and hardly drop.
  holder.transform().setRotation(Quat::Euler(-90, 0, 0));
  Cloth& cloth = MakeCloth(s, {0, 5, 0}, &holder.transform());
  const std::vector<Vec3> before = Nodes(cloth);
  Steps(10);
  for (int i = 0; i < 9; ++i) {
    const bool pinned = std::find(GetParam().pinned.begin(), GetParam().pinned.end(), i) != GetParam().pinned.end();
    EXPECT_EQ(cloth.IsPinned(i), pinned) << i;
    if (pinned) {
      EXPECT_TRUE(Near(cloth.NodePosition(i), before[static_cast<size_t>(i)])) << i;
    } else {
      // The margin is above rounding noise yet small, because a node between two pins, such as
      // node 1 with TopCorners, can only sag.
      EXPECT_LT(cloth.NodePosition(i).y, before[static_cast<size_t>(i)].y - 1e-3f) << i;
    }
  }
}

// The Listed row gives its nodes out of order, 4 before 1, to show that only membership counts.
INSTANTIATE_TEST_SUITE_P(Kinds, ClothPinningTest,
                         ::testing::Values(PinningCase{"TopEdge", ClothPinning::TopEdge, {}, {0, 1, 2}},
                                           PinningCase{"TopCorners", ClothPinning::TopCorners, {}, {0, 2}},
                                           PinningCase{"Listed", ClothPinning::Listed, {4, 1}, {1, 4}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ClothTest, AClothWithEveryNodePinnedHoldsItsShape) {
  ClothSettings s = SmallCloth();
  s.pinning = ClothPinning::Listed;
  // All 6 x 6 nodes are listed, so neither gravity nor the push below has a free node to move.
  for (int i = 0; i < 36; ++i) s.pinnedNodes.push_back(i);
  Cloth& cloth = MakeCloth(s, {0, 5, 0});
  const std::vector<Vec3> before = Nodes(cloth);
  cloth.externalAcceleration = {0, 0, 5};
  Steps(20);
  const std::vector<Vec3> after = Nodes(cloth);
  for (size_t i = 0; i < after.size(); ++i) EXPECT_TRUE(Near(after[i], before[i])) << i;
}

TEST_F(ClothTest, ADisabledClothLeavesTheWorldAndIsRebuiltAtRestFromItsNewSettings) {
  Cloth& cloth = MakeCloth(SmallCloth(), {0, 5, 0});
  cloth.externalAcceleration = {0, 0, 8};
  Steps(30);
  // Node 35 is the last node, the bottom corner, and starts at z = 0. Unless it has swung out
  // first, the checks for the rest place below would prove nothing.
  ASSERT_GT(cloth.NodePosition(35).z, 0.2f);

  cloth.setEnabled(false);
  EXPECT_FALSE(cloth.simulated());
  // The top edge is centred on (0, 5, 0) and the cloth is 1 x 1, so this corner rests half a width
  // to the side and one height down.
  EXPECT_TRUE(Near(cloth.NodePosition(35), {0.5f, 4, 0})) << "its rest place while out of the world";
  Steps(5);

  cloth.settings.columns = 4;
  cloth.setEnabled(true);
  ASSERT_TRUE(cloth.simulated());
  EXPECT_EQ(cloth.nodeCount(), 24);
  // With 4 columns and 6 rows the last node is 23. The size is unchanged, so it rests at the same
  // corner, and no step has run since enabling, so any leftover swing would show.
  EXPECT_TRUE(Near(cloth.NodePosition(23), {0.5f, 4, 0}));
}

TEST_F(ClothTest, AClothBuiltBeforeTheSceneHasAPhysicsWorldJoinsAtTheFirstStep) {
  Scene bare;
  Cloth* cloth = nullptr;
  {
    Scene::BuildScope build(bare);
    GameObject& object = bare.CreateObject("Cloth");
    cloth = &object.AddComponent<Cloth>();
    cloth->settings = SmallCloth();
  }
  EXPECT_FALSE(cloth->simulated());
  bare.AddSystem<PhysicsWorld>();
  bare.Step(kStep);
  EXPECT_TRUE(cloth->simulated());
  // The object is at the origin and the bottom row rests at y = -1. Being lower than that means
  // the cloth not only joined in this step but was also moved by it.
  EXPECT_LT(cloth->NodePosition(35).y, -1.0f);
}

// An empty list of nodes counts as finite too, so callers check simulated() beside this.
bool AllFinite(const Cloth& cloth) {
  std::vector<Vec3> nodes;
  cloth.NodePositions(nodes);
  return std::all_of(nodes.begin(), nodes.end(),
                     [](Vec3 p) { return std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z); });
}

// Builds a scene with two cloths hanging from bodies, with colliders in
// their pairs, runs it, and tears parts of it down while it runs when asked.
// The scene itself goes at the end, with whatever is left in it.
void RunAndTearDown(bool destroyWhileRunning) {
  // The fixed seed makes the random acceleration the same on each run.
  Scene scene(5);
  scene.AddSystem<PhysicsWorld>();
  std::vector<GameObject*> characters;
  std::vector<Cloth*> capes;
  std::vector<SphereCollider*> spheres;
  {
    Scene::BuildScope build(scene);
    for (int k = 0; k < 2; ++k) {
      GameObject& character = scene.CreateObject("Character");
      character.transform().setPosition({static_cast<float>(k) * 4.0f, 2, 0});
      character.AddComponent<SphereCollider>().radius = 0.4f;
      character.AddComponent<Rigidbody>().useGravity = false;
      GameObject& colliders = scene.CreateObject("Colliders", &character.transform());
      auto& sphere = colliders.AddComponent<SphereCollider>();
      sphere.radius = 0.3f;
      sphere.center = {0, -0.5f, -0.3f};
      GameObject& capeObject = scene.CreateObject("Cape", &character.transform());
      Cloth& cape = capeObject.AddComponent<Cloth>();
      cape.settings = SmallCloth();
      cape.randomAcceleration = {1, 1, 1};
      cape.externalAcceleration = {0, 0, 4};
      // The cape refers to the same sphere three times, once beside a null and as both members of
      // a pair, so destroying the sphere later affects every one of these entries.
      cape.SetSphereColliders({{&sphere, nullptr}, {&sphere, &sphere}});
      characters.push_back(&character);
      capes.push_back(&cape);
      spheres.push_back(&sphere);
    }
  }
  for (int i = 0; i < 30; ++i) scene.Step(kStep);
  // A failed ASSERT returns from this function only, which is why it returns void.
  ASSERT_TRUE(capes[0]->simulated() && capes[1]->simulated());
  if (!destroyWhileRunning) return;

  scene.Destroy(*spheres[0]);
  for (int i = 0; i < 5; ++i) scene.Step(kStep);
  EXPECT_TRUE(capes[0]->simulated());
  EXPECT_TRUE(AllFinite(*capes[0])) << "a cloth whose collider went runs on";

  // The cape and the colliders object are children of the character and go with it. The pointers
  // in capes[0] and spheres[0] must not be used from here on.
  scene.Destroy(*characters[0]);
  for (int i = 0; i < 5; ++i) scene.Step(kStep);
  EXPECT_EQ(scene.FindAll<Cloth>().size(), 1u);
  EXPECT_TRUE(capes[1]->simulated());
  EXPECT_TRUE(AllFinite(*capes[1]));
}

TEST(ClothSceneTest, ScenesWithClothsAreBuiltRunAndDestroyedTwiceOver) {
  // Under the sanitizers a leak or a use of a freed soft body or collider
  // fails here.
  for (int round = 0; round < 2; ++round) {
    RunAndTearDown(false);
    RunAndTearDown(true);
  }
}

}  // namespace
}  // namespace fc
