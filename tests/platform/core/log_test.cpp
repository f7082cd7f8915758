/*
 * Logs through the free functions while a LogCapture is alive, then compares the lines it recorded
 * with what was sent. The log level is shared by the whole process, so tests that change it derive
 * from LogTest, whose teardown sets it back. The last two tests need no capture: they check the
 * parser for level names and the number formatting used to build log text.
 */
#include "platform/core/log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <thread>

namespace fc {
namespace {

// Restores the default level so one test's level cannot hide another's lines.
class LogTest : public ::testing::Test {
 protected:
  void TearDown() override { SetLogLevel(LogLevel::Info); }
};

TEST_F(LogTest, CaptureRecordsBareTextWithLevelsInOrder) {
  LogCapture capture;
  LogInfo("radius 2.5");
  LogError("Returned FireObject");

  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].level, LogLevel::Info);
  EXPECT_EQ(lines[0].text, "radius 2.5");
  EXPECT_EQ(lines[1].level, LogLevel::Error);
  EXPECT_EQ(lines[1].text, "Returned FireObject");
  // The argument is matched as a substring of a recorded line, so part of the second message is
  // enough.
  EXPECT_TRUE(capture.Contains("FireObject"));
  EXPECT_FALSE(capture.Contains("tween"));
  EXPECT_EQ(capture.Count(LogLevel::Error), 1u);
}

TEST_F(LogTest, CaptureSeesOnlyLinesLoggedWhileItLives) {
  LogInfo("before");
  LogCapture capture;
  {
    LogCapture inner;
    LogInfo("during");
    // Captures nest: both see this line. The outer one counts it together with the later line,
    // which gives 2, while "before" predates both.
    EXPECT_EQ(inner.Count("during"), 1u);
  }
  LogInfo("during");
  EXPECT_FALSE(capture.Contains("before"));
  EXPECT_EQ(capture.Count("during"), 2u);
}

TEST_F(LogTest, ErrorLevelHidesInfoAndOffHidesEverything) {
  LogCapture capture;
  SetLogLevel(LogLevel::Error);
  LogInfo("hidden info");
  LogError("shown error");
  SetLogLevel(LogLevel::Off);
  LogError("hidden error");
  // Lowering the threshold again does not bring back suppressed lines: only what passed the level
  // in force at the time of the call is recorded.
  SetLogLevel(LogLevel::Info);
  LogInfo("shown info");

  const auto lines = capture.lines();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, "shown error");
  EXPECT_EQ(lines[1].text, "shown info");
}

TEST_F(LogTest, LinesFromAnotherThreadAreRecorded) {
  LogCapture capture;
  std::thread background([] {
    for (int i = 0; i < 100; ++i) LogError("background " + FormatInt(i));
  });
  for (int i = 0; i < 100; ++i) LogInfo("main " + FormatInt(i));
  // Join before counting, or some background lines might not be logged yet. Only totals are
  // compared because the interleaving of the two threads is not fixed.
  background.join();
  EXPECT_EQ(capture.Count("background "), 100u);
  EXPECT_EQ(capture.Count("main "), 100u);
}

TEST(LogLevelParse, AcceptsTheThreeNamesAndRejectsOthers) {
  const struct {
    const char* text;
    bool accepted;
    LogLevel level;  // expected when accepted
  } cases[] = {
      {"info", true, LogLevel::Info},  {"error", true, LogLevel::Error}, {"off", true, LogLevel::Off},
      {"INFO", false, LogLevel::Info}, {"", false, LogLevel::Info},      {"warn", false, LogLevel::Info},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    // Start from a level that differs from the expected one, so a parser that returns true without
    // writing fails. "info" starts from Off and must become Info; "warn" also starts from Off and
    // must stay there.
    const LogLevel before = c.level == LogLevel::Info ? LogLevel::Off : LogLevel::Info;
    LogLevel level = before;
    EXPECT_EQ(ParseLogLevel(c.text, level), c.accepted);
    EXPECT_EQ(level, c.accepted ? c.level : before) << "a rejected name must leave the level untouched";
  }
}

TEST(FormatNumbers, FloatsUseTheShortestTextThatReadsBack) {
  EXPECT_EQ(FormatFloat(0.1f), "0.1");
  EXPECT_EQ(FormatFloat(2.0f), "2");
  EXPECT_EQ(FormatFloat(9.5f), "9.5");
  EXPECT_EQ(FormatFloat(-0.4f), "-0.4");
  // Without the f suffix the argument is a double. A float 0.1 widened to double would need many
  // more digits to read back.
  EXPECT_EQ(FormatFloat(0.1), "0.1");
  EXPECT_EQ(FormatInt(-42), "-42");

  const float third = 1.0f / 3.0f;
  const std::string text = FormatFloat(third);
  EXPECT_EQ(std::strtof(text.c_str(), nullptr), third) << text;
  // Ten characters are just enough for "0.33333334", the shortest decimal that reads back as this
  // float.
  EXPECT_LE(text.size(), 10u) << text;
  const double thirdDouble = 1.0 / 3.0;
  EXPECT_EQ(std::strtod(FormatFloat(thirdDouble).c_str(), nullptr), thirdDouble);
}

}  // namespace
}  // namespace fc
