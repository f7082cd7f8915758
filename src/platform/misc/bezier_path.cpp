/*
 * Keeps three arrays in step: anchors, handles and running lengths. SetPoints sizes them and
 * MovePoint changes one anchor in place; both then rerun PlaceControls and Measure, in that order
 * because Measure samples the curve through the handles. GetLocalPointAtTime only reads the
 * finished arrays, and GetPointAtTime passes its result through the object's transform.
 */
#include "platform/misc/bezier_path.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"

namespace fc {

namespace {

Vec3 CubicPoint(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float u) {
  const float v = 1.0f - u;
  return p0 * (v * v * v) + p1 * (3.0f * v * v * u) + p2 * (3.0f * v * u * u) + p3 * (u * u * u);
}

}  // namespace

// With fewer than 2 anchors the path stays empty: its length is 0 and its local points are all
// zero.
BezierPath::BezierPath(std::vector<Vec3> localAnchors) { SetPoints(std::move(localAnchors)); }

bool BezierPath::SetPoints(std::vector<Vec3> localAnchors) {
  if (localAnchors.size() < 2) {
    LogError("BezierPath: a path needs at least 2 anchors, got " +
             FormatInt(static_cast<long long>(localAnchors.size())) + "; path left as it was");
    return false;
  }
  anchors_ = std::move(localAnchors);
  const std::size_t segments = anchors_.size() - 1;
  // Three anchors make 2 segments, so 4 handles and 2 * 32 + 1 = 65 running lengths.
  handles_.resize(2 * segments);
  cumulative_.resize(segments * kSamplesPerSegment + 1);
  Rebuild();
  return true;
}

int BezierPath::NumPoints() const { return static_cast<int>(anchors_.size()); }

Vec3 BezierPath::GetPoint(int i) const {
  if (i < 0 || i >= NumPoints()) {
    LogError("BezierPath: no anchor " + FormatInt(i) + " in a path of " + FormatInt(NumPoints()));
    return Vec3::Zero();
  }
  return anchors_[static_cast<std::size_t>(i)];
}

void BezierPath::MovePoint(int i, Vec3 localPosition) {
  if (i < 0 || i >= NumPoints()) {
    LogError("BezierPath: cannot move anchor " + FormatInt(i) + " of a path of " + FormatInt(NumPoints()));
    return;
  }
  anchors_[static_cast<std::size_t>(i)] = localPosition;
  // All handles and cuts are recomputed, so the cost of a move grows with the number of anchors.
  Rebuild();
}

float BezierPath::length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }

Vec3 BezierPath::GetPointAtTime(float t) const { return transform().TransformPoint(GetLocalPointAtTime(t)); }

Vec3 BezierPath::GetLocalPointAtTime(float t) const {
  if (anchors_.empty()) return Vec3::Zero();
  if (!(t > 0.0f)) return anchors_.front();  // also a time that is not a number
  if (t >= 1.0f) return anchors_.back();
  const float total = length();
  // The length is 0 when all anchors coincide; any of them is then the answer.
  if (total <= 0.0f) return anchors_.front();
  const float distance = t * total;
  // The first cut whose running length reaches the distance; the point lies
  // between it and the cut before.
  const auto after = std::lower_bound(cumulative_.begin() + 1, cumulative_.end(), distance);
  // The search began at index 1, so cut - 1 is a valid index; the min keeps cut on the last entry
  // if the search runs off the end.
  const auto cut = static_cast<int>(
      std::min<std::ptrdiff_t>(after - cumulative_.begin(), static_cast<std::ptrdiff_t>(cumulative_.size()) - 1));
  const float before = cumulative_[static_cast<std::size_t>(cut - 1)];
  const float piece = cumulative_[static_cast<std::size_t>(cut)] - before;
  const float share = piece > 0.0f ? (distance - before) / piece : 0.0f;
  // Cut 40 with share 0.5 gives segment 39 / 32 = 1, step 7 and u = 7.5 / 32. Taking 1 off first
  // keeps cut 32 in segment 0, as its last piece.
  const int segment = (cut - 1) / kSamplesPerSegment;
  const int step = (cut - 1) % kSamplesPerSegment;
  const float u = (static_cast<float>(step) + share) / static_cast<float>(kSamplesPerSegment);
  return SegmentPoint(segment, u);
}

Vec3 BezierPath::SegmentPoint(int segment, float u) const {
  const auto s = static_cast<std::size_t>(segment);
  return CubicPoint(anchors_[s], handles_[2 * s], handles_[2 * s + 1], anchors_[s + 1], u);
}

void BezierPath::Rebuild() {
  PlaceControls();
  Measure();
}

void BezierPath::PlaceControls() {
  const std::size_t n = anchors_.size();
  // Inner anchors: handles along the chord of the neighbours, each reaching
  // a share of its own segment, so the curve has one direction there.
  for (std::size_t i = 1; i + 1 < n; ++i) {
    const Vec3 chord = anchors_[i + 1] - anchors_[i - 1];
    // When both neighbours coincide there is no chord, and both handles fall on the anchor itself.
    const Vec3 direction = chord.SqrLength() > 0.0f ? chord.Normalized() : Vec3::Zero();
    const float back = Vec3::Distance(anchors_[i], anchors_[i - 1]) * kControlSpacing;
    const float ahead = Vec3::Distance(anchors_[i + 1], anchors_[i]) * kControlSpacing;
    // Anchor i ends segment i - 1 and starts segment i: anchor 1 sets handles 1 and 2.
    handles_[2 * (i - 1) + 1] = anchors_[i] - direction * back;
    handles_[2 * i] = anchors_[i] + direction * ahead;
  }
  // End anchors: halfway to the neighbour's handle on their segment (a
  // third of the way to the neighbour when that is an end too).
  const std::size_t last = n - 1;
  // With no inner anchor, neither handle is set yet for the other to aim at. Thirds also make the
  // point move evenly with u.
  if (n == 2) {
    handles_[0] = anchors_[0] + (anchors_[1] - anchors_[0]) * (1.0f / 3.0f);
    handles_[1] = anchors_[1] + (anchors_[0] - anchors_[1]) * (1.0f / 3.0f);
    return;
  }
  // Must follow the loop, which sets the inner handles read here.
  handles_[0] = anchors_[0] + (handles_[1] - anchors_[0]) * 0.5f;
  handles_[2 * (last - 1) + 1] = anchors_[last] + (handles_[2 * (last - 1)] - anchors_[last]) * 0.5f;
}

void BezierPath::Measure() {
  const int segments = NumPoints() - 1;
  float running = 0.0f;
  cumulative_[0] = 0.0f;
  for (int s = 0; s < segments; ++s) {
    Vec3 previous = anchors_[static_cast<std::size_t>(s)];
    for (int c = 1; c <= kSamplesPerSegment; ++c) {
      // The last cut has u = 1, the next segment's anchor, so neighbouring segments share one
      // table entry.
      const Vec3 point = SegmentPoint(s, static_cast<float>(c) / static_cast<float>(kSamplesPerSegment));
      running += Vec3::Distance(point, previous);
      cumulative_[static_cast<std::size_t>(s * kSamplesPerSegment + c)] = running;
      previous = point;
    }
  }
}

}  // namespace fc
