// The chain solver: a target out of reach lays the chain straight and runs
// no pass; a target the chain meets ends the solve after the first backward
// pass that gets close enough; one it cannot meet ends it after 102 passes;
// the root stays exactly in place, moved points stay above the floor, the
// segment lengths are the ones measured on the first call, and both arrays
// end in their starting order.

#include "vacuum/ik.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "support/vec_matchers.h"

namespace fc {
namespace {

using testing::Vec3Near;

// A chain lying along +x at height y from x = 0, with these segment lengths.
std::vector<Vec3> ChainAlongX(const std::vector<float>& lengths, float y = 1.0f) {
  std::vector<Vec3> chain{{0.0f, y, 0.0f}};
  for (float length : lengths) chain.push_back(chain.back() + Vec3{length, 0.0f, 0.0f});
  return chain;
}

std::vector<float> SegmentLengths(const std::vector<Vec3>& chain) {
  std::vector<float> lengths;
  for (std::size_t i = 0; i + 1 < chain.size(); ++i) lengths.push_back(Vec3::Distance(chain[i], chain[i + 1]));
  return lengths;
}

const std::vector<float> kUnevenLengths{1.0f, 2.0f, 0.5f, 1.5f, 1.0f};  // 6 in all

TEST(IKTest, MeasuresTheSegmentLengthsOnTheFirstCallOnly) {
  std::vector<Vec3> chain = ChainAlongX(kUnevenLengths);
  IK ik;
  ik.Solve(chain, chain.back());
  EXPECT_TRUE(ik.hasCalculatedLengths);
  EXPECT_EQ(ik.lengths, kUnevenLengths);
  EXPECT_FLOAT_EQ(ik.totalLength, 6.0f);

  // A second chain of other spacing is solved with the first one's lengths.
  std::vector<Vec3> squeezed = ChainAlongX({0.1f, 0.1f, 0.1f, 0.1f, 0.1f});
  ik.Solve(squeezed, {3.0f, 1.0f, 2.0f});
  EXPECT_EQ(ik.lengths, kUnevenLengths);
  EXPECT_FLOAT_EQ(ik.totalLength, 6.0f);
  const std::vector<float> solved = SegmentLengths(squeezed);
  for (std::size_t i = 0; i < solved.size(); ++i) EXPECT_NEAR(solved[i], kUnevenLengths[i], 1e-4f) << "segment " << i;
}

struct OutOfReachCase {
  const char* name;
  Vec3 root;
  Vec3 target;
};

TEST(IKTest, ATargetOutOfReachLaysTheChainStraightTowardsItAndRunsNoPass) {
  const OutOfReachCase cases[] = {
      {"far to the side", {0.0f, 1.0f, 0.0f}, {0.0f, 1.0f, 20.0f}},
      {"deep under the floor: points follow it below y = 0", {0.0f, 1.0f, 0.0f}, {3.0f, -9.0f, 1.0f}},
      {"exactly the chain's length away", {0.0f, 1.0f, 0.0f}, {0.0f, 7.0f, 0.0f}},
  };
  for (const OutOfReachCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vec3> chain = ChainAlongX(kUnevenLengths);
    IK ik;
    ik.useDirBias = true;  // neither bias nor floor applies without a pass
    ik.w1 = 2.0f;
    ik.w2 = 2.0f;
    ik.startBiasDir = Vec3::Up();
    ik.endBiasDir = Vec3::Up();
    ik.Solve(chain, chain.back());  // measures the lengths
    chain[0] = c.root;
    EXPECT_EQ(ik.Solve(chain, c.target), 0);
    EXPECT_EQ(chain[0], c.root);
    const Vec3 dir = (c.target - c.root).Normalized();
    float along = 0.0f;
    for (std::size_t i = 1; i < chain.size(); ++i) {
      along += kUnevenLengths[i - 1];
      EXPECT_THAT(chain[i], Vec3Near(c.root + dir * along)) << "point " << i;
    }
    EXPECT_LE(Vec3::Distance(c.root, chain.back()), Vec3::Distance(c.root, c.target) + 1e-4f) << "falls short";
    EXPECT_EQ(ik.lengths, kUnevenLengths) << "in their order";
  }
}

TEST(IKTest, ATargetOutOfReachUnderTheFloorLeavesPointsBelowIt) {
  std::vector<Vec3> chain = ChainAlongX(kUnevenLengths);
  IK ik;
  EXPECT_EQ(ik.Solve(chain, {0.0f, -10.0f, 0.0f}), 0);
  EXPECT_LT(chain.back().y, -4.0f);
}

struct ReachedCase {
  const char* name;
  Vec3 targetOffset;  // from the chain's last point
  int passes;         // 0: more than two, any even count up to 102
};

TEST(IKTest, ASolveEndsAfterTheFirstBackwardPassThatBringsTheEndCloseEnough) {
  // A bent chain, so that the target end is well within reach.
  const std::vector<Vec3> bent{{0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}, {2, 3, 0}, {1, 3, 0}};
  const ReachedCase cases[] = {
      {"already there", {0.0f, 0.0f, 0.0f}, 2},
      {"a few thousandths away", {0.003f, 0.0f, -0.002f}, 2},
      {"nearly stretched out the other way", {-1.0f, -2.0f, 4.5f}, 0},
  };
  for (const ReachedCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vec3> chain = bent;
    const Vec3 target = bent.back() + c.targetOffset;
    IK ik;
    const int passes = ik.Solve(chain, target);
    if (c.passes != 0) {
      EXPECT_EQ(passes, c.passes);
    } else {
      EXPECT_GT(passes, 2);
      EXPECT_LT(passes, IK::kMaxPasses);
    }
    EXPECT_EQ(passes % 2, 0) << "a solve ends after a backward pass";
    EXPECT_EQ(chain[0], bent[0]) << "the root is restored exactly";
    EXPECT_LE(Vec3::Distance(chain.back(), target), 0.01f);
  }
}

struct UnreachableCase {
  const char* name;
  Vec3 target;
  bool useDirBias;
};

TEST(IKTest, AChainThatCannotMeetItsTargetStopsAfter102PassesWithTheRootInPlace) {
  // The targets are within the chain's length, but the floor keeps the
  // moved points at y >= 0.
  const UnreachableCase cases[] = {
      {"a target under the floor", {2.0f, -1.0f, 0.0f}, false},
      {"a target under the floor, with bias and sag", {1.0f, -0.5f, 1.0f}, true},
  };
  for (const UnreachableCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vec3> chain = ChainAlongX(kUnevenLengths, 2.0f);
    const Vec3 root = chain[0];
    IK ik;
    ik.useDirBias = c.useDirBias;
    ik.w1 = 3.0f;
    ik.w2 = 3.0f;
    ik.startBiasDir = Vec3::Up();
    ik.endBiasDir = {1.0f, 0.0f, 0.0f};
    EXPECT_EQ(ik.Solve(chain, c.target), IK::kMaxPasses);
    EXPECT_EQ(chain[0], root);
    EXPECT_GT(Vec3::Distance(chain.back(), c.target), 0.01f);
    EXPECT_EQ(ik.lengths, kUnevenLengths);
  }
}

struct FloorCase {
  const char* name;
  Vec3 root;
  Vec3 target;
  float w2;
};

TEST(IKTest, MovedPointsStayAboveTheFloorWhileTheAnchorsAreNotClamped) {
  const FloorCase cases[] = {
      {"the root under the floor", {0.0f, -0.5f, 0.0f}, {2.0f, 1.0f, 0.0f}, 0.0f},
      {"the target under the floor", {0.0f, 1.0f, 0.0f}, {2.0f, -0.5f, 1.0f}, 0.0f},
      {"a heavy sag near the floor", {0.0f, 0.3f, 0.0f}, {1.0f, 0.3f, 0.0f}, 8.0f},
  };
  for (const FloorCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vec3> chain = ChainAlongX(kUnevenLengths);
    IK ik;
    ik.Solve(chain, chain.back());  // measures the lengths
    chain[0] = c.root;
    ik.useDirBias = true;
    ik.w1 = 1.0f;
    ik.w2 = c.w2;
    ik.startBiasDir = {0.0f, -1.0f, 0.0f};
    ik.endBiasDir = {0.0f, -1.0f, 0.0f};
    EXPECT_GT(ik.Solve(chain, c.target), 0);
    EXPECT_EQ(chain[0], c.root) << "the root keeps its height, even under the floor";
    for (std::size_t i = 1; i < chain.size(); ++i) EXPECT_GE(chain[i].y, 0.0f) << "point " << i;
  }
}

struct LengthsCase {
  const char* name;
  bool useDirBias;
  float w1;
  float w2;
  Vec3 targetOffset;
};

TEST(IKTest, KeepsTheSegmentLengthsAndTheArraysOrderAboveTheFloor) {
  const LengthsCase cases[] = {
      {"plain", false, 0.0f, 0.0f, {-1.0f, 0.5f, 1.0f}},
      {"with bias and sag", true, 2.0f, 1.0f, {-2.0f, 0.0f, 0.5f}},
      {"bias only", true, 4.0f, 0.0f, {-1.5f, 0.0f, 0.0f}},
  };
  for (const LengthsCase& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<Vec3> chain = ChainAlongX(kUnevenLengths, 10.0f);
    const Vec3 root = chain[0];
    const Vec3 target = chain.back() + c.targetOffset;
    IK ik;
    ik.useDirBias = c.useDirBias;
    ik.w1 = c.w1;
    ik.w2 = c.w2;
    ik.startBiasDir = {0.0f, 0.0f, 1.0f};
    ik.endBiasDir = Vec3::Up();
    for (int frame = 0; frame < 3; ++frame) {
      EXPECT_GT(ik.Solve(chain, target), 0);
      EXPECT_EQ(chain[0], root);
      EXPECT_EQ(ik.lengths, kUnevenLengths) << "lengths in their starting order";
      const std::vector<float> solved = SegmentLengths(chain);
      for (std::size_t i = 0; i < solved.size(); ++i) {
        EXPECT_NEAR(solved[i], kUnevenLengths[i], 1e-4f) << "frame " << frame << " segment " << i;
      }
      // The positions are in root-first order: the root end is at the root,
      // the far end near the target.
      EXPECT_LE(Vec3::Distance(chain.back(), target), 0.01f) << "frame " << frame;
    }
  }
}

TEST(IKTest, TheBiasLeansTheRootSegmentAndTheSagPullsTheMiddleDown) {
  // A slack chain hanging between two points at the same height.
  const std::vector<float> even(8, 1.0f);
  const auto solveWith = [&](float w1, float w2, Vec3 bias) {
    std::vector<Vec3> chain = ChainAlongX(even, 5.0f);
    IK ik;
    ik.Solve(chain, chain.back());
    chain = ChainAlongX({0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f}, 5.0f);
    ik.useDirBias = true;
    ik.w1 = w1;
    ik.w2 = w2;
    ik.startBiasDir = bias;
    ik.endBiasDir = bias;
    ik.Solve(chain, {4.8f, 5.0f, 0.0f});
    return chain;
  };
  const std::vector<Vec3> plain = solveWith(100.0f, 0.0f, Vec3{});
  const std::vector<Vec3> leaning = solveWith(100.0f, 0.0f, Vec3::Up());
  const std::vector<Vec3> sagging = solveWith(100.0f, 5.0f, Vec3{});
  EXPECT_GT((leaning[1] - leaning[0]).y, (plain[1] - plain[0]).y + 0.05f) << "the root segment leans up";
  EXPECT_LT(sagging[4].y, plain[4].y - 0.05f) << "the middle hangs lower";
}

TEST(IKTest, RefusesAChainTooShortOrOfAnotherPointCount) {
  LogCapture log;
  IK ik;
  std::vector<Vec3> pair{{0, 0, 0}, {1, 0, 0}};
  EXPECT_EQ(ik.Solve(pair, {0.5f, 0.5f, 0.0f}), 0);
  EXPECT_EQ(pair, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_FALSE(ik.hasCalculatedLengths);
  EXPECT_TRUE(log.Contains("at least 3 points"));

  std::vector<Vec3> chain = ChainAlongX({1.0f, 1.0f, 1.0f});
  ik.Solve(chain, chain.back());
  std::vector<Vec3> longer = ChainAlongX({1.0f, 1.0f, 1.0f, 1.0f});
  const std::vector<Vec3> before = longer;
  EXPECT_EQ(ik.Solve(longer, {1.0f, 2.0f, 0.0f}), 0);
  EXPECT_EQ(longer, before);
  EXPECT_TRUE(log.Contains("lengths were measured on 4"));
  EXPECT_EQ(ik.lengths.size(), 3u);
}

}  // namespace
}  // namespace fc
