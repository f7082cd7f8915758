/*
 * Tests the random generator from its raw 32-bit words up to ranges and points in space. Sequence
 * tests compare draws between generators that share a seed or a saved state. Range tests either
 * draw many values from a fixed seed, so a run is repeatable, or craft a state that forces the
 * lowest or highest raw word. Geometry tests judge the distribution by means and by the share of
 * points in a region. Draws advance the generator's state, so replayed calls must come in the same
 * order as the recorded ones.
 */
#include "platform/core/random.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace fc {
namespace {

// Takes the generator by reference so that the caller's own state advances by the draws; a copy
// would leave it where it was.
std::vector<float> Draw(Random& random, int count) {
  std::vector<float> values;
  for (int i = 0; i < count; ++i) values.push_back(random.Value());
  return values;
}

TEST(RandomSequence, SameSeedGivesSameSequenceAndOtherSeedsDiffer) {
  Random a(1234);
  Random b(1234);
  Random c(1235);
  const auto first = Draw(a, 64);
  EXPECT_EQ(first, Draw(b, 64));
  EXPECT_NE(first, Draw(c, 64));

  a.Seed(1234);
  EXPECT_EQ(first, Draw(a, 64)) << "reseeding restarts the sequence";
}

// The generator is written here, so its raw output is the same on every
// platform: these are the published xoshiro128** outputs for state 1, 2, 3, 4.
TEST(RandomSequence, RawOutputMatchesTheReferenceGenerator) {
  Random random;
  random.SetState(RandomState{{1, 2, 3, 4}});
  // The first word can be checked by hand with rotl(w * 5, 7) * 9 on the second state word: 2 * 5
  // = 10, shifted left by 7 is 1280, times 9 is 11520. The state update then turns that word into
  // 0, which is why the second output is 0.
  const std::uint32_t expected[] = {11520u, 0u, 5927040u, 70819200u, 2031721883u, 1637235492u};
  for (const std::uint32_t word : expected) EXPECT_EQ(random.NextU32(), word);

  // A xoshiro state of four zero words never changes and outputs zero for ever, so a seed of 0
  // must not be copied straight into the state.
  Random zero(0);
  EXPECT_NE(zero.GetState(), RandomState{}) << "seed 0 must still give a working generator";
  EXPECT_NE(zero.NextU32(), zero.NextU32());
}

TEST(RandomSequence, RestoredStateReplaysEveryKindOfDraw) {
  Random random(99);
  // Move away from the freshly seeded state first, so the replay proves that a point in
  // mid-sequence is restored and not just the seed.
  Draw(random, 10);
  const RandomState saved = random.GetState();

  const float value = random.Value();
  const int integer = random.IntRange(-5, 5);
  const Vec3 ball = random.InsideUnitSphere();
  const Vec2 disc = random.InsideUnitCircle();
  const Vec3 direction = random.OnUnitSphere();

  // The calls below repeat the recorded ones in the same order. Swapping two would hand them
  // different raw words and break the exact comparisons.
  random.SetState(saved);
  EXPECT_EQ(random.Value(), value);
  EXPECT_EQ(random.IntRange(-5, 5), integer);
  EXPECT_EQ(random.InsideUnitSphere(), ball);
  EXPECT_EQ(random.InsideUnitCircle(), disc);
  EXPECT_EQ(random.OnUnitSphere(), direction);

  Random other(1);
  other.SetState(saved);
  EXPECT_EQ(other.Value(), value) << "a state moves between generators";
}

TEST(RandomRange, FloatRangesStayWithinTheirBoundsInEitherOrder) {
  const struct {
    float min;
    float max;
  } cases[] = {{0.0f, 1.0f}, {-3.5f, 2.25f}, {10.0f, -10.0f}, {0.1f, 0.3f}, {5.0f, 5.0f}, {-1e30f, 1e30f}};
  Random random(5);
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.min << " .. " << c.max);
    const float lo = std::fmin(c.min, c.max);
    const float hi = std::fmax(c.min, c.max);
    // The extremes start at the opposite ends, so the first draw replaces both. For {5, 5} the
    // margins below shrink to zero and the draws must equal 5.
    float seenLo = hi;
    float seenHi = lo;
    for (int i = 0; i < 20000; ++i) {
      const float v = random.Range(c.min, c.max);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seenLo = std::fmin(seenLo, v);
      seenHi = std::fmax(seenHi, v);
    }
    // The draws spread over the whole range, not a part of it.
    EXPECT_LE(seenLo, lo + (hi - lo) * 0.01f);
    EXPECT_GE(seenHi, hi - (hi - lo) * 0.01f);
  }
}

