/*
 * Keeps debug lines in one list, which BeginFrame prunes by scene time.
 */
#include "platform/render/debug_lines.h"

#include <cmath>

#include "platform/core/scene.h"

namespace fc {

void DebugLines::DrawLine(Vec3 start, Vec3 end, Rgba color, float seconds) {
  // Negative, NaN and infinite durations become one-frame lines too.
  const bool timed = std::isfinite(seconds) && seconds > 0.0f;
  // Expiry counts from the time of the latest BeginFrame.
  lines_.push_back({start, end, color, now_ + (timed ? static_cast<double>(seconds) : 0.0), !timed});
}

void DebugLines::BeginFrame(Scene& scene) {
  now_ = scene.time().time();
  std::erase_if(lines_, [this](const Line& line) { return line.oneFrame || line.expires < now_; });
}

}  // namespace fc
