// Loading animation controllers: the shipped file loads and plays as the
// game expects, and every rule of the data is enforced with a one-line
// message naming the file, the field and the rule.

#include "app/data/animator_data.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/data/data_error.h"
#include "platform/anim/animator.h"
#include "platform/core/scene.h"
#include "platform/core/scratch_directory.h"

namespace fc {
namespace {

using nlohmann::json;

// Checks animation controllers from two sources: the shipped animators.json and a small JSON text
// built in memory. The shipped file is first read as plain data, then played by attaching a
// controller to an Animator in a Scene, setting parameters and stepping the scene by hand. The
// small document is written to a scratch directory and loaded back, once as it stands and then
// once for each table row with a single edit. Both go through LoadAnimatorControllers, which takes
// the path to open and the name to show in errors. Tests share no state: controllers, scenes and
// documents are built anew for each.
const char* kShipped = FIRECREW_TEST_ASSETS "/animators.json";

TEST(ShippedAnimators, LoadWithTheParametersAndEventsTheGameUses) {
  const auto controllers = LoadAnimatorControllers(kShipped, "animators.json");
  // The count is exact, so a controller added to the shipped file needs a row in the table below
  // as well.
  ASSERT_EQ(controllers.size(), 4u);
  // A row gives a minimum: a controller may have more parameters or events than listed and still
  // pass.
  struct Expected {
    const char* controller;
    std::vector<const char*> parameters;
    const char* eventFunction;  // "" = none required
  };
  const Expected expected[] = {
      {"Player", {"isrunning", "death", "idle", "idleshoot", "VelocityZ", "VelocityX"}, "OnCompleteIdleHose"},
      {"Crew",
       {"isrunning", "death", "idle", "idleshoot", "friendIdle", "friendAttack", "friendRun", "VelocityZ", "VelocityX"},
       "ShootCrowdFromAnimEvent"},
      {"Civilian", {"isrunning", "death", "idle"}, ""},
      {"PausePanel", {"pauseIn", "pauseOut"}, "ResumePauseComplete"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.controller);
    // Stops the test here if the controller is absent, because at() on the next line would throw
    // instead of giving a readable failure.
    ASSERT_EQ(controllers.count(e.controller), 1u);
    const AnimatorController& c = *controllers.at(e.controller);
    // The key in the map and the name stored inside the controller have to agree.
    EXPECT_EQ(c.name, e.controller);
    for (const char* p : e.parameters) EXPECT_GE(c.FindParameter(p), 0) << p;
    EXPECT_GE(c.FindState(c.defaultState), 0);
    if (*e.eventFunction == '\0') continue;
    // The event may sit on a clip of whichever state; the table fixes only that the controller can
    // raise it.
    bool found = false;
    for (const AnimatorState& s : c.states) {
      for (const AnimationEvent& ev : s.clip.events) found = found || ev.function == e.eventFunction;
    }
    EXPECT_TRUE(found) << e.eventFunction;
  }
  const AnimatorController& player = *controllers.at("Player");
  const AnimatorState& idleShoot = player.states[static_cast<size_t>(player.FindState("IdleShoot"))];
  EXPECT_FALSE(idleShoot.clip.loop);
  ASSERT_EQ(idleShoot.clip.events.size(), 1u);
  // Compared exactly, without a tolerance: changing the clip's length in the data means moving the
  // event with it. An event time equal to the length is still within the allowed range.
  EXPECT_EQ(idleShoot.clip.events[0].time, idleShoot.clip.length) << "the hose is put down at the clip's end";
  EXPECT_EQ(player.states[static_cast<size_t>(player.FindState("Death"))].clip.pose, PoseKind::Fall);
}

// The shipped controllers driven as the game drives them.
class ShippedPlayback : public ::testing::Test {
 protected:
  // The reference stays usable for the whole test because the object lives in the fixture's scene.
  // The scene is declared after the controllers and so is destroyed before them.
  Animator& Spawn(const std::string& controller) {
    Animator& a = scene.CreateObject(controller).AddComponent<Animator>();
    a.controller = controllers.at(controller);
    return a;
  }
  // Steps in fixed frames of 0.02 s, so Run(1.0f) makes about 50 steps; rounding in the float sum
  // can add one. Callers therefore ask for more time than a clip needs and don't count frames.
  void Run(float seconds) {
    for (float t = 0.0f; t < seconds; t += 0.02f) scene.Step(0.02f);
  }
  std::map<std::string, std::shared_ptr<const AnimatorController>> controllers =
      LoadAnimatorControllers(kShipped, "animators.json");
  Scene scene;
};

TEST_F(ShippedPlayback, PlayerIdleShootEndsWithItsEventAndFallsBackToIdle) {
  Animator& player = Spawn("Player");
  int completed = 0;
  // The callback holds a reference to a local of the test, so the scene must not be stepped once
  // the test body has returned. The other bound events here work the same way.
  player.BindEvent("OnCompleteIdleHose", [&completed] { ++completed; });
  player.SetTrigger(Animator::StringToHash("idleshoot"));
  // One step is enough to take the trigger and enter the state. The longer run below then carries
  // the clip past its end, where its event must fire once even though the state is being left.
  scene.Step(0.02f);
  EXPECT_EQ(player.currentStateName(), "IdleShoot");
  Run(1.0f);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(player.currentStateName(), "Idle");
}

TEST_F(ShippedPlayback, PlayerWalksWhileMovingAndDiesFromAnyState) {
  Animator& player = Spawn("Player");
  // The value is set again before each step, and the state is looked at only after ten of them, so
  // Walk need not begin on the very first frame. The negative value checks that movement to the
  // minus side counts as walking too.
  for (int i = 0; i < 10; ++i) {
    player.SetFloat("VelocityX", -1.0f, 0.01f, 0.02f);  // side-stepping to the left
    scene.Step(0.02f);
  }
  EXPECT_EQ(player.currentStateName(), "Walk");
  for (int i = 0; i < 10; ++i) {
    player.SetFloat("VelocityX", 0.0f, 0.01f, 0.02f);
    scene.Step(0.02f);
  }
  EXPECT_EQ(player.currentStateName(), "Idle");
  player.SetTrigger("death");
  // After two seconds the fall has reached its full 90 degrees and the state is still Death: it
  // does not return to Idle by itself in that time, and the trigger below is what brings it back.
  Run(2.0f);
  EXPECT_EQ(player.currentStateName(), "Death");
  EXPECT_FLOAT_EQ(player.pose().fallAngle, 90.0f);
  player.SetTrigger("idle");  // play restarts after game over
  scene.Step(0.02f);
  EXPECT_EQ(player.currentStateName(), "Idle");
}

TEST_F(ShippedPlayback, CrewAttackThrowsOnceAtItsReleaseMoment) {
  Animator& crew = Spawn("Crew");
  int throws = 0;
  crew.BindEvent("ShootCrowdFromAnimEvent", [&] {
    ++throws;
    // Ties the event's place in the shipped clip to kThrowReleasePhase; move one and the other
    // must follow. The tolerance covers a frame that lands past the event: in a 1 s clip at speed
    // 1, a 0.02 s step overshoots by at most 0.02 of the clip.
    EXPECT_NEAR(crew.normalizedTime(), kThrowReleasePhase, 0.05f);
  });
  crew.SetTrigger("friendAttack");
  // Long enough for a second throw to show if the attack repeated; one throw and a return to Idle
  // prove that a trigger is good for one attack.
  Run(2.0f);
  EXPECT_EQ(throws, 1);
  EXPECT_EQ(crew.currentStateName(), "Idle");
}

TEST_F(ShippedPlayback, PausePanelSlidesInAndOutAtTimeScaleZero) {
  Animator& panel = Spawn("PausePanel");
  // With the time scale at zero the scaled time stands still, so the panel can move only on
  // unscaled time. Without this flag the slide would not advance and the resume event would not
  // arrive.
  panel.updateUnscaled = true;
  int resumed = 0;
  panel.BindEvent("ResumePauseComplete", [&resumed] { ++resumed; });
  scene.time().setTimeScale(0.0f);
  panel.SetTrigger("pauseIn");
  Run(1.0f);
  // The panel stays in PauseIn for as long as nobody asks it to leave; only pauseOut starts the
  // way back to Hidden.
  EXPECT_EQ(panel.currentStateName(), "PauseIn");
  panel.SetTrigger("pauseOut");
  Run(1.0f);
  EXPECT_EQ(resumed, 1);
  EXPECT_EQ(panel.currentStateName(), "Hidden");
}

// A small valid file that each bad case edits in one place.
json ValidDocument() {
  return json::parse(R"({"controllers": {"Hero": {
    "parameters": [{"name": "run", "type": "bool", "default": true},
                   {"name": "death", "type": "trigger"},
                   {"name": "speed", "type": "float", "default": 0.5}],
    "states": [{"name": "Idle", "clip": {"length": 1.0, "events": [{"time": 0.5, "function": "Step"}]}},
               {"name": "Death", "speed": 1.5, "clip": {"length": 2.0, "loop": false, "pose": "fall"}}],
    "defaultState": "Idle",
    "transitions": [{"from": "Any", "to": "Death", "conditions": [{"parameter": "death", "mode": "trigger"}]},
                    {"from": "Death", "to": "Idle", "exitTime": 1.0,
                     "conditions": [{"parameter": "speed", "mode": "greater", "threshold": 0.2}]}]}}})");
}