// A state whose next raw output is exactly `output`: the output depends on the
// second word only, as rotl(w * 5, 7) * 9, and 5 and 9 are invertible mod 2^32.
RandomState StateGiving(std::uint32_t output) {
  constexpr std::uint32_t kInverseOf9 = 0x38E38E39u;
  constexpr std::uint32_t kInverseOf5 = 0xCCCCCCCDu;
  static_assert(9u * kInverseOf9 == 1u && 5u * kInverseOf5 == 1u);
  // Undoes the output formula from the outside in, relying on unsigned wraparound: remove the 9,
  // rotate right by 7, remove the 5. For 11520 this gives 1280, then 10, then 2, the second word
  // of the reference state above.
  const std::uint32_t rotated = output * kInverseOf9;
  const std::uint32_t word = ((rotated >> 7) | (rotated << 25)) * kInverseOf5;
  // The other three words do not affect the first output. They are non-zero because an output of 0
  // needs a second word of 0, and the state as a whole must not be all zero.
  return RandomState{{0x12345678u, word, 0x9ABCDEF0u, 0x0F1E2D3Cu}};
}

TEST(RandomRange, TheLowestAndHighestDrawsGiveExactlyTheEnds) {
  Random random;
  for (const std::uint32_t raw : {0u, 0xFFFFFFFFu, 0x80000000u}) {
    random.SetState(StateGiving(raw));
    EXPECT_EQ(random.NextU32(), raw) << "the crafted state gives the wanted output";
  }
  // Raw 0 must give the first argument and the highest raw word the second, even when they are
  // reversed: {10, -10} yields 10 and then -10. The comparison is exact because min + (max - min)
  // in float can round to a neighbour of max.
  const struct {
    float min;
    float max;
  } cases[] = {{0.0f, 1.0f}, {-3.5f, 2.25f}, {10.0f, -10.0f}, {0.1f, 0.3f}, {-1e30f, 1e30f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.min << " .. " << c.max);
    random.SetState(StateGiving(0u));
    EXPECT_EQ(random.Range(c.min, c.max), c.min);
    random.SetState(StateGiving(0xFFFFFFFFu));
    EXPECT_EQ(random.Range(c.min, c.max), c.max);
  }
  random.SetState(StateGiving(0u));
  EXPECT_EQ(random.Value(), 0.0f);
  random.SetState(StateGiving(0xFFFFFFFFu));
  // Value() covers a closed interval: 1 itself can be drawn, so callers that scale it to an array
  // index must allow for that.
  EXPECT_EQ(random.Value(), 1.0f);
}

TEST(RandomRange, ValueIsWithinZeroAndOneWithMeanOneHalf) {
  Random random(11);
  double sum = 0.0;
  constexpr int kDraws = 40000;
  for (int i = 0; i < kDraws; ++i) {
    const float v = random.Value();
    ASSERT_GE(v, 0.0f);
    ASSERT_LE(v, 1.0f);
    sum += static_cast<double>(v);
  }
  // One draw has a standard deviation of about 0.289, so the mean of 40000 has about 0.0014; the
  // tolerance is roughly seven times that.
  EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
}

