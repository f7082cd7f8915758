#include "vacuum/ik.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>

#include "platform/core/log.h"

namespace fc {
namespace {

// A backward pass ending this close (squared) to its target ends the solve.
constexpr float kReachedSqrDistance = 0.0001f;
// A backward pass of this iteration or a later one ends the solve.
constexpr int kLastIterations = 100;

}  // namespace

int IK::Solve(std::span<Vec3> positions, Vec3 target) {
  const std::size_t n = positions.size();
  if (n < 3) {
    LogError("IK: a chain needs at least 3 points, got " + FormatInt(static_cast<long long>(n)) +
             "; it is left as it is");
    return 0;
  }
  if (!hasCalculatedLengths) {
    hasCalculatedLengths = true;
    lengths.resize(n - 1);
    totalLength = 0.0f;
    for (std::size_t i = 0; i + 1 < n; ++i) {
      lengths[i] = Vec3::Distance(positions[i + 1], positions[i]);
      totalLength += lengths[i];
    }
  }
  if (const std::size_t measured = lengths.size() + 1; measured != n) {
    LogError("IK: the chain has " + FormatInt(static_cast<long long>(n)) + " points but its lengths were measured on " +
             FormatInt(static_cast<long long>(measured)) + "; it is left as it is");
    return 0;
  }

  const Vec3 root = positions[0];
  if (Vec3::Distance(target, root) >= totalLength) {
    // Out of reach: the chain points straight at the target and falls short.
    const Vec3 dir = (target - root).Normalized();
    for (std::size_t i = 1; i < n; ++i) positions[i] = positions[i - 1] + dir * lengths[i - 1];
    return 0;
  }

  // Each pass starts from one end of the chain and aims at the other; the
  // solve ends after a backward pass that brought the far end close enough
  // to the target, or after the backward pass of the last iteration.
  Vec3 anchor = target;
  Vec3 reachTarget = root;
  bool forwardPass = true;
  for (int iteration = 0;; ++iteration) {
    SolvePass(positions, anchor, forwardPass, iteration);
    if (!forwardPass &&
        (iteration >= kLastIterations || (positions[n - 1] - reachTarget).SqrLength() <= kReachedSqrDistance)) {
      return iteration + 1;
    }
    std::swap(anchor, reachTarget);
    forwardPass = !forwardPass;
  }
}

void IK::SolvePass(std::span<Vec3> positions, Vec3 anchor, bool forwardPass, int iteration) {
  // Reversing both arrays lets every pass lay the chain out from index 0;
  // a solve runs an even number of passes, so they end in their own order.
  std::reverse(positions.begin(), positions.end());
  std::reverse(lengths.begin(), lengths.end());
  positions[0] = anchor;

  const std::size_t n = positions.size();
  const float fade = std::exp(-10.0f * static_cast<float>(iteration) / 99.0f);
  const Vec3 bias = forwardPass ? startBiasDir : endBiasDir;
  const Vec3 down{0.0f, -1.0f, 0.0f};
  for (std::size_t i = 0; i + 1 < n; ++i) {
    Vec3 dir = (positions[i + 1] - positions[i]).Normalized();
    if (useDirBias) {
      // Near the anchor the segment leans towards the bias; further along
      // it sags downwards.
      const float t = static_cast<float>(i) / static_cast<float>(n - 2);
      dir = (dir + bias * (std::exp(-t * w1) * fade) + down * ((1.0f - std::exp(-t * w2)) * fade)).Normalized();
    }
    positions[i + 1] = positions[i] + dir * lengths[i];
    positions[i + 1].y = std::max(0.0f, positions[i + 1].y);
  }
}

}  // namespace fc
