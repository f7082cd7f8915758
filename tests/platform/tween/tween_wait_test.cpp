// Tweens as the scene runs them, and stepped routines that wait for them.

#include "platform/tween/tween_wait.h"

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/core/time.h"
#include "platform/routine/scheduler.h"
#include "platform/tween/tween.h"

namespace fc {
namespace {

// Checks that a coroutine can wait for a tween and that a scene feeds tweens from both its clocks.
// The coroutine here suspends on the tween and raises the caller's counter when the wait ends, so
// the counter tells in which frame it resumed; it is held by reference and must outlive the
// routine. Frames advances time, tweens and routines together, while the last test uses a real
// Scene.
Routine WaitThenCount(Tween tween, int& resumed) {
  co_await WaitForTween(tween);
  ++resumed;
}

struct Frames {
  Time time;
  // Built from time, so time has to stay declared above it.
  RoutineScheduler routines{time};
  TweenManager tweens;

  void Step(float seconds) {
    time.BeginFrame(seconds);
    // Tweens update before the routines tick, so a routine sees a tween that ended in this very
    // frame. The other order would resume it a frame late.
    tweens.Update(time.deltaTime(), time.unscaledDeltaTime());
    routines.Tick();
  }
};

TEST(TweenWait, ARoutineResumesInTheFrameTheTweenCompletes) {
  Frames f;
  float v = 0.0f;
  Tween t = f.tweens.To<float>([&] { return v; }, [&](float n) { v = n; }, 1.0f, 0.25f);
  int resumed = 0;
  f.routines.Run(WaitThenCount(t, resumed));
  f.Step(0.1f);
  f.Step(0.1f);
  EXPECT_EQ(resumed, 0);
  // 0.3 s in total passes the 0.25 s duration; the 0.2 s before did not.
  f.Step(0.1f);
  EXPECT_EQ(resumed, 1);
}

TEST(TweenWait, KilledTweensAndEmptyHandlesEndTheWait) {
  Frames f;
  Tween t = f.tweens.DelayedCall(10.0f, [] {});
  int resumed = 0;
  f.routines.Run(WaitThenCount(t, resumed));
  f.Step(0.1f);
  EXPECT_EQ(resumed, 0);
  t.Kill();
  // Only 0.2 s of the 10 s have passed, so it is the kill that ends the wait.
  f.Step(0.1f);
  EXPECT_EQ(resumed, 1);

  f.routines.Run(WaitThenCount(Tween{}, resumed));
  EXPECT_EQ(resumed, 2) << "nothing to wait for: the routine goes on in its first step";
}

TEST(TweenWait, ARoutineWaitsForASequenceToo) {
  Frames f;
  Sequence s = f.tweens.NewSequence();
  s.AppendInterval(0.15f);
  int resumed = 0;
  f.routines.Run(WaitThenCount(s, resumed));
  f.Step(0.1f);
  EXPECT_EQ(resumed, 0);
  f.Step(0.1f);
  EXPECT_EQ(resumed, 1);
}

TEST(SceneTweens, TheSceneUpdatesTweensOnItsTwoClocks) {
  Scene scene;
  float scaled = 0.0f;
  float unscaled = 0.0f;
  scene.tweens().To<float>([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f).SetEase(Ease::Linear);
  scene.tweens()
      .To<float>([&] { return unscaled; }, [&](float v) { unscaled = v; }, 1.0f, 1.0f)
      .SetEase(Ease::Linear)
      .SetUpdate(true);
  scene.Step(0.25f);
  EXPECT_NEAR(scaled, 0.25f, 1e-5f);
  EXPECT_NEAR(unscaled, 0.25f, 1e-5f);
  scene.time().setTimeScale(0.0f);
  scene.Step(0.25f);
  EXPECT_NEAR(scaled, 0.25f, 1e-5f) << "time scale 0 halts scaled tweens";
  EXPECT_NEAR(unscaled, 0.5f, 1e-5f);
  scene.time().setTimeScale(2.0f);
  // At scale 2 the scaled value gains 0.5 and the unscaled one 0.25, so both meet at 0.75.
  scene.Step(0.25f);
  EXPECT_NEAR(scaled, 0.75f, 1e-5f);
  EXPECT_NEAR(unscaled, 0.75f, 1e-5f);
}

}  // namespace
}  // namespace fc
