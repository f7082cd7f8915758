#pragma once
// A lawn-mower sweep over a rectangle of the floor: rows along x, spacing
// apart in z, walked end to end with a turn at each end, then the same way
// back, for as long as it is followed. The follower heads for one point at
// a time and moves on once it is within arriveRadius of it, or once it has
// got no closer for stallSeconds (something in the way); time is the
// scene's scaled time, so a pause holds it where it is.

#include <cstddef>
#include <vector>

#include "platform/core/vec.h"

namespace fc {

// An axis-aligned floor rectangle (x, z), size along x and z.
struct FloorRect {
  Vec2 centre;
  Vec2 size;

  Vec2 min() const { return centre - size * 0.5f; }
  Vec2 max() const { return centre + size * 0.5f; }
  bool Contains(Vec2 point) const;
};

// The rectangle shrunk by margin on every side (a side never below 0).
FloorRect Inset(const FloorRect& rect, float margin);
// The part of a inside b; a point of b when they do not overlap.
FloorRect Intersection(const FloorRect& a, const FloorRect& b);

// The corners of the sweep: each row's two ends, rows from the low z side
// to the high one, the first row walked towards +x. A row lies on each
// long edge and the rest are at most spacing apart (spacing cut to at least
// 0.1), so nothing of the rectangle is further than spacing / 2 from a row.
std::vector<Vec2> LawnMowerPoints(const FloorRect& area, float spacing);

class SweepPath {
 public:
  static constexpr float kStallSeconds = 3.0f;
  static constexpr float kProgress = 0.25f;  // getting this much closer counts as progress

  SweepPath(std::vector<Vec2> points, float arriveRadius);

  // The point to walk towards from position after deltaTime more seconds
  // of following. With no points, position itself.
  Vec2 Target(Vec2 position, float deltaTime);
  std::size_t index() const { return index_; }
  const std::vector<Vec2>& points() const { return points_; }

 private:
  void Advance();

  std::vector<Vec2> points_;
  float arriveRadius_;
  std::size_t index_ = 0;
  int direction_ = 1;
  float closest_ = -1.0f;  // nearest approach to the current point; below 0 before the first look
  float sinceProgress_ = 0.0f;
};

}  // namespace fc
