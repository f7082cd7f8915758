// Building the floor's mesh and finding the nearest navigable point on it.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "nav_fixture.h"
#include "platform/core/log.h"
#include "platform/core/near.h"

namespace fc::testing {
namespace {

// Builds the mesh of a flat floor from NavMeshSettings and asks SamplePosition for the nearest
// navigable point, which it returns through hit with a bool for success. The queries cover points
// above, below, beside and far from the floor, and distances from zero to infinity, negative and
// NaN. The build tests check odd sizes, limits and refused settings. A refused Build returns false
// and logs an error, and a mesh built earlier stays in use, while a successful Build replaces it.
constexpr float kHeightTolerance = 1e-3f;
const float kHalf = kFloorSize * 0.5f;

TEST(NavMeshQuery, PointAboveTheFloorLandsOnItDirectlyBelow) {
  NavScene s;
  ASSERT_TRUE(s.nav.built());
  // Across the middle, into tile corners and near (but inside) the edges.
  const Vec3 offsets[] = {
      {0, 0.5f, 0}, {7.3f, 1.9f, -11.1f}, {-16.0f, 0.01f, 16.0f}, {18.0f, 1.0f, -18.0f}, {0, -0.8f, 5.0f}};
  // Heights run from 0.8 m below to 1.9 m above the floor, within the 2 m search distance, so the
  // mesh has to be found in both directions.
  for (const Vec3 offset : offsets) {
    const Vec3 point = kFloorCenter + offset;
    Vec3 hit;
    ASSERT_TRUE(s.nav.SamplePosition(point, 2.0f, hit)) << "offset " << offset.x << ", " << offset.z;
    EXPECT_NEAR(hit.y, kFloorCenter.y, kHeightTolerance);
    // x and z must come back unchanged to within a few float steps; only the height is corrected.
    EXPECT_FLOAT_EQ(hit.x, point.x);
    EXPECT_FLOAT_EQ(hit.z, point.z);
  }
}

TEST(NavMeshQuery, WalkableAreaKeepsTheAgentRadiusFromTheEdge) {
  NavScene s;
  const float radius = s.nav.settings().agentRadius;
  // Just past the east edge: the nearest point lies a radius (rounded up to
  // cells) inside it, at the same z.
  Vec3 hit;
  ASSERT_TRUE(s.nav.SamplePosition(OnFloor(kHalf + 0.5f, 3.0f), 3.0f, hit));
  // The two bounds enclose the radius rounded up to whole cells. With a radius of 0.6 and cells of
  // 0.25 it becomes 0.75, so x is 22.25, between 22.15 and 22.4.
  EXPECT_LE(hit.x, kFloorCenter.x + kHalf - radius + 1e-3f);
  EXPECT_GE(hit.x, kFloorCenter.x + kHalf - radius - s.nav.settings().cellSize - 1e-3f);
  EXPECT_NEAR(hit.z, kFloorCenter.z + 3.0f, 1e-3f);
  EXPECT_NEAR(hit.y, kFloorCenter.y, kHeightTolerance);
}

TEST(NavMeshQuery, NothingNavigableWithinTheDistanceGivesFalse) {
  NavScene s;
  struct Case {
    const char* what;
    Vec3 point;
    float maxDistance;
  };
  // The second point is 3 m from the floor's edge, but the mesh ends a radius further in, so 3 m
  // does not reach it. Comparisons with NaN are false, so a plain check for a negative distance
  // would let the NaN rows through.
  const Case cases[] = {
      {"far outside the floor", OnFloor(kHalf + 50.0f, 0.0f), 10.0f},
      {"just beyond the distance from the edge", OnFloor(kHalf + 3.0f, 0.0f), 3.0f},
      {"high above the floor", kFloorCenter + Vec3{0, 30.0f, 0}, 10.0f},
      {"negative distance", kFloorCenter, -1.0f},
      {"NaN distance", kFloorCenter, std::numeric_limits<float>::quiet_NaN()},
      {"NaN point", {std::numeric_limits<float>::quiet_NaN(), 0, 0}, 5.0f},
  };
  for (const Case& c : cases) {
    // A recognisable value well away from any expected result, so that a write to hit on failure
    // is noticed.
    Vec3 hit{-7.0f, -7.0f, -7.0f};
    EXPECT_FALSE(s.nav.SamplePosition(c.point, c.maxDistance, hit)) << c.what;
    EXPECT_EQ(hit, (Vec3{-7.0f, -7.0f, -7.0f})) << c.what << ": hit must stay untouched";
  }
}

TEST(NavMeshQuery, FarPointWithLargeDistanceFindsTheNearestEdge) {
  NavScene s;
  Vec3 hit;
  // The search box is cut to the floor, so a huge distance is cheap and
  // still exact.
  ASSERT_TRUE(s.nav.SamplePosition(OnFloor(-1000.0f, 0.0f), std::numeric_limits<float>::infinity(), hit));
  // The west edge is at x = -17, so the hit must lie west of -15.5 and not somewhere in the middle
  // of the floor.
  EXPECT_LT(hit.x, kFloorCenter.x - kHalf + 1.5f);
  EXPECT_NEAR(hit.z, kFloorCenter.z, 1e-3f);
  EXPECT_NEAR(hit.y, kFloorCenter.y, kHeightTolerance);
}

TEST(NavMeshQuery, ZeroDistanceFindsAPointAlreadyOnTheMesh) {
  NavScene s;
  Vec3 hit;
  EXPECT_TRUE(s.nav.SamplePosition(OnFloor(1.0f, 2.0f), 0.0f, hit));
  EXPECT_TRUE(Near(hit, OnFloor(1.0f, 2.0f), 1e-3f));
  // At distance zero even 0.1 m of height is too far.
  EXPECT_FALSE(s.nav.SamplePosition(OnFloor(1.0f, 2.0f) + Vec3{0, 0.1f, 0}, 0.0f, hit));
}

TEST(NavMeshQuery, NoMeshBeforeTheFirstBuild) {
  NavScene s(/*build=*/false);
  EXPECT_FALSE(s.nav.built());
  Vec3 hit;
  // A query without a mesh is an ordinary miss, so callers need not ask built() first.
  EXPECT_FALSE(s.nav.SamplePosition(kFloorCenter, 5.0f, hit));
}

TEST(NavMeshQuery, FloorWhoseSizeIsNoMultipleOfTheTileBuildsEveryPart) {
  NavScene s(/*build=*/false);
  NavMeshSettings settings = SmallFloor();
  settings.size = {37.3f, 21.9f};  // tiles of 32 m: partial tiles at both far edges
  ASSERT_TRUE(s.nav.Build(settings));
  Vec3 hit;
  // The half sizes are 18.65 and 10.95, so the corner points lie 0.65 and 0.95 m inside the edges.
  // x = 18 is 36.65 m from the west edge, past the first 32 m tile and in the 5.3 m remainder.
  for (const Vec3 p : {OnFloor(-18.0f, -10.0f), OnFloor(18.0f, 10.0f), OnFloor(18.0f, -10.0f), OnFloor(0, 0)}) {
    EXPECT_TRUE(s.nav.SamplePosition(p, 0.5f, hit)) << p.x << ", " << p.z;
  }
  // 1.55 m past the edge at 10.95: the partial tile must not be filled up to its full 32 m.
  EXPECT_FALSE(s.nav.SamplePosition(OnFloor(0, 12.5f), 0.5f, hit));
}

TEST(NavMeshQuery, InvalidSettingsAreRejectedWithOneLine) {
  struct Case {
    const char* field;
    // A plain function pointer is enough, because the lambdas in the table capture nothing.
    void (*spoil)(NavMeshSettings&);
  };
  const Case cases[] = {
      {"size.x", [](NavMeshSettings& s) { s.size.x = 0.0f; }},
      {"size.y", [](NavMeshSettings& s) { s.size.y = -4.0f; }},
      {"center", [](NavMeshSettings& s) { s.center.y = std::numeric_limits<float>::infinity(); }},
      {"cellSize", [](NavMeshSettings& s) { s.cellSize = 0.0f; }},
      {"cellHeight", [](NavMeshSettings& s) { s.cellHeight = std::numeric_limits<float>::quiet_NaN(); }},
      {"agentHeight", [](NavMeshSettings& s) { s.agentHeight = 0.0f; }},
      {"agentRadius", [](NavMeshSettings& s) { s.agentRadius = -0.5f; }},
      {"agentMaxSlope", [](NavMeshSettings& s) { s.agentMaxSlope = 90.0f; }},
      {"tileSize", [](NavMeshSettings& s) { s.tileSize = 4; }},
      {"maxAgents", [](NavMeshSettings& s) { s.maxAgents = 0; }},
      {"searchDistance", [](NavMeshSettings& s) { s.searchDistance = -1.0f; }},
  };
  for (const Case& c : cases) {
    // A fresh scene per row; a mesh left from another row would make the built() check
    // meaningless.
    NavScene s(/*build=*/false);
    // Starting from valid settings and spoiling one field means the error can only come from that
    // field.
    NavMeshSettings settings = SmallFloor();
    c.spoil(settings);
    LogCapture log;
    EXPECT_FALSE(s.nav.Build(settings)) << c.field;
    EXPECT_FALSE(s.nav.built()) << c.field;
    // An assertion, because the next line reads lines()[0] for its message and needs an entry
    // there.
    ASSERT_EQ(log.Count(LogLevel::Error), 1u) << c.field;
    EXPECT_TRUE(log.Contains(c.field)) << log.lines()[0].text;
  }
}

TEST(NavMeshQuery, AFloorTooFarOutForFloatCellsIsRefusedAndOneJustInsideBuilds) {
  NavMeshSettings settings = SmallFloor();
  const float limit = NavMeshCoordinateLimit(settings);
  // 131072 is 2^17. Just below it, neighbouring floats are 1/128 m apart.
  EXPECT_EQ(limit, 131072.0f);
  // Half the floor, one tile and the tile border: 20 + 16 + 1.25.
  const float reach = kFloorSize * 0.5f + 16.0f + 1.25f;
  struct Case {
    Vec3 center;
    bool builds;
  };
  // The first two rows touch the limit exactly: 131034.75 + 37.25 = 131072. One metre more gives
  // 131073 and is refused. The last row shows that height is limited as well.
  const Case cases[] = {
      {{limit - reach, 0.0f, 0.0f}, true},
      {{0.0f, 0.0f, -(limit - reach)}, true},
      {{limit - reach + 1.0f, 0.0f, 0.0f}, false},
      {{0.0f, 0.0f, limit}, false},
      {{4.5e6f, 0.0f, 0.0f}, false},
      {{0.0f, 0.0f, 4.29e9f}, false},
      {{0.0f, 2.0e5f, 0.0f}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.center.x) + ", " + std::to_string(c.center.y) + ", " + std::to_string(c.center.z));
    NavScene s(/*build=*/false);
    settings.center = c.center;
    LogCapture log;
    EXPECT_EQ(s.nav.Build(settings), c.builds);
    if (c.builds) {
      Vec3 hit;
      // 15 m off centre along both axes, so the mesh has to be right away from the middle too,
      // where coarse floats would shift it.
      EXPECT_TRUE(s.nav.SamplePosition(c.center + Vec3{15.0f, 0.0f, -15.0f}, 0.5f, hit));
      EXPECT_EQ(log.Count(LogLevel::Error), 0u);
    } else {
      ASSERT_EQ(log.Count(LogLevel::Error), 1u);
      EXPECT_TRUE(log.Contains("the floor must lie within 131072 of the origin")) << log.lines()[0].text;
    }
  }
}

TEST(NavMeshQuery, TooManyTilesIsAnErrorNotACrash) {
  NavScene s(/*build=*/false);
  NavMeshSettings settings = SmallFloor();
  // Tiles of 8 cells of 0.1 m are 0.8 m wide: 12500 along each side, about 156 million in all.
  settings.size = {10000.0f, 10000.0f};
  settings.cellSize = 0.1f;
  settings.tileSize = 8;
  LogCapture log;
  EXPECT_FALSE(s.nav.Build(settings));
  EXPECT_TRUE(log.Contains("tiles"));
}

TEST(NavMeshQuery, FailedRebuildKeepsTheMeshInUse) {
  NavScene s;
  NavMeshSettings bad = SmallFloor();
  bad.size.x = -1.0f;
  LogCapture log;
  EXPECT_FALSE(s.nav.Build(bad));
  // The old mesh must still answer queries, so settings have to be refused before anything in use
  // is torn down.
  EXPECT_TRUE(s.nav.built());
  Vec3 hit;
  EXPECT_TRUE(s.nav.SamplePosition(kFloorCenter, 1.0f, hit));
}

TEST(NavMeshQuery, RebuildReplacesTheFloor) {
  NavScene s;
  NavMeshSettings moved = SmallFloor();
  moved.center = {100.0f, -3.0f, 100.0f};
  ASSERT_TRUE(s.nav.Build(moved));
  Vec3 hit;
  // Nothing of the old floor may remain beside the new one.
  EXPECT_FALSE(s.nav.SamplePosition(kFloorCenter, 2.0f, hit));
  // One metre above the new floor and slightly off its centre, so the hit has to drop to -3.
  ASSERT_TRUE(s.nav.SamplePosition({101.0f, -2.0f, 99.0f}, 2.0f, hit));
  EXPECT_NEAR(hit.y, -3.0f, kHeightTolerance);
}

}  // namespace
}  // namespace fc::testing
