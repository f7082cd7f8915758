// Input scripts: the line format, its errors, and events reaching Input at
// the frame their time falls in.

#include "app/sim/input_script.h"

#include <gtest/gtest.h>

#include "app/data/data_error.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace fc {
namespace {

TEST(InputScriptFormat, ParsesEveryActionIgnoringCommentsAndBlankLines) {
  const char* text =
      "# a comment line\n"
      "\n"
      "0.5 touch down 640 360   # trailing comment\n"
      "0.7 touch up\n"
      "1 touch2 down\n"
      "1 stick 0.5 -1\n"
      "1.5 axis 1 0\n"
      "2 key 32 down\n"
      "2 button Jump up\n";
  const std::vector<InputEvent> events = ParseInputScript(text, "s.txt");
  ASSERT_EQ(events.size(), 7u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::Touch);
  EXPECT_TRUE(events[0].down);
  EXPECT_TRUE(events[0].hasPosition);
  EXPECT_EQ(events[0].value, (Vec2{640, 360}));
  EXPECT_EQ(events[0].line, 3);
  EXPECT_FALSE(events[1].hasPosition);
  EXPECT_EQ(events[2].kind, InputEvent::Kind::Touch2);
  EXPECT_EQ(events[3].kind, InputEvent::Kind::Stick);
  EXPECT_EQ(events[3].value, (Vec2{0.5f, -1.0f}));
  EXPECT_EQ(events[4].kind, InputEvent::Kind::Axis);
  EXPECT_EQ(events[5].code, 32);
  EXPECT_EQ(events[6].name, "Jump");
  EXPECT_FALSE(events[6].down);
}

TEST(InputScriptFormat, KeysMayBeNamedAndNameTheCodesTheWindowReports) {
  const struct {
    const char* name;
    int code;
  } cases[] = {
      {"space", 32},  {"lshift", 0x400000E1}, {"w", 'w'},           {"a", 'a'},           {"s", 's'},
      {"d", 'd'},     {"up", 0x40000052},     {"down", 0x40000051}, {"left", 0x40000050}, {"right", 0x4000004F},
      {"escape", 27},
  };
  for (const auto& c : cases) {
    const std::vector<InputEvent> events = ParseInputScript(std::string("1 key ") + c.name + " up", "s");
    ASSERT_EQ(events.size(), 1u) << c.name;
    EXPECT_EQ(events[0].kind, InputEvent::Kind::Key);
    EXPECT_EQ(events[0].code, c.code) << c.name;
    EXPECT_FALSE(events[0].down);
  }
  EXPECT_EQ(ParseInputScript("1 key 97 down", "s")[0].code, 'a') << "codes still work";
}

TEST(InputScriptFormat, EventsAreOrderedByTimeKeepingLineOrderForTies) {
  const std::vector<InputEvent> events = ParseInputScript("2 touch down\n1 key 5 down\n1 key 6 down\n", "s");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[0].code, 5);
  EXPECT_EQ(events[1].code, 6);
  EXPECT_EQ(events[2].kind, InputEvent::Kind::Touch);
}

