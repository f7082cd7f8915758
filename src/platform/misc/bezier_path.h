#pragma once
// A smooth path through anchor points in its object's local space: one cubic
// Bezier segment between each pair of neighbouring anchors, with control
// points set automatically from the neighbours so that the curve passes
// through every anchor without a corner. Sampled by a time 0..1 that runs
// evenly along the path's length.
//
// Control points: at an inner anchor both handles lie on the line through
// it parallel to the chord of its two neighbours, each kControlSpacing of
// its own segment's length away, so the curve turns smoothly through the
// anchor; an end anchor's handle lies halfway to the neighbouring anchor's
// handle on that segment. A 2-anchor path is therefore the straight line
// between them, and evenly spaced anchors on a line give an even line.
//
// Length table: each segment is cut into kSamplesPerSegment straight pieces
// and the running length at each cut is kept. A time t is turned into the
// distance t x length(), found in the table, and the segment parameter is
// interpolated between the two cuts around it, so equal steps of time are
// equal steps of distance along the path (to the table's resolution).
// MovePoint and GetPointAtTime write into and read from storage that the
// path already holds: once built they allocate nothing.

#include <vector>

#include "platform/core/component.h"
#include "platform/core/vec.h"

namespace fc {

class BezierPath : public Component {
 public:
  static constexpr const char* kTypeName = "BezierPath";
  // Straight pieces each segment is measured by.
  static constexpr int kSamplesPerSegment = 32;
  // How far an inner anchor's handles reach, as a share of their segments.
  static constexpr float kControlSpacing = 1.0f / 3.0f;

  BezierPath() = default;
  explicit BezierPath(std::vector<Vec3> localAnchors);

  // Replaces the anchors; fewer than 2 is logged and leaves the path as it was (false).
  bool SetPoints(std::vector<Vec3> localAnchors);
  int NumPoints() const;       // anchors
  Vec3 GetPoint(int i) const;  // anchor i, local space
  // Moves anchor i; its control points follow. An index out of range is
  // logged and ignored. Allocates nothing once the path exists.
  void MovePoint(int i, Vec3 localPosition);
  // The point at fraction t (clamped to 0..1) of the path's length, in world space.
  Vec3 GetPointAtTime(float t) const;
  // The same point in the path's local space (needs no object).
  Vec3 GetLocalPointAtTime(float t) const;
  float length() const;  // in local units

 private:
  // The point of segment s at its own parameter u (0..1), local space.
  Vec3 SegmentPoint(int segment, float u) const;
  // Control points from the anchors, then the length table.
  void Rebuild();
  void PlaceControls();
  void Measure();

  std::vector<Vec3> anchors_;
  // Two handles per segment: segment s runs anchors_[s], handles_[2s],
  // handles_[2s + 1], anchors_[s + 1].
  std::vector<Vec3> handles_;
  // Running length at each cut: cut c of segment s is at index
  // s * kSamplesPerSegment + c, the last entry the whole length.
  std::vector<float> cumulative_;
};

}  // namespace fc
