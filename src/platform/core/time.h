#pragma once
// The frame clock. The scene advances it; logic reads it and never reads the
// wall clock. Inside a physics step deltaTime() is the fixed step length.

#include <cstdint>

namespace fc {

class Time {
 public:
  // Scaled length of the current frame (the fixed step inside a physics step).
  float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
  // Length of the current frame, ignoring the time scale.
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float seconds) { fixedDeltaTime_ = seconds > 0.0f ? seconds : fixedDeltaTime_; }
  float timeScale() const { return timeScale_; }
  // Negative scales are taken as 0.
  void setTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
  // Scaled seconds since the scene started.
  double time() const { return time_; }
  // Unscaled seconds since the scene started.
  double unscaledTime() const { return unscaledTime_; }
  // Frames begun since the scene started; the first frame is frame 1.
  std::uint64_t frameCount() const { return frameCount_; }
  bool inFixedStep() const { return inFixedStep_; }
  // Longest frame the clock accepts; longer frames are cut to it so that a
  // stall cannot trigger a burst of physics steps.
  static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;

  // Driven by the scene's frame loop.
  void BeginFrame(float unscaledSeconds);
  void SetInFixedStep(bool inStep) { inFixedStep_ = inStep; }

 private:
  float deltaTime_ = 0.0f;
  float unscaledDeltaTime_ = 0.0f;
  float fixedDeltaTime_ = 0.02f;
  float timeScale_ = 1.0f;
  double time_ = 0.0;
  double unscaledTime_ = 0.0;
  std::uint64_t frameCount_ = 0;
  bool inFixedStep_ = false;
};

}  // namespace fc
