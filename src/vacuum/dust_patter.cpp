/*
 * Batches a growing count into occasional gains, carrying grains held back by the interval into
 * the next one.
 */
#include "vacuum/dust_patter.h"

#include <algorithm>

namespace fc {

float DustPatter::Heard(std::uint32_t consumedSoFar, double now) {
  // A smaller, late count is ignored, so the subtraction below cannot wrap.
  consumedSoFar_ = std::max(consumedSoFar_, consumedSoFar);
  if (consumedSoFar_ == heard_) return 0.0f;
  if (pattered_ && now - lastPatter_ < static_cast<double>(settings_.interval)) return 0.0f;
  const std::uint32_t grains = consumedSoFar_ - heard_;
  heard_ = consumedSoFar_;
  lastPatter_ = now;
  pattered_ = true;
  const float full = static_cast<float>(std::max(settings_.grainsForFullGain, 1));
  const float share = std::min(static_cast<float>(grains) / full, 1.0f);
  const float quietest = std::clamp(settings_.quietestGain, 0.0f, 1.0f);
  // With the defaults, 10 unheard grains give 0.3 + 0.7 x 0.5 = 0.65.
  return quietest + (1.0f - quietest) * share;
}

}  // namespace fc
