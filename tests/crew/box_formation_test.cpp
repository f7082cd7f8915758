// The grid formation: point order, hollow outlines, odd-row shift, noise
// and spread.

#include "crew/box_formation.h"

#include <gtest/gtest.h>

#include "platform/core/game_object.h"
#include "platform/core/perlin.h"
#include "platform/core/scene.h"

namespace fc {
namespace {

// Members are initialised in declaration order: the scene must exist first.
class Formation : public ::testing::Test {
 protected:
  Scene scene;
  // The scene owns the component and this is only a reference to it. Each test gets a fresh
  // fixture, so fields changed in one test do not reach the next.
  BoxFormation& formation = scene.CreateObject("Formation").AddComponent<BoxFormation>();
};

TEST_F(Formation, DefaultFiveByFiveGoesColumnByColumnShiftedByTheNoiseAtTheOrigin) {
  // With the default settings every point gets this same value, so it moves the grid as a whole
  // and the expected numbers hold whatever it is.
  const float c = PerlinNoise(0.0f, 0.0f);
  const std::vector<Vec3> points = formation.EvaluatePoints();
  ASSERT_EQ(points.size(), 25u);
  // Index minus half the size: 0 - 2.5 = -2.5 up to 4 - 2.5 = 1.5. The grid is therefore not
  // symmetric about zero.
  const float coordinates[] = {-2.5f, -1.5f, -0.5f, 0.5f, 1.5f};
  size_t i = 0;
  // x outside and z inside is the order under test: points[1] is the next row of the first column,
  // and points[5] starts the second column.
  for (float x : coordinates) {
    for (float z : coordinates) {
      EXPECT_FLOAT_EQ(points[i].x, x + c) << i;
      EXPECT_EQ(points[i].y, 0.0f) << i;
      EXPECT_FLOAT_EQ(points[i].z, z + c) << i;
      ++i;
    }
  }
}

TEST_F(Formation, SizesOfZeroOrLessGiveNoPoints) {
  const struct { int width, depth; } cases[] = {{0, 5}, {5, 0}, {-1, 3}, {3, -2}, {0, 0}};
  for (const auto& c : cases) {
    formation._unitWidth = c.width;
    formation._unitDepth = c.depth;
    EXPECT_TRUE(formation.EvaluatePoints().empty()) << c.width << " x " << c.depth;
  }
}

TEST_F(Formation, HollowGridsKeepOnlyTheOutline) {
  // With both sides at least 2 the outline has 2w + 2d - 4 cells: 14 + 22 - 4 = 32 for 7 x 11.
  // With a side of 1 every cell is outline, so 1 x 6 gives 6.
  const struct {
    int width, depth;
    size_t count;
  } cases[] = {{7, 11, 32}, {1, 6, 6}, {6, 1, 6}, {2, 2, 4}, {3, 3, 8}};
  formation._hollow = true;
  for (const auto& c : cases) {
    formation._unitWidth = c.width;
    formation._unitDepth = c.depth;
    const std::vector<Vec3> points = formation.EvaluatePoints();
    EXPECT_EQ(points.size(), c.count) << c.width << " x " << c.depth;
  }
  // No interior cell of the 7 x 11 outline: with the shift c from the noise,
  // interior columns appear only on the first and last rows.
  formation._unitWidth = 7;
  formation._unitDepth = 11;
  const float c = PerlinNoise(0.0f, 0.0f);
  for (const Vec3& p : formation.EvaluatePoints()) {
    // Takes off the noise and half the size to get back to the cell index, 0 to 6 here and 0 to 10
    // for z. The limits half a cell in absorb rounding.
    const float x = p.x - c + 3.5f;
    const float z = p.z - c + 5.5f;
    const bool outline = x < 0.5f || x > 5.5f || z < 0.5f || z > 9.5f;
    EXPECT_TRUE(outline) << "interior point " << x << ", " << z;
  }
}

TEST_F(Formation, OddRowsShiftAlongX) {
  formation._unitWidth = 2;
  formation._unitDepth = 3;
  formation._nthOffset = 0.5f;
  const float c = PerlinNoise(0.0f, 0.0f);
  const std::vector<Vec3> points = formation.EvaluatePoints();
  ASSERT_EQ(points.size(), 6u);
  // Column 0: rows z = 0, 1, 2; the odd row is half a unit further along x.
  EXPECT_FLOAT_EQ(points[0].x, -1.0f + c);
  EXPECT_FLOAT_EQ(points[1].x, -0.5f + c);
  EXPECT_FLOAT_EQ(points[2].x, -1.0f + c);
  // Column 1, row 1: 1 - 1 + 0.5 = 0.5, so the shift depends on the row and not on the column.
  EXPECT_FLOAT_EQ(points[4].x, 0.5f + c);
}

TEST_F(Formation, SpreadScalesEveryCoordinateNoiseIncluded) {
  formation._noise = 0.37f;
  const std::vector<Vec3> unit = formation.EvaluatePoints();
  formation.Spread = 2.0f;
  const std::vector<Vec3> doubled = formation.EvaluatePoints();
  ASSERT_EQ(unit.size(), doubled.size());
  for (size_t i = 0; i < unit.size(); ++i) {
    // Spread is applied after the noise, giving 2(x + n); scaling first would give 2x + n and fail
    // wherever the noise n is not 0.
    EXPECT_FLOAT_EQ(doubled[i].x, 2.0f * unit[i].x);
    EXPECT_FLOAT_EQ(doubled[i].z, 2.0f * unit[i].z);
  }
}

TEST_F(Formation, NoiseAddsTheSameValueToXAndZSampledAtThePoint) {
  formation._noise = 0.37f;
  // The height of 9 is there to show that it plays no part: the sample is taken at (1.11, -0.74),
  // from x and z alone.
  const Vec3 n = formation.GetNoise({3.0f, 9.0f, -2.0f});
  EXPECT_EQ(n.x, n.z);
  EXPECT_EQ(n.y, 0.0f);
  EXPECT_FLOAT_EQ(n.x, PerlinNoise(0.37f * 3.0f, 0.37f * -2.0f));
  EXPECT_GE(n.x, 0.0f);
  EXPECT_LE(n.x, 1.0f);
}

}  // namespace
}  // namespace fc
