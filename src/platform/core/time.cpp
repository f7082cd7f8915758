/*
 * Advances the frame clock by one frame, cutting the length before scaling it, so at scale 2 a
 * frame adds at most 2/3 s.
 */
#include "platform/core/time.h"

namespace fc {

void Time::BeginFrame(float unscaledSeconds) {
  if (unscaledSeconds < 0.0f) unscaledSeconds = 0.0f;
  if (unscaledSeconds > kMaximumDeltaTime) unscaledSeconds = kMaximumDeltaTime;
  unscaledDeltaTime_ = unscaledSeconds;
  deltaTime_ = unscaledSeconds * timeScale_;
  unscaledTime_ += static_cast<double>(unscaledSeconds);
  time_ += static_cast<double>(deltaTime_);
  ++frameCount_;
}

}  // namespace fc
