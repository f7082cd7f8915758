/*
 * Shapes a floor rectangle, turns it into a list of row ends and walks that list back and forth.
 * SweepPath keeps its place between calls: Target measures the distance to the current point and
 * calls Advance on arrival or on a stall, and Advance alone moves the index.
 */
#include "app/autoplay/sweep_path.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace fc {

namespace {

constexpr float kMinimumSpacing = 0.1f;

}  // namespace

bool FloorRect::Contains(Vec2 point) const {
  const Vec2 low = min();
  const Vec2 high = max();
  return point.x >= low.x && point.x <= high.x && point.y >= low.y && point.y <= high.y;
}

FloorRect Inset(const FloorRect& rect, float margin) {
  return {rect.centre, {std::max(0.0f, rect.size.x - 2.0f * margin), std::max(0.0f, rect.size.y - 2.0f * margin)}};
}

FloorRect Intersection(const FloorRect& a, const FloorRect& b) {
  const Vec2 aLow = a.min();
  const Vec2 aHigh = a.max();
  const Vec2 bLow = b.min();
  const Vec2 bHigh = b.max();
  // Each axis clamped into b, so rectangles that miss each other meet in
  // b's nearest edge or corner.
  const float lowX = std::clamp(aLow.x, bLow.x, bHigh.x);
  // Clamping from lowX keeps the size from going negative: a spanning 0 to 4 against b spanning 6
  // to 10 gives 6 and 6, a zero width on b's edge.
  const float highX = std::clamp(aHigh.x, lowX, bHigh.x);
  const float lowZ = std::clamp(aLow.y, bLow.y, bHigh.y);
  const float highZ = std::clamp(aHigh.y, lowZ, bHigh.y);
  return {{(lowX + highX) * 0.5f, (lowZ + highZ) * 0.5f}, {highX - lowX, highZ - lowZ}};
}

std::vector<Vec2> LawnMowerPoints(const FloorRect& area, float spacing) {
  const float step = std::max(kMinimumSpacing, spacing);
  const Vec2 low = area.min();
  const Vec2 high = area.max();
  // Rounding up only tightens the rows: a depth of 10 at step 4 gives 3 gaps and 4 rows, 3.33
  // apart. Zero depth gives a single row, which must skip the division by rows - 1 below.
  const int gaps = static_cast<int>(std::ceil(area.size.y / step));
  const int rows = std::max(1, gaps + 1);
  std::vector<Vec2> points;
  points.reserve(static_cast<std::size_t>(rows) * 2);
  for (int row = 0; row < rows; ++row) {
    const float z =
        rows == 1 ? area.centre.y : low.y + area.size.y * static_cast<float>(row) / static_cast<float>(rows - 1);
    const bool eastward = row % 2 == 0;
    points.push_back({eastward ? low.x : high.x, z});
    points.push_back({eastward ? high.x : low.x, z});
  }
  return points;
}

SweepPath::SweepPath(std::vector<Vec2> points, float arriveRadius)
    : points_(std::move(points)), arriveRadius_(arriveRadius) {}

void SweepPath::Advance() {
  closest_ = -1.0f;
  sinceProgress_ = 0.0f;
  // A lone point has no neighbour, so stepping would take the index out of range; only the stall
  // tracking restarts.
  if (points_.size() < 2) return;
  // Back the same way from either end.
  if ((direction_ > 0 && index_ + 1 == points_.size()) || (direction_ < 0 && index_ == 0)) direction_ = -direction_;
  index_ = direction_ > 0 ? index_ + 1 : index_ - 1;
}

Vec2 SweepPath::Target(Vec2 position, float deltaTime) {
  if (points_.empty()) return position;
  float distance = Vec2::Distance(position, points_[index_]);
  if (distance <= arriveRadius_) {
    Advance();
    distance = Vec2::Distance(position, points_[index_]);
  }
  // Measured against the best approach so far, not the last frame, so slow creeping adds up: from
  // 5.0 the timer restarts once the distance drops below 4.75. Advance makes closest_ negative, so
  // a new point always starts with a fresh timer.
  if (closest_ < 0.0f || distance < closest_ - kProgress) {
    closest_ = distance;
    sinceProgress_ = 0.0f;
  } else {
    sinceProgress_ += deltaTime;
    if (sinceProgress_ >= kStallSeconds) Advance();
  }
  return points_[index_];
}

}  // namespace fc
