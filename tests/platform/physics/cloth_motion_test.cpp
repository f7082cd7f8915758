// How a cloth moves: pinned nodes ride with their body, free nodes fall and
// trail behind a moving pin, the external acceleration pushes them along it,
// and the random acceleration comes from the scene's seeded Random alone.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/near.h"
#include "platform/core/quat.h"
#include "platform/physics/cloth_fixture.h"

namespace fc {
namespace {

using fc::testing::ClothTest;
using fc::testing::kStep;
using fc::testing::Near;
using fc::testing::SmallCloth;

TEST_F(ClothTest, BeforeItsFirstStepTheClothRestsOnItsTransformWithRowZeroAsTheTopEdge) {
  ClothSettings s = SmallCloth();
  s.columns = 3;
  s.rows = 5;
  s.size = {2.0f, 4.0f};
  Cloth& cloth = MakeCloth(s, {1, 10, 0});
  ASSERT_TRUE(cloth.simulated());
  EXPECT_EQ(cloth.nodeCount(), 15);
  EXPECT_TRUE(Near(cloth.NodePosition(0), {0, 10, 0}));
  EXPECT_TRUE(Near(cloth.NodePosition(2), {2, 10, 0}));
  EXPECT_TRUE(Near(cloth.NodePosition(7), {1, 8, 0})) << "column 1 of row 2";
  EXPECT_TRUE(Near(cloth.NodePosition(14), {2, 6, 0}));
  for (int i = 0; i < 15; ++i) EXPECT_EQ(cloth.IsPinned(i), i < 3) << i;
  EXPECT_EQ(cloth.NodePosition(15), Vec3::Zero()) << "outside the grid";
}

struct CarrierMotion {
  const char* name;
  Vec3 velocity;
  Vec3 spin;  // radians per second
};

class PinnedNodesTest : public ClothTest, public ::testing::WithParamInterface<CarrierMotion> {};

TEST_P(PinnedNodesTest, SitOnTheirPlacesOnTheMovingBodyAfterEveryStep) {
  const CarrierMotion& motion = GetParam();
  ClothSettings s = SmallCloth();
  auto [body, cloth] = CarriedCloth(s, {0, 5, 0});
  body->setVelocity(motion.velocity);
  body->setAngularVelocity(motion.spin);
  body->angularDrag = 0.0f;
  const Transform& carrier = body->transform();
  std::vector<Vec3> rest;
  for (int c = 0; c < cloth->columns(); ++c) rest.push_back(carrier.InverseTransformPoint(cloth->NodePosition(c)));

  for (int step = 0; step < 60; ++step) {
    Steps(1);
    for (int c = 0; c < cloth->columns(); ++c) {
      ASSERT_TRUE(Near(cloth->NodePosition(c), carrier.TransformPoint(rest[static_cast<size_t>(c)]), 1e-4f))
          << "step " << step << " column " << c;
    }
  }
  EXPECT_TRUE(Near(carrier.position(), Vec3{0, 5, 0} + motion.velocity * (60 * kStep), 1e-3f))
      << "the cloth does not hold the body back";
  // While the body moves steadily the pinned nodes carry its velocity.
  const Vec3 place = cloth->NodePosition(0);
  const Vec3 expected = body->velocity() + Vec3::Cross(body->angularVelocity(), place - body->position());
  EXPECT_TRUE(Near(cloth->NodeVelocity(0), expected, 0.05f + expected.Length() * 0.05f));
}

INSTANTIATE_TEST_SUITE_P(Motions, PinnedNodesTest,
                         ::testing::Values(CarrierMotion{"Still", {0, 0, 0}, {0, 0, 0}},
                                           CarrierMotion{"Sliding", {3, 0, -2}, {0, 0, 0}},
                                           CarrierMotion{"Turning", {0, 0, 0}, {0, 2, 0}},
                                           CarrierMotion{"SlidingAndTurning", {2, 1, 0}, {0, -1.5f, 0.5f}}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ClothTest, PinnedNodesFollowAKinematicBodyMovedThroughItsTransform) {
  BoxCollider& box = Box("Mover", {0, 5, 0}, {0.2f, 0.2f, 0.2f}, false);
  Body(box, /*kinematic=*/true);
  Cloth& cloth = MakeCloth(SmallCloth(), {0, 5, 0}, &box.transform());
  for (int step = 1; step <= 30; ++step) {
    box.transform().setPosition({0.1f * static_cast<float>(step), 5, 0});
    box.transform().setRotation(Quat::Euler(0, 3.0f * static_cast<float>(step), 0));
    Steps(1);
    const Vec3 leftEnd = box.transform().TransformPoint({-0.5f, 0, 0});
    ASSERT_TRUE(Near(cloth.NodePosition(0), leftEnd, 1e-4f)) << "step " << step;
  }
}

TEST_F(ClothTest, FreeNodesFallUnderGravityUntilTheClothHangsBelowItsPins) {
  ClothSettings s = SmallCloth();
  s.bending = 0.0f;
  GameObject& holder = Object("Holder", {0, 10, 0});
  // Turned so that the cloth starts level, reaching out along +z.
  holder.transform().setRotation(Quat::Euler(-90, 0, 0));
  Cloth& cloth = MakeCloth(s, {0, 10, 0}, &holder.transform());
  const float startY = Mean(Row(cloth, 5)).y;
  ASSERT_NEAR(startY, 10.0f, 1e-4f);
  ASSERT_NEAR(Mean(Row(cloth, 5)).z, 1.0f, 1e-4f);

  Steps(5);
  // Falling freely at first: the drop after n steps of semi-implicit Euler is
  // g dt^2 n (n + 1) / 2, less what damping takes.
  const float freeDrop = 9.81f * kStep * kStep * 15.0f;
  const float drop = startY - Mean(Row(cloth, 5)).y;
  EXPECT_GT(drop, 0.5f * freeDrop);
  EXPECT_LE(drop, freeDrop * 1.001f);

  Steps(250);
  const Vec3 bottom = Mean(Row(cloth, 5));
  EXPECT_NEAR(bottom.y, 9.0f, 0.12f) << "hanging one length below the pins";
  EXPECT_NEAR(bottom.z, 0.0f, 0.12f);
  EXPECT_LT(cloth.NodeVelocity(35).Length(), 0.1f) << "at rest";
}

TEST_F(ClothTest, TheClothSwingsBackBehindAPinThatSetsOffAndHangsBelowItWhenItStops) {
  auto [body, cloth] = CarriedCloth(SmallCloth(), {0, 5, 0});
  // Off through the cloth's face, the way a cape goes with its wearer.
  body->setVelocity({0, 0, 3});
  Steps(10);
  const Vec3 pins = Mean(Row(*cloth, 0));
  const Vec3 hem = Mean(Row(*cloth, 5));
  EXPECT_LT(hem.z, pins.z - 0.15f) << "the hem lags behind the way the body goes";
  EXPECT_GT(hem.y, pins.y - 1.0f + 0.01f) << "and swings up behind it";
  EXPECT_NEAR(hem.x, 0.0f, 0.01f) << "nothing pushes it sideways";
  // With no air to hold it back, a steady run lets the hem catch up again;
  // what keeps a cape flying behind is its push (see the cape force below).

  body->setVelocity({0, 0, 0});
  Steps(300);
  const Vec3 settledPins = Mean(Row(*cloth, 0));
  const Vec3 settledHem = Mean(Row(*cloth, 5));
  EXPECT_NEAR(settledHem.z, settledPins.z, 0.05f);
  EXPECT_NEAR(settledHem.y, settledPins.y - 1.0f, 0.06f);
}

struct PushCase {
  const char* name;
  Vec3 acceleration;
  // Square to the hanging cloth: nodes go along the push. Pushes within its
  // plane meet the stiff links and move the nodes only a little, not all
  // the same way.
  bool across;
};

class ExternalAccelerationTest : public ClothTest, public ::testing::WithParamInterface<PushCase> {};

TEST_P(ExternalAccelerationTest, PushesTheFreeNodesAlongIt) {
  world.SetGravity(Vec3::Zero());
  Cloth& cloth = MakeCloth(SmallCloth(), {0, 5, 0});
  const Vec3 acceleration = GetParam().acceleration;
  cloth.externalAcceleration = acceleration;
  const std::vector<Vec3> before = Nodes(cloth);
  Steps(3);
  const std::vector<Vec3> after = Nodes(cloth);
  const Vec3 direction = acceleration.Normalized();
  for (size_t i = 0; i < after.size(); ++i) {
    const Vec3 moved = after[i] - before[i];
    if (cloth.IsPinned(static_cast<int>(i))) {
      EXPECT_TRUE(Near(moved, Vec3::Zero())) << "pinned node " << i << " stays";
      continue;
    }
    EXPECT_GT(Vec3::Dot(moved, direction), 0.0f) << "node " << i;
    if (!GetParam().across) continue;
    EXPECT_LT((moved - direction * Vec3::Dot(moved, direction)).Length(), 0.2f * moved.Length() + 1e-5f)
        << "node " << i << " goes mostly along the push";
  }
  // The hem, furthest from the pins, goes furthest.
  EXPECT_GT(
      Vec3::Dot(Mean(Row(cloth, 5)) - Mean(std::vector<Vec3>(before.end() - 6, before.end())), direction),
      Vec3::Dot(Mean(Row(cloth, 1)) - Mean(std::vector<Vec3>(before.begin() + 6, before.begin() + 12)), direction));
}

INSTANTIATE_TEST_SUITE_P(Directions, ExternalAccelerationTest,
                         ::testing::Values(PushCase{"Backwards", {0, 0, -10}, true},
                                           PushCase{"Forwards", {0, 0, 7}, true}, PushCase{"Up", {0, 4, 0}, false},
                                           PushCase{"Sideways", {6, 0, 0}, false},
                                           PushCase{"Slanted", {3, 2, -5}, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ClothTest, ACapeForceHoldsTheHemUpBehind) {
  Cloth& cloth = MakeCloth(SmallCloth(), {0, 5, 0});
  cloth.externalAcceleration = {0, 2, -10};
  Steps(300);
  const Vec3 hem = Mean(Row(cloth, 5));
  // At rest the cloth lies along gravity plus the push: (0, -7.81, -10).
  const Vec3 lean = (hem - Vec3{0, 5, 0}).Normalized();
  EXPECT_TRUE(Near(lean, Vec3{0, -7.81f, -10}.Normalized(), 0.05f));
}

// Runs a cloth for a second in a fresh scene and gives its nodes.
std::vector<Vec3> RunCloth(std::uint32_t seed, Vec3 randomAcceleration, RandomState* stateAfter = nullptr) {
  Scene scene(seed);
  scene.AddSystem<PhysicsWorld>();
  Cloth* cloth = nullptr;
  {
    Scene::BuildScope build(scene);
    GameObject& object = scene.CreateObject("Cloth");
    object.transform().setPosition({0, 3, 0});
    cloth = &object.AddComponent<Cloth>();
    cloth->settings = SmallCloth();
    cloth->externalAcceleration = {0, 0, -4};
    cloth->randomAcceleration = randomAcceleration;
  }
  for (int i = 0; i < 50; ++i) scene.Step(kStep);
  if (stateAfter != nullptr) *stateAfter = scene.random().GetState();
  std::vector<Vec3> nodes;
  cloth->NodePositions(nodes);
  return nodes;
}

TEST(ClothRandomTest, WithoutRandomAccelerationRunsAreIdenticalWhateverTheSeedAndDrawNothing) {
  RandomState after;
  const std::vector<Vec3> first = RunCloth(1, Vec3::Zero(), &after);
  EXPECT_EQ(after, Random(1).GetState()) << "the scene's sequence is left alone";
  EXPECT_EQ(RunCloth(1, Vec3::Zero()), first);
  EXPECT_EQ(RunCloth(99, Vec3::Zero()), first);
}

TEST(ClothRandomTest, RandomAccelerationRepeatsWithTheSeedAndDiffersBetweenSeeds) {
  const Vec3 amplitude{3, 3, 3};
  const std::vector<Vec3> seeded = RunCloth(7, amplitude);
  EXPECT_EQ(RunCloth(7, amplitude), seeded);
  EXPECT_NE(RunCloth(8, amplitude), seeded);
  EXPECT_NE(RunCloth(7, Vec3::Zero()), seeded) << "the random push moves the nodes";

  RandomState after;
  RunCloth(7, amplitude, &after);
  Random expected(7);
  // 30 free nodes, three draws each, in each of 50 steps.
  for (int i = 0; i < 50 * 30 * 3; ++i) expected.NextU32();
  EXPECT_EQ(after, expected.GetState()) << "every draw comes from the scene's Random";
}

struct AxisCase {
  const char* name;
  Vec3 amplitude;
};

class ClothRandomAxisTest : public ClothTest, public ::testing::WithParamInterface<AxisCase> {};

TEST_P(ClothRandomAxisTest, ShakesTheFreeNodesWithinItsAmplitudeAndOnItsAxes) {
  world.SetGravity(Vec3::Zero());
  ClothSettings s = SmallCloth();
  s.bending = 0.0f;
  s.stiffness = 0.01f;  // slack links, so the push shows as it was drawn
  Cloth& cloth = MakeCloth(s, {0, 5, 0});
  const Vec3 amplitude = GetParam().amplitude;
  cloth.randomAcceleration = amplitude;
  Steps(1);
  // After one step from rest a free node's velocity is about its push times
  // the step.
  const Vec3 most = amplitude * kStep;
  Vec3 largest;
  for (int i = 0; i < cloth.nodeCount(); ++i) {
    if (cloth.IsPinned(i)) continue;
    const Vec3 v = cloth.NodeVelocity(i);
    largest = {std::max(largest.x, std::fabs(v.x)), std::max(largest.y, std::fabs(v.y)),
               std::max(largest.z, std::fabs(v.z))};
  }
  const float strongest = std::max({largest.x, largest.y, largest.z});
  for (int axis = 0; axis < 3; ++axis) {
    const float reach = axis == 0 ? most.x : (axis == 1 ? most.y : most.z);
    const float seen = axis == 0 ? largest.x : (axis == 1 ? largest.y : largest.z);
    if (reach == 0.0f) {
      EXPECT_LT(seen, 0.1f * strongest) << "axis " << axis << " is not shaken";
    } else {
      // Thirty draws reach well past half the amplitude, and no further
      // than it with a little of the neighbours' shaking.
      EXPECT_GE(seen, 0.5f * reach) << "axis " << axis;
      EXPECT_LE(seen, 1.1f * reach) << "axis " << axis;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Axes, ClothRandomAxisTest,
                         ::testing::Values(AxisCase{"X", {5, 0, 0}}, AxisCase{"Y", {0, 5, 0}}, AxisCase{"Z", {0, 0, 5}},
                                           AxisCase{"Uneven", {1, 4, 9}}),
                         [](const auto& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace fc
