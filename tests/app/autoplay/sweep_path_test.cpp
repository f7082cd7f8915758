// The sweep over the floor: its rows cover the whole rectangle they are
// laid over and stay inside it, the rectangle is kept inside the floor, and
// the follower walks the rows in order, back again from the end, past what
// it cannot reach, and not on in a pause.

#include "app/autoplay/sweep_path.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace fc {
namespace {

// The floor distance from point to the nearest row segment of the points.
float DistanceToRows(const std::vector<Vec2>& points, Vec2 point) {
  float best = 1e9f;
  for (std::size_t i = 0; i + 1 < points.size(); i += 2) {
    const float low = std::min(points[i].x, points[i + 1].x);
    const float high = std::max(points[i].x, points[i + 1].x);
    const Vec2 nearest{std::clamp(point.x, low, high), points[i].y};
    best = std::min(best, Vec2::Distance(point, nearest));
  }
  return best;
}

TEST(LawnMowerPoints, RowsCoverTheRectangleFromInsideIt) {
  struct Case {
    FloorRect area;
    float spacing;
  };
  const std::vector<Case> cases = {
      {{{0.0f, 0.0f}, {20.0f, 20.0f}}, 1.5f}, {{{3.0f, -4.0f}, {7.0f, 2.5f}}, 1.0f},
      {{{0.0f, 0.0f}, {10.0f, 0.0f}}, 1.0f},   // a line
      {{{0.0f, 0.0f}, {4.0f, 4.0f}}, 0.0f},    // spacing cut to 0.1
      {{{0.0f, 0.0f}, {4.0f, 4.0f}}, 100.0f},  // two rows, one on each edge
  };
  for (const Case& c : cases) {
    const std::vector<Vec2> points = LawnMowerPoints(c.area, c.spacing);
    ASSERT_GE(points.size(), 2u);
    ASSERT_EQ(points.size() % 2, 0u);
    for (const Vec2 p : points) {
      EXPECT_TRUE(Inset(c.area, -1e-4f).Contains(p)) << p.x << ", " << p.y;
    }
    const float step = std::max(0.1f, c.spacing);
    const Vec2 low = c.area.min();
    for (int i = 0; i <= 20; ++i) {
      for (int j = 0; j <= 20; ++j) {
        const Vec2 probe{low.x + c.area.size.x * static_cast<float>(i) / 20.0f,
                         low.y + c.area.size.y * static_cast<float>(j) / 20.0f};
        EXPECT_LE(DistanceToRows(points, probe), step * 0.5f + 1e-4f) << probe.x << ", " << probe.y;
      }
    }
    // Rows alternate: each starts where the last one ended.
    for (std::size_t i = 2; i + 1 < points.size(); i += 2) EXPECT_FLOAT_EQ(points[i].x, points[i - 1].x);
  }
}

TEST(FloorRects, InsetAndIntersectionStayInsideTheFloor) {
  const FloorRect floor{{0.0f, 0.0f}, {60.0f, 60.0f}};
  const FloorRect inside = Inset(floor, 2.5f);
  EXPECT_FLOAT_EQ(inside.size.x, 55.0f);
  EXPECT_FLOAT_EQ(inside.size.y, 55.0f);
  EXPECT_FLOAT_EQ(Inset(floor, 40.0f).size.x, 0.0f) << "never negative";

  struct Case {
    FloorRect field;
    FloorRect expected;
  };
  const std::vector<Case> cases = {
      {{{0.0f, 0.0f}, {20.0f, 20.0f}}, {{0.0f, 0.0f}, {20.0f, 20.0f}}},     // inside: itself
      {{{25.0f, 0.0f}, {20.0f, 10.0f}}, {{21.25f, 0.0f}, {12.5f, 10.0f}}},  // cut at x 27.5
      {{{0.0f, 0.0f}, {100.0f, 100.0f}}, {{0.0f, 0.0f}, {55.0f, 55.0f}}},   // larger: the floor
      {{{100.0f, 100.0f}, {4.0f, 4.0f}}, {{27.5f, 27.5f}, {0.0f, 0.0f}}},   // apart: the nearest corner
  };
  for (const Case& c : cases) {
    const FloorRect cut = Intersection(c.field, inside);
    EXPECT_NEAR(cut.centre.x, c.expected.centre.x, 1e-4f);
    EXPECT_NEAR(cut.centre.y, c.expected.centre.y, 1e-4f);
    EXPECT_NEAR(cut.size.x, c.expected.size.x, 1e-4f);
    EXPECT_NEAR(cut.size.y, c.expected.size.y, 1e-4f);
    EXPECT_TRUE(Inset(inside, -1e-4f).Contains(cut.min()));
    EXPECT_TRUE(Inset(inside, -1e-4f).Contains(cut.max()));
  }
}

TEST(SweepPath, WalksThePointsInOrderAndBackFromTheEnd) {
  SweepPath path({{0.0f, 0.0f}, {10.0f, 0.0f}, {10.0f, 2.0f}}, 0.5f);
  std::vector<std::size_t> visited;
  Vec2 position{-3.0f, 0.0f};
  // Walk at 5 units a second towards whatever it says, 1/60 s a frame.
  for (int frame = 0; frame < 60 * 12; ++frame) {
    const Vec2 target = path.Target(position, 1.0f / 60.0f);
    if (visited.empty() || visited.back() != path.index()) visited.push_back(path.index());
    const Vec2 to = target - position;
    const float step = 5.0f / 60.0f;
    position = to.Length() <= step ? target : position + to.Normalized() * step;
  }
  const std::vector<std::size_t> expected = {0, 1, 2, 1, 0, 1, 2};
  ASSERT_GE(visited.size(), expected.size());
  EXPECT_EQ(std::vector<std::size_t>(visited.begin(), visited.begin() + static_cast<long>(expected.size())), expected);
}

TEST(SweepPath, MovesPastAPointItCannotReachButNotInAPause) {
  SweepPath path({{0.0f, 0.0f}, {10.0f, 0.0f}}, 0.5f);
  const Vec2 stuck{-5.0f, 0.0f};  // never gets closer
  for (int frame = 0; frame < 600; ++frame) path.Target(stuck, 0.0f);
  EXPECT_EQ(path.index(), 0u) << "paused frames are no time stuck";
  const int framesToGiveUp = static_cast<int>(SweepPath::kStallSeconds * 60.0f) + 2;
  for (int frame = 0; frame < framesToGiveUp; ++frame) path.Target(stuck, 1.0f / 60.0f);
  EXPECT_EQ(path.index(), 1u);
  // Getting closer all the time is progress however long it takes.
  SweepPath far({{100.0f, 0.0f}, {0.0f, 0.0f}}, 0.5f);
  Vec2 walker{0.0f, 0.0f};
  for (int frame = 0; frame < 60 * 20; ++frame) {
    far.Target(walker, 1.0f / 60.0f);
    walker.x += 1.0f / 60.0f;
  }
  EXPECT_EQ(far.index(), 0u);
}

TEST(SweepPath, WithNoPointsStaysPut) {
  SweepPath path({}, 0.5f);
  const Vec2 here{3.0f, 4.0f};
  EXPECT_EQ(path.Target(here, 1.0f / 60.0f), here);
}

}  // namespace
}  // namespace fc
