// Parameters of an animator: names hash stably, bools, triggers and floats
// are set and read by name or by hash, the controller's defaults hold until
// set, and names the controller lacks are ignored without harm.

#include <gtest/gtest.h>

#include <set>

#include "animator_test_bed.h"

namespace fc {
namespace {

using testing::AnimatorTestBed;
using testing::Param;
using testing::State;
using Type = AnimatorParameterType;

// The two parameters with non-zero defaults let a test tell a default taken from the controller
// from a value that was merely zeroed. There is one state and no transition, so nothing here can
// consume a trigger.
AnimatorController Parameters() {
  AnimatorController c;
  c.name = "Hero";
  c.parameters = {Param("isrunning", Type::Bool), Param("death", Type::Trigger), Param("VelocityZ", Type::Float)};
  AnimatorParameter armed = Param("armed", Type::Bool);
  armed.defaultBool = true;
  AnimatorParameter gain = Param("gain", Type::Float);
  gain.defaultFloat = 2.5f;
  c.parameters.push_back(armed);
  c.parameters.push_back(gain);
  c.states = {State("Idle", 1.0f)};
  c.defaultState = "Idle";
  return c;
}

TEST(StringToHash, IsThe32BitFnv1aOfTheName) {
  // Published FNV-1a test vectors: the hash must not change between runs,
  // builds or machines, since game code keeps hashes in static constants.
  static_assert(Animator::StringToHash("") == static_cast<int>(0x811c9dc5u));
  // Both constants have their top bit set, so as int the hashes are negative. A caller must not
  // treat a negative hash as an error value.
  EXPECT_EQ(Animator::StringToHash("a"), static_cast<int>(0xe40c292cu));
  EXPECT_EQ(Animator::StringToHash("foobar"), static_cast<int>(0xbf9cf968u));
  // The string is put together at run time, so equal hashes show that the characters count and not
  // the address of a literal.
  const std::string built = std::string("Velocity") + "Z";
  EXPECT_EQ(Animator::StringToHash(built), Animator::StringToHash("VelocityZ"));
}

TEST(StringToHash, TellsTheGamesParameterNamesApart) {
  const char* names[] = {"isrunning",    "death",     "idle",      "idleshoot",          "friendIdle",
                         "friendAttack", "friendRun", "VelocityZ", "VelocityX",          "pauseIn",
                         "pauseOut",     "Idle",      "IsRunning", "OnCompleteIdleHose", "ShootCrowdFromAnimEvent"};
  // A set keeps one copy of equal values, so a single collision among the fifteen names would
  // leave it smaller than the array.
  std::set<int> hashes;
  for (const char* name : names) hashes.insert(Animator::StringToHash(name));
  EXPECT_EQ(hashes.size(), std::size(names)) << "names differing only in case must differ too";
}

TEST(AnimatorParameters, BoolsByNameAndByHashAreOneValue) {
  AnimatorTestBed bed;
  bed.Use(Parameters());
  EXPECT_FALSE(bed.animator.GetBool("isrunning"));
  bed.animator.SetBool("isrunning", true);
  EXPECT_TRUE(bed.animator.GetBool(Animator::StringToHash("isrunning")));
  // Written by hash and read back by name, the reverse of the pair above, so both routes must lead
  // to the same stored value.
  bed.animator.SetBool(Animator::StringToHash("isrunning"), false);
  EXPECT_FALSE(bed.animator.GetBool("isrunning"));
  EXPECT_TRUE(bed.animator.GetBool("armed")) << "the controller's default";
}

TEST(AnimatorParameters, TriggersSetAndResetByNameAndByHash) {
  AnimatorTestBed bed;
  bed.Use(Parameters());
  const int death = Animator::StringToHash("death");
  EXPECT_FALSE(bed.animator.IsTriggerSet("death"));
  bed.animator.SetTrigger(death);
  EXPECT_TRUE(bed.animator.IsTriggerSet("death"));
  bed.animator.ResetTrigger("death");
  EXPECT_FALSE(bed.animator.IsTriggerSet(death));
  bed.animator.SetTrigger("death");
  bed.Steps(3, 0.1f);
  EXPECT_TRUE(bed.animator.IsTriggerSet(death)) << "no transition uses it, so it stays set";
}

TEST(AnimatorParameters, FloatsByNameAndByHash) {
  AnimatorTestBed bed;
  bed.Use(Parameters());
  EXPECT_FLOAT_EQ(bed.animator.GetFloat("gain"), 2.5f) << "the controller's default";
  // Without a damping time and a time step the value is set at once, so it can be read back
  // exactly without stepping a frame.
  bed.animator.SetFloat("VelocityZ", 0.75f);
  EXPECT_FLOAT_EQ(bed.animator.GetFloat(Animator::StringToHash("VelocityZ")), 0.75f);
  bed.animator.SetFloat(Animator::StringToHash("VelocityZ"), -0.25f);
  EXPECT_FLOAT_EQ(bed.animator.GetFloat("VelocityZ"), -0.25f);
}

// The two valid values set first act as witnesses: they must come through all the bad writes
// unchanged.
TEST(AnimatorParameters, UnknownNamesAndWrongTypesAreIgnoredAndLoggedOnce) {
  AnimatorTestBed bed;
  bed.Use(Parameters());
  bed.animator.SetBool("isrunning", true);
  bed.animator.SetFloat("VelocityZ", 0.5f);
  LogCapture log;
  for (int i = 0; i < 3; ++i) {
    bed.animator.SetBool("nosuch", true);
    bed.animator.SetTrigger("friendAttack");
    // The form with damping must reject an unknown name just as the plain one does.
    bed.animator.SetFloat("VelocityY", 1.0f, 0.1f, 0.02f);
    bed.animator.SetFloat("isrunning", 3.0f);  // a bool addressed as a float
    // A bare hash has no name to report, so the log line shows the number itself.
    bed.animator.SetTrigger(12345);
  }
  bed.Step(0.1f);
  EXPECT_FALSE(bed.animator.GetBool("nosuch"));
  EXPECT_EQ(bed.animator.GetFloat("VelocityY"), 0.0f);
  EXPECT_TRUE(bed.animator.GetBool("isrunning")) << "a mistyped write leaves the bool alone";
  EXPECT_FLOAT_EQ(bed.animator.GetFloat("VelocityZ"), 0.5f);
  EXPECT_EQ(log.Count("friendAttack"), 1u);
  EXPECT_EQ(log.Count("'isrunning' is a bool, not a float"), 1u);
  EXPECT_EQ(log.Count("hash 12345"), 1u);
  // Three rounds make fifteen bad writes but only five distinct mistakes: nosuch, friendAttack,
  // VelocityY, isrunning used as a float, and the hash 12345. The reads of nosuch and VelocityY
  // above add no lines of their own.
  EXPECT_EQ(log.Count(LogLevel::Error), 5u) << "one line per missing or mistyped parameter";
}

TEST(AnimatorParameters, WithoutAControllerEverythingIsAQuietNoOp) {
  AnimatorTestBed bed;
  bed.animator.SetBool("isrunning", true);
  bed.animator.SetTrigger("death");
  bed.animator.SetFloat("VelocityZ", 1.0f, 0.1f, 0.02f);
  bed.animator.Play("Idle");
  bed.Step(0.1f);
  EXPECT_FALSE(bed.animator.GetBool("isrunning"));
  // With no controller there is no current state, which shows as an empty name and a normalised
  // time of zero.
  EXPECT_EQ(bed.animator.currentStateName(), "");
  EXPECT_EQ(bed.animator.normalizedTime(), 0.0f);
}

TEST(AnimatorParameters, AnotherControllerStartsFromItsDefaults) {
  AnimatorTestBed bed;
  bed.Use(Parameters());
  bed.animator.SetBool("armed", false);
  bed.animator.SetFloat("gain", 9.0f);
  // Moves the state time off zero, so that the zero expected after the swap proves a restart.
  bed.Step(0.25f);
  // Use wraps its argument in a new shared object, so a controller with the same contents still
  // counts as another one. The values are read without a step in between, so the reset must not
  // wait for the next frame.
  bed.Use(Parameters());
  EXPECT_TRUE(bed.animator.GetBool("armed"));
  EXPECT_FLOAT_EQ(bed.animator.GetFloat("gain"), 2.5f);
  EXPECT_EQ(bed.animator.stateTime(), 0.0f);
}

}  // namespace
}  // namespace fc