TEST(AnimatorData, TheSmallFileReadsEveryField) {
  testing::ScratchDirectory dir("animators");
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the loader opens it. A named stream would have to be closed first.
  std::ofstream(dir / "a.json") << ValidDocument().dump();
  const auto controllers = LoadAnimatorControllers(dir / "a.json", "a.json");
  const AnimatorController& c = *controllers.at("Hero");
  ASSERT_EQ(c.parameters.size(), 3u);
  EXPECT_TRUE(c.parameters[0].defaultBool);
  EXPECT_EQ(c.parameters[1].type, AnimatorParameterType::Trigger);
  EXPECT_FLOAT_EQ(c.parameters[2].defaultFloat, 0.5f);
  ASSERT_EQ(c.states.size(), 2u);
  EXPECT_EQ(c.states[0].clip.name, "Idle") << "a clip is named after its state by default";
  EXPECT_TRUE(c.states[0].clip.loop);
  EXPECT_EQ(c.states[0].clip.pose, PoseKind::Idle);
  EXPECT_FLOAT_EQ(c.states[1].speed, 1.5f);
  EXPECT_EQ(c.states[1].clip.pose, PoseKind::Fall);
  ASSERT_EQ(c.transitions.size(), 2u);
  EXPECT_FALSE(c.transitions[0].hasExitTime);
  EXPECT_TRUE(c.transitions[1].hasExitTime);
  EXPECT_EQ(c.transitions[1].conditions[0].mode, AnimatorCondition::Mode::Greater);
  EXPECT_FLOAT_EQ(c.transitions[1].conditions[0].threshold, 0.2f);
}

