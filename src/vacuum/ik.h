#pragma once
// A two-pass chain solver: it keeps the segment lengths of a chain of points,
// holds the first point (the root) in place and brings the last one to a
// target. Passes alternate between working from the target end (forward)
// and from the root end (backward). With useDirBias each pass leans its
// first segments towards a preferred direction and lets the rest sag
// downwards; both effects fade out as the passes go on. Points a pass moves
// never go below the floor plane y = 0; the anchors themselves are not
// clamped.
//
// The segment lengths are measured on the first call only, so one IK always
// solves chains of the same rest shape. Only that first call allocates.

#include <span>
#include <vector>

#include "platform/core/vec.h"

namespace fc {

class IK {
 public:
  // The most passes one solve runs: it ends after the backward pass of
  // iteration 101 at the latest.
  static constexpr int kMaxPasses = 102;

  Vec3 startBiasDir;  // preferred direction at the target end (forward passes)
  Vec3 endBiasDir;    // preferred direction at the root end (backward passes)
  bool useDirBias = false;
  float w1 = 0.0f;  // how fast the direction bias falls off along the chain
  float w2 = 0.0f;  // how fast the downward sag grows along the chain
  bool hasCalculatedLengths = false;
  std::vector<float> lengths;
  float totalLength = 0.0f;

  // Solves the chain in place (positions[0] the root, stays; the last point
  // brought to target). Returns the passes run: 0 when out of reach, where
  // the chain is laid straight from the root towards the target instead.
  // A chain of fewer than 3 points, or one whose point count differs from
  // the measured chain's, is logged and left as it is (0).
  int Solve(std::span<Vec3> positions, Vec3 target);

 private:
  // One pass: reverses positions and lengths, puts the anchor first and
  // lays the segments out from it.
  void SolvePass(std::span<Vec3> positions, Vec3 anchor, bool forwardPass, int iteration);
};

}  // namespace fc