TEST(RandomRange, IntRangeHitsEveryValueUniformlyAndIncludesBothEnds) {
  Random random(3);
  constexpr int kDraws = 40000;
  std::array<int, 4> hits{};
  for (int i = 0; i < kDraws; ++i) {
    const int v = random.IntRange(0, 3);
    // These must be ASSERTs: they leave the test before an out-of-range value could index past the
    // four counters.
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 3);
    ++hits[static_cast<std::size_t>(v)];
  }
  // Expected 10000 each; the standard deviation is about 87.
  for (const int count : hits) EXPECT_NEAR(count, kDraws / 4, 600);
}

TEST(RandomRange, IntRangeHandlesSingleValuesReversedAndExtremeBounds) {
  Random random(8);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(random.IntRange(7, 7), 7);
  bool sawLow = false;
  bool sawHigh = false;
  for (int i = 0; i < 1000; ++i) {
    // The bounds are given high to low and must still cover -2 to 2 with both ends included.
    const int v = random.IntRange(2, -2);
    ASSERT_GE(v, -2);
    ASSERT_LE(v, 2);
    sawLow = sawLow || v == -2;
    sawHigh = sawHigh || v == 2;
  }
  EXPECT_TRUE(sawLow);
  EXPECT_TRUE(sawHigh);
  bool sawNegative = false;
  bool sawPositive = false;
  for (int i = 0; i < 100; ++i) {
    // This range holds 2^32 values, a count that wraps to 0 in 32 bits, and max - min overflows a
    // signed int. Seeing both signs shows that the range did not collapse.
    const int v = random.IntRange(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    sawNegative = sawNegative || v < 0;
    sawPositive = sawPositive || v > 0;
  }
  EXPECT_TRUE(sawNegative);
  EXPECT_TRUE(sawPositive);
}

TEST(RandomGeometry, BallAndDiscPointsLieInsideAndFillTheVolume) {
  Random random(21);
  constexpr int kDraws = 20000;
  int innerBall = 0;
  int innerDisc = 0;
  Vec3 ballSum;
  for (int i = 0; i < kDraws; ++i) {
    const Vec3 p = random.InsideUnitSphere();
    // No tolerance here: a point may lie on the boundary, but rounding must not push it outside.
    ASSERT_LE(p.Length(), 1.0f);
    ballSum += p;
    if (p.Length() <= 0.5f) ++innerBall;
    const Vec2 q = random.InsideUnitCircle();
    ASSERT_LE(q.Length(), 1.0f);
    if (q.Length() <= 0.5f) ++innerDisc;
  }
  // Uniform in volume: a ball of half the radius holds 1/8 of the points, a
  // disc of half the radius 1/4. Points bunched at the centre would fail here.
  EXPECT_NEAR(innerBall / static_cast<double>(kDraws), 0.125, 0.015);
  EXPECT_NEAR(innerDisc / static_cast<double>(kDraws), 0.25, 0.015);
  // Points that are spread evenly cancel out, so a mean away from the origin would reveal an
  // offset or a favoured side.
  EXPECT_LT((ballSum / kDraws).Length(), 0.02f);
}

TEST(RandomGeometry, SpherePointsHaveUnitLengthAndNoPreferredDirection) {
  Random random(22);
  constexpr int kDraws = 20000;
  Vec3 sum;
  int upperHalf = 0;
  for (int i = 0; i < kDraws; ++i) {
    const Vec3 p = random.OnUnitSphere();
    // A small tolerance is needed because scaling a vector to unit length rounds, so its measured
    // length can miss 1 slightly.
    ASSERT_NEAR(p.Length(), 1.0f, 1e-5f);
    sum += p;
    if (p.y > 0.0f) ++upperHalf;
  }
  EXPECT_LT((sum / kDraws).Length(), 0.02f);
  // Counting the points above the equator catches a lopsided split between the halves.
  EXPECT_NEAR(upperHalf / static_cast<double>(kDraws), 0.5, 0.015);
}

}  // namespace
}  // namespace fc