// One edit to the valid document and the error it must cause. The name also becomes part of the
// test's name, so it must be unique and made of letters, digits or underscores.
struct BadCase {
  const char* name;
  const char* pointer;
  json value;  // discarded = remove the member
  const char* field;
  const char* rule;
};

class BadAnimatorData : public ::testing::TestWithParam<BadCase> {};

// A marker distinct from JSON null, so a row could still set a member to null rather than remove
// it.
const json kRemove = json::value_t::discarded;

TEST_P(BadAnimatorData, IsRejectedWithOneLineNamingTheField) {
  const BadCase& c = GetParam();
  json document = ValidDocument();
  const json::json_pointer at(c.pointer);
  // Removal goes through the parent: for /controllers/Hero/states/1/clip/length it erases the key
  // length from clip. Assignment creates a key that is not there yet, which is how the
  // unknown-field rows add theirs.
  if (c.value.is_discarded())
    document.at(at.parent_pointer()).erase(at.back());
  else
    document[at] = c.value;
  testing::ScratchDirectory dir("animators");
  std::ofstream(dir / "animators.json") << document.dump();
  // FAIL records the failure and returns, so it never reaches the handler. An exception of another
  // type is not caught here either, and fails the test.
  try {
    LoadAnimatorControllers(dir / "animators.json", "animators.json");
    FAIL() << "accepted " << c.name;
  } catch (const DataError& error) {
    const std::string message = error.what();
    // The file is the display name given as the second argument, not the scratch path. The field
    // must match in full, while the rule need only contain the expected words, so the text around
    // them may change.
    EXPECT_EQ(error.file(), "animators.json") << message;
    EXPECT_EQ(error.field(), c.field) << message;
    EXPECT_NE(error.rule().find(c.rule), std::string::npos) << message;
    EXPECT_EQ(message.find('\n'), std::string::npos) << "one line";
  }
}

