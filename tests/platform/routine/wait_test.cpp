// The wait points of a routine: timed waits on the scaled and the unscaled
// clock, and waits on a condition.

#include <gtest/gtest.h>

#include "platform/core/scene.h"
#include "platform/routine/routine_probes.h"

namespace fc {
namespace {

using fc::testing::Frames;
using fc::testing::NoteAroundWait;

constexpr float kFrame = 0.01f;

TEST(RoutineWaits, TimedWaitsFollowTheirOwnClock) {
  // No tick runs in frame 0, so no wait can end there.
  constexpr std::uint64_t kStillWaiting = 0;
  // The resume frame is the wait divided by the clock's advance per tick, rounded up. At double
  // speed a tick adds 0.02, so 0.05 needs 2.5 ticks and ends at frame 3; at half speed it needs
  // 0.05 / 0.005 = 10. Realtime rows give 5 at any time scale.
  const struct {
    const char* name;
    bool realtime;
    float timeScale;
    float seconds;
    std::uint64_t resumeFrame;  // kStillWaiting: still waiting after 100 frames
  } cases[] = {
      {"scaled, normal speed", false, 1.0f, 0.05f, 5},  {"scaled, double speed", false, 2.0f, 0.05f, 3},
      {"scaled, half speed", false, 0.5f, 0.05f, 10},   {"scaled, paused", false, 0.0f, 0.05f, kStillWaiting},
      {"realtime, normal speed", true, 1.0f, 0.05f, 5}, {"realtime, paused", true, 0.0f, 0.05f, 5},
      {"realtime, double speed", true, 2.0f, 0.05f, 5}, {"zero seconds wait for the next tick", false, 1.0f, 0.0f, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frames frames;
    Scene scene;
    // Set before Run, because the routine reaches its wait inside Run and the whole wait should
    // pass at this scale.
    scene.time().setTimeScale(c.timeScale);
    if (c.realtime) {
      scene.routines().Run(NoteAroundWait(frames, scene.time(), WaitForSecondsRealtime{c.seconds}));
    } else {
      scene.routines().Run(NoteAroundWait(frames, scene.time(), WaitForSeconds{c.seconds}));
    }
    // The second note ends the loop early. A paused wait uses all 100 frames, twenty times the 5
    // that the same wait takes at normal speed.
    for (int i = 0; i < 100 && frames.size() < 2; ++i) scene.Step(kFrame);
    if (c.resumeFrame == kStillWaiting) {
      EXPECT_EQ(frames, (Frames{0}));
      EXPECT_EQ(scene.routines().runningCount(), 1u);
    } else {
      EXPECT_EQ(frames, (Frames{0, c.resumeFrame}));
      EXPECT_EQ(scene.routines().runningCount(), 0u);
    }
  }
}

// Frames go on counting while time stands still: ten ticks at scale 0 add nothing to the wait,
// then frames 11 and 12 add 0.01 each and reach 0.02.
TEST(RoutineWaits, AScaledWaitResumesWhenTimeStartsAgain) {
  Frames frames;
  Scene scene;
  scene.time().setTimeScale(0.0f);
  scene.routines().Run(NoteAroundWait(frames, scene.time(), WaitForSeconds{0.02f}));
  for (int i = 0; i < 10; ++i) scene.Step(kFrame);
  EXPECT_EQ(frames, (Frames{0}));
  scene.time().setTimeScale(1.0f);
  scene.Step(kFrame);
  scene.Step(kFrame);
  EXPECT_EQ(frames, (Frames{0, 12}));
}

TEST(RoutineWaits, ConditionWaitsResumeAtTheFirstTickWhereTheyAreMet) {
  const struct {
    const char* name;
    bool waitUntil;  // WaitUntil(flag), else WaitWhile(flag)
    bool flagAtStart;
    int flipAfterFrames;  // flag flips after this many frames; -1: never
    Frames expected;
  } cases[] = {
      {"WaitUntil already met goes on without a pause", true, true, -1, {0, 0}},
      {"WaitWhile already over goes on without a pause", false, false, -1, {0, 0}},
      {"WaitUntil resumes at the tick after the flag is set", true, false, 3, {0, 4}},
      {"WaitWhile resumes at the tick after the flag clears", false, true, 3, {0, 4}},
      {"WaitUntil never met keeps waiting", true, false, -1, {0}},
      {"WaitWhile always busy keeps waiting", false, true, -1, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Frames frames;
    // Declared before the scene so that it outlives routines still waiting at the end of a case,
    // whose condition refers to it.
    bool flag = c.flagAtStart;
    Scene scene;
    const auto read = [&flag] { return flag; };
    if (c.waitUntil) {
      scene.routines().Run(NoteAroundWait(frames, scene.time(), WaitUntil{read}));
    } else {
      scene.routines().Run(NoteAroundWait(frames, scene.time(), WaitWhile{read}));
    }
    for (int frame = 1; frame <= 8; ++frame) {
      scene.Step(kFrame);
      // The flip comes after the step, so the tick of frame 3 still sees the old value and frame 4
      // is the first to see the new one.
      if (frame == c.flipAfterFrames) flag = !flag;
    }
    EXPECT_EQ(frames, c.expected);
  }
}

// Counts how often its condition is asked while it waits.
Routine WaitCountingChecks(int& checks, bool& flag) {
  // Both captures refer to locals of the test, so the test can read the count and change the flag
  // while the routine waits.
  co_await WaitUntil{[&] {
    ++checks;
    return flag;
  }};
}

TEST(RoutineWaits, AConditionIsCheckedOncePerTickWhileWaiting) {
  int checks = 0;
  bool flag = false;
  Scene scene;
  scene.routines().Run(WaitCountingChecks(checks, flag));
  EXPECT_EQ(checks, 1) << "checked once when the wait begins";
  for (int i = 0; i < 5; ++i) scene.Step(kFrame);
  // The check at the start of the wait plus one for each of five ticks. The next tick makes the
  // seventh, finds the flag set and ends the routine.
  EXPECT_EQ(checks, 6);
  flag = true;
  scene.Step(kFrame);
  scene.Step(kFrame);
  EXPECT_EQ(checks, 7) << "no checks after the routine ended";
  EXPECT_EQ(scene.routines().runningCount(), 0u);
}

}  // namespace
}  // namespace fc