TEST(InputScriptFormat, ErrorsNameTheFileAndLine) {
  const struct {
    const char* text;
    const char* rule;
  } cases[] = {
      {"x touch down", "time must be a number"},
      {"-1 touch down", "negative"},
      {"1", "missing action"},
      {"1 tap down", "unknown action 'tap'"},
      {"1 touch sideways", "down or up"},
      {"1 touch down 5", "missing Y"},
      {"1 touch down 5 6 7", "unexpected '7'"},
      {"1 stick 0.5", "missing Y"},
      {"1 key spacebar down", "key must be a whole number of 0 or more or one of space, lshift"},
      {"1 key SPACE down", "not 'SPACE'"},
      {"1 key -3 down", "key must be a whole number"},
      {"1 key 32", "missing down or up"},
      {"1 button", "missing button name"},
      {"1 touch2 down now", "unexpected 'now'"},
      {"1 touch move", "missing X"},
      {"1 touch move 5", "missing Y"},
      {"1 touch move 5 six", "Y must be a number"},
      {"1 touch move 5 6 7", "unexpected '7'"},
      // Finite as a double, infinite as a float: a touch there made the
      // stick NaN. Found by the input-script fuzz target.
      {"11 stick -1 1111111111111111111111111111111111111111111111111111111111111111111111111111111111110",
       "Y must be in -100000..100000"},
      {"1 touch down 1e39 5", "X must be in -100000..100000"},
      // A move takes the same positions as a press. Found by the input-script
      // fuzz target once moves were added.
      {"0.5 touch move 640326 1", "X must be in -100000..100000"},
      {"1 axis 0 -100001", "Y must be in -100000..100000"},
  };
  for (const auto& c : cases) {
    try {
      ParseInputScript(std::string("# header\n") + c.text, "script.txt");
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const DataError& error) {
      EXPECT_EQ(error.file(), "script.txt");
      EXPECT_EQ(error.field(), "line 2") << c.text;
      EXPECT_NE(error.rule().find(c.rule), std::string::npos) << c.text << " -> " << error.what();
    }
  }
}

// Records the frames in which game code saw a fresh press.
class PressRecorder : public Component {
 public:
  void Update() override {
    if (scene().system<Input>()->pointerPressedThisFrame()) pressFrames.push_back(scene().time().frameCount());
  }
  std::vector<std::uint64_t> pressFrames;
};

TEST(InputScriptPlayback, EventsReachInputInTheFrameWhoseEndPassesTheirTime) {
  Scene scene;
  scene.AddSystem<InputScriptPlayer>(ParseInputScript("0 stick 1 0\n0.05 touch down 10 20\n0.1 touch up\n", "s"));
  Input& input = scene.AddSystem<Input>();
  PressRecorder& recorder = scene.CreateObject("Recorder").AddComponent<PressRecorder>();

  scene.Step(1.0f / 60.0f);
  EXPECT_EQ(input.stick(), (Vec2{1, 0}));
  EXPECT_FALSE(input.pointerHeld());
  scene.Step(1.0f / 60.0f);
  EXPECT_FALSE(input.pointerHeld()) << "0.033 s is before 0.05 s";
  scene.Step(1.0f / 60.0f);
  EXPECT_TRUE(input.pointerHeld()) << "the frame ending at 0.05 s";
  EXPECT_EQ(recorder.pressFrames, std::vector<std::uint64_t>{3}) << "seen as a press in that frame only";
  EXPECT_EQ(input.pointerPosition(), (Vec2{10, 20}));
  for (int i = 0; i < 3; ++i) scene.Step(1.0f / 60.0f);
  EXPECT_FALSE(input.pointerHeld()) << "released by 0.1 s";
  EXPECT_EQ(recorder.pressFrames, std::vector<std::uint64_t>{3});
}

TEST(InputScriptPlayback, TouchMoveDragsTheHeldPointerOnly) {
  const std::vector<InputEvent> events = ParseInputScript(
      "0 touch move 1 2\n0 touch down 10 20\n0.02 touch move 30 40\n0.04 touch up\n"
      "0.06 touch move 70 80\n",
      "s");
  ASSERT_EQ(events.size(), 5u);
  EXPECT_EQ(events[0].kind, InputEvent::Kind::TouchMove);
  EXPECT_EQ(events[0].value, (Vec2{1, 2}));
  Scene scene;
  scene.AddSystem<InputScriptPlayer>(events);
  Input& input = scene.AddSystem<Input>();
  scene.Step(0.01f);
  EXPECT_EQ(input.pointerPosition(), (Vec2{10, 20})) << "a move before the press moves nothing";
  scene.Step(0.02f);
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), (Vec2{30, 40}));
  scene.Step(0.02f);
  scene.Step(0.02f);
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_EQ(input.pointerPosition(), (Vec2{30, 40})) << "a released pointer is not dragged";
}

}  // namespace
}  // namespace fc