// Pointers use slashes where the expected fields use dots and brackets:
// /controllers/Hero/states/1/name is reported as controllers.Hero.states[1].name. Some edits break
// more than one rule, and the row then fixes which is reported. In stateTwice, renaming Death to
// Idle also leaves two transitions naming a missing state, yet the repeated name is expected. The
// transitionThatAlwaysFires row empties transition 0 because that one has no exitTime to fall back
// on.
INSTANTIATE_TEST_SUITE_P(
    Rules, BadAnimatorData,
    ::testing::Values(
        BadCase{"noControllers", "/controllers", json::object(), "controllers", "at least one"},
        BadCase{"controllersMissing", "/controllers", kRemove, "controllers", "required"},
        BadCase{"unknownTopKey", "/version", 2, "version", "not a known field"},
        BadCase{"unknownControllerKey", "/controllers/Hero/layers", 1, "controllers.Hero.layers", "not a known field"},
        BadCase{"noStates", "/controllers/Hero/states", json::array(), "controllers.Hero.states", "at least 1"},
        BadCase{"defaultStateMissing", "/controllers/Hero/defaultState", "Run", "controllers.Hero.defaultState",
                "not a state"},
        BadCase{"parameterType", "/controllers/Hero/parameters/0/type", "int", "controllers.Hero.parameters[0].type",
                "one of \"bool\", \"trigger\", \"float\""},
        BadCase{"parameterTwice", "/controllers/Hero/parameters/1/name", "run", "controllers.Hero.parameters[1].name",
                "repeats"},
        BadCase{"triggerDefault", "/controllers/Hero/parameters/1/default", true,
                "controllers.Hero.parameters[1].default", "does not apply to a trigger"},
        BadCase{"boolDefaultAsNumber", "/controllers/Hero/parameters/0/default", 1,
                "controllers.Hero.parameters[0].default", "true or false"},
        BadCase{"stateTwice", "/controllers/Hero/states/1/name", "Idle", "controllers.Hero.states[1].name", "repeats"},
        BadCase{"stateNamedAny", "/controllers/Hero/states/1/name", "Any", "controllers.Hero.states[1].name",
                "reserved"},
        BadCase{"emptyStateName", "/controllers/Hero/states/0/name", "", "controllers.Hero.states[0].name",
                "not be empty"},
        BadCase{"negativeSpeed", "/controllers/Hero/states/1/speed", -1, "controllers.Hero.states[1].speed",
                "must be in 0..100 (is -1)"},
        BadCase{"zeroLength", "/controllers/Hero/states/0/clip/length", 0, "controllers.Hero.states[0].clip.length",
                "must be in 0.001..3600 (is 0)"},
        BadCase{"lengthMissing", "/controllers/Hero/states/1/clip/length", kRemove,
                "controllers.Hero.states[1].clip.length", "required"},
        BadCase{"poseUnknown", "/controllers/Hero/states/1/clip/pose", "dance", "controllers.Hero.states[1].clip.pose",
                "must be one of"},
        BadCase{"loopAsText", "/controllers/Hero/states/1/clip/loop", "no", "controllers.Hero.states[1].clip.loop",
                "true or false"},
        BadCase{"eventAfterEnd", "/controllers/Hero/states/0/clip/events/0/time", 1.5,
                "controllers.Hero.states[0].clip.events[0].time", "0..1"},
        BadCase{"eventBeforeStart", "/controllers/Hero/states/0/clip/events/0/time", -0.1,
                "controllers.Hero.states[0].clip.events[0].time", "0..1"},
        BadCase{"eventWithoutFunction", "/controllers/Hero/states/0/clip/events/0/function", kRemove,
                "controllers.Hero.states[0].clip.events[0].function", "required"},
        BadCase{"unknownClipKey", "/controllers/Hero/states/0/clip/lenght", 1, "controllers.Hero.states[0].clip.lenght",
                "not a known field"},
        BadCase{"transitionToNowhere", "/controllers/Hero/transitions/0/to", "Fly",
                "controllers.Hero.transitions[0].to", "not a state"},
        BadCase{"transitionFromNowhere", "/controllers/Hero/transitions/1/from", "Fly",
                "controllers.Hero.transitions[1].from", "not a state"},
        BadCase{"conditionOnNoParameter", "/controllers/Hero/transitions/0/conditions/0/parameter", "dead",
                "controllers.Hero.transitions[0].conditions[0].parameter", "not a parameter"},
        BadCase{"modeUnknown", "/controllers/Hero/transitions/0/conditions/0/mode", "equals",
                "controllers.Hero.transitions[0].conditions[0].mode", "must be one of"},
        BadCase{"modeDoesNotFitTrigger", "/controllers/Hero/transitions/0/conditions/0/mode", "if",
                "controllers.Hero.transitions[0].conditions[0].mode", "must be \"trigger\""},
        BadCase{"modeDoesNotFitFloat", "/controllers/Hero/transitions/1/conditions/0/mode", "ifnot",
                "controllers.Hero.transitions[1].conditions[0].mode", "\"greater\" or \"less\""},
        BadCase{"thresholdOnTrigger", "/controllers/Hero/transitions/0/conditions/0/threshold", 1,
                "controllers.Hero.transitions[0].conditions[0].threshold", "only to the modes"},
        BadCase{"negativeExitTime", "/controllers/Hero/transitions/1/exitTime", -0.5,
                "controllers.Hero.transitions[1].exitTime", "must be in 0..1000 (is -0.5)"},
        BadCase{"transitionThatAlwaysFires", "/controllers/Hero/transitions/0/conditions", json::array(),
                "controllers.Hero.transitions[0]", "needs a condition or an exitTime"},
        BadCase{"controllerNotObject", "/controllers/Hero", 3, "controllers.Hero", "must be an object"}),
    [](const ::testing::TestParamInfo<BadCase>& param) { return std::string(param.param.name); });

TEST(AnimatorData, AMissingOrBrokenFileNamesTheFile) {
  testing::ScratchDirectory dir("animators");
  try {
    LoadAnimatorControllers(dir / "none.json", "none.json");
    FAIL() << "accepted a missing file";
  } catch (const DataError& error) {
    EXPECT_EQ(error.file(), "none.json");
    EXPECT_EQ(error.rule(), "cannot be opened");
  }
  // The text stops in the middle of an object, so parsing itself fails. The loader has to turn
  // that into a DataError, and with no single field to blame it reports (document).
  std::ofstream(dir / "cut.json") << R"({"controllers": {"Hero": )";
  try {
    LoadAnimatorControllers(dir / "cut.json", "cut.json");
    FAIL() << "accepted a cut file";
  } catch (const DataError& error) {
    EXPECT_EQ(error.field(), "(document)");
    EXPECT_EQ(std::string(error.what()).find('\n'), std::string::npos);
  }
}

}  // namespace
}  // namespace fc
