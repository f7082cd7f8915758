// Routines that throw: the error is one line naming the routine's owner,
// that routine ends, and the frame, the other routines and the game go on.

#include <gtest/gtest.h>

#include <new>
#include <stdexcept>
#include <string>

#include "platform/core/component.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/routine/routine.h"

namespace fc {
namespace {

constexpr float kFrame = 0.01f;

// Counts its steps; throws at the given step (0 = its first).
Routine ThrowAtStep(int& steps, int throwingStep) {
  while (true) {
    // The post-increment counts the throwing step as well: with throwingStep 1, step 0 leaves
    // steps at 1, and step 1 raises it to 2 and throws.
    if (steps++ == throwingStep) throw std::runtime_error("hose burst");
    co_await NextFrame{};
  }
}

Routine CountFrames(int& frames) {
  while (true) {
    ++frames;
    co_await NextFrame{};
  }
}

// Waits once before throwing, so the int leaves the routine during a scene step and not inside
// Run.
Routine ThrowAnInt() {
  co_await NextFrame{};
  throw 42;
}

class Pump : public Component {
 public:
  // The routine holds a reference to this field, so the count stays readable here after the
  // routine has ended.
  int steps = 0;
  int throwingStep = 2;
  void Start() override { StartRoutine(ThrowAtStep(steps, throwingStep)); }
};

TEST(RoutineFaults, AScheduledRoutineThatThrowsEndsAloneWithOneErrorLine) {
  Scene scene;
  LogCapture log;
  int throwingSteps = 0;
  int otherFrames = 0;
  // Run takes the first step at once, so step 1, the one that throws, falls into the first
  // scene.Step.
  const RoutineHandle thrower = scene.routines().Run(ThrowAtStep(throwingSteps, 1));
  scene.routines().Run(CountFrames(otherFrames));
  for (int frame = 0; frame < 5; ++frame) ASSERT_NO_THROW(scene.Step(kFrame));

  EXPECT_EQ(throwingSteps, 2) << "no step after the one that threw";
  EXPECT_FALSE(scene.routines().IsRunning(thrower));
  // One step inside Run and one in each of the five ticks make 6.
  EXPECT_EQ(otherFrames, 6) << "the other routine ran every frame";
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
  EXPECT_TRUE(log.Contains("a scheduled routine stopped on an error: hose burst"));
}

TEST(RoutineFaults, AFirstStepThatThrowsStillGivesAHandleThatIsNotRunning) {
  Scene scene;
  LogCapture log;
  int steps = 0;
  RoutineHandle handle;
  // Step 0 runs inside Run, so an escaping exception would leave Run itself and handle would never
  // be assigned.
  ASSERT_NO_THROW(handle = scene.routines().Run(ThrowAtStep(steps, 0)));
  EXPECT_TRUE(handle.valid());
  EXPECT_FALSE(scene.routines().IsRunning(handle));
  EXPECT_EQ(scene.routines().runningCount(), 0u);
  EXPECT_EQ(log.Count("stopped on an error: hose burst"), 1u);
}

TEST(RoutineFaults, TheErrorLineNamesTheComponentAndItsObject) {
  Scene scene;
  LogCapture log;
  Pump& pump = scene.CreateObject("Engine 7").AddComponent<Pump>();
  for (int frame = 0; frame < 5; ++frame) ASSERT_NO_THROW(scene.Step(kFrame));
  // Steps 0 and 1 pass and step 2 throws after counting itself, which gives 3 although five frames
  // ran.
  EXPECT_EQ(pump.steps, 3);
  EXPECT_EQ(scene.routines().CountOwnedBy(&pump), 0u);
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_TRUE(log.Contains("routine of Pump on \"Engine 7\" stopped on an error: hose burst"))
      << log.lines().front().text;
}

TEST(RoutineFaults, ThrowingSomethingThatIsNoStdExceptionIsCaughtToo) {
  Scene scene;
  LogCapture log;
  scene.routines().Run(ThrowAnInt());
  ASSERT_NO_THROW(scene.Step(kFrame));
  // An int carries no what() text, so the line can only say that it was not a std::exception.
  EXPECT_TRUE(log.Contains("not a std::exception"));
}

}  // namespace
}  // namespace fc
