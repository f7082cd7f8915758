/*
 * Checks Quorvel, which turns game events into JSON lines appended to a file, and the default path
 * it picks from the environment. Most tests raise events, call Flush and then read the file back
 * with ReadLines, because raising an event does not promise that it is on disk yet. The counters
 * of raised and written events are compared around that Flush. The fixture gives each test its own
 * path inside a scratch directory, while the default path test works on environment variables and
 * touches no file.
 */
#include "platform/core/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/core/scoped_env.h"
#include "platform/core/scratch_directory.h"

namespace fc {
namespace {

namespace fs = std::filesystem;
using fc::testing::ScopedEnv;
using fc::testing::ScratchDirectory;

// Lines come back without their newline. A file that cannot be opened gives an empty list, so
// callers check the size before they index.
std::vector<std::string> ReadLines(const fs::path& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class AnalyticsTest : public ::testing::Test {
 protected:
  ScratchDirectory dir_{"analytics"};
  // Nothing here creates the two directories in between, so a test that writes events also shows
  // that missing parents are made.
  fs::path file_ = dir_ / "state" / "firecrew" / "events.jsonl";
};

TEST_F(AnalyticsTest, EventsBecomeJsonLinesWithTheirFields) {
  Quorvel analytics(file_);
  analytics.GameStarted("3");
  analytics.GameFinished(3.0f, 3);
  analytics.GameFinished(0.1f, 12);
  analytics.Flush();

  const auto lines = ReadLines(file_);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], R"({"event":"game_started","level":"3"})");
  EXPECT_EQ(lines[1], R"({"event":"game_finished","score":3,"level":3})");

  const auto finished = nlohmann::json::parse(lines[2]);
  EXPECT_EQ(finished["event"], "game_finished");
  ASSERT_TRUE(finished["score"].is_number());
  // 0.1f widened to double is not 0.1, so the parsed number is narrowed to float before an exact
  // comparison.
  EXPECT_EQ(static_cast<float>(finished["score"].get<double>()), 0.1f);
  EXPECT_EQ(finished["level"], 12);
  // The comma belongs to the search: it proves that the digits stop after 0.1 instead of running
  // on as 0.10000000149.
  EXPECT_NE(lines[2].find("0.1,"), std::string::npos) << "short float text: " << lines[2];
}

TEST_F(AnalyticsTest, LevelTextIsEscapedAndNonFiniteScoresStayValidJson) {
  Quorvel analytics(file_);
  analytics.GameStarted("1\"\n\\");
  analytics.GameFinished(std::numeric_limits<float>::quiet_NaN(), 1);
  analytics.Flush();

  const auto lines = ReadLines(file_);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(nlohmann::json::parse(lines[0])["level"], "1\"\n\\");
  // JSON has no notation for NaN, so the score is written as null and the line still parses.
  EXPECT_TRUE(nlohmann::json::parse(lines[1])["score"].is_null());
}

TEST_F(AnalyticsTest, ManyEventsKeepTheirOrderAndCounts) {
  Quorvel analytics(file_);
  constexpr int kEvents = 500;
  // Halves are exact in binary, so the scores can be compared for equality below; event 3, for
  // example, carries 1.5.
  for (int i = 0; i < kEvents; ++i) analytics.GameFinished(static_cast<float>(i) * 0.5f, i);
  // Read before Flush, since an event counts as raised from the call itself.
  EXPECT_EQ(analytics.eventsRaised(), static_cast<std::size_t>(kEvents));
  analytics.Flush();
  EXPECT_EQ(analytics.eventsWritten(), static_cast<std::size_t>(kEvents));

  const auto lines = ReadLines(file_);
  ASSERT_EQ(lines.size(), static_cast<std::size_t>(kEvents));
  for (int i = 0; i < kEvents; ++i) {
    const auto event = nlohmann::json::parse(lines[static_cast<std::size_t>(i)]);
    ASSERT_EQ(event["level"], i);
    ASSERT_EQ(event["score"].get<double>(), i * 0.5);
  }
}

TEST_F(AnalyticsTest, LinesAreAppendedToAnExistingFileAndTheDestructorFlushes) {
  fs::create_directories(file_.parent_path());
  {
    // The block closes this stream, which puts the first line on disk before the second writer
    // opens the file.
    std::ofstream earlier(file_);
    earlier << R"({"event":"game_started","level":"1"})" << '\n';
  }
  {
    // No Flush is called here, so the second line can reach the file only through the end of this
    // block.
    Quorvel analytics(file_);
    analytics.GameStarted("2");
  }
  const auto lines = ReadLines(file_);
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0], R"({"event":"game_started","level":"1"})");
  EXPECT_EQ(lines[1], R"({"event":"game_started","level":"2"})");
}

TEST_F(AnalyticsTest, FlushWithNothingQueuedReturns) {
  Quorvel analytics(file_);
  analytics.Flush();
  EXPECT_EQ(analytics.eventsRaised(), 0u);
  EXPECT_EQ(analytics.eventsWritten(), 0u);
  EXPECT_FALSE(fs::exists(file_)) << "no event, no file";
}

TEST_F(AnalyticsTest, UnopenableFileIsReportedOnceAndEventsAreDropped) {
  // The two cases fail in different ways: a regular file stands where a parent directory is
  // needed, and a directory stands where the file itself should be.
  const fs::path blocker = dir_ / "regular-file";
  std::ofstream(blocker) << "x";
  fs::create_directories(dir_ / "a-directory.jsonl");
  const fs::path cases[] = {blocker / "events.jsonl", dir_ / "a-directory.jsonl"};
  for (const fs::path& file : cases) {
    SCOPED_TRACE(file.string());
    LogCapture log;
    {
      // The inner block ends the writer before the log is examined, so a second report from its
      // destructor would be counted too.
      Quorvel analytics(file);
      analytics.GameStarted("1");
      analytics.GameFinished(2.0f, 1);
      analytics.Flush();
      // A second round after the failed Flush shows that the error is not logged again, while the
      // event still counts as raised.
      analytics.GameStarted("2");
      analytics.Flush();
      EXPECT_EQ(analytics.eventsRaised(), 3u);
      EXPECT_EQ(analytics.eventsWritten(), 0u);
    }
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Error);
    EXPECT_TRUE(log.Contains(file.string()));
  }
}

TEST(AnalyticsDefaultPath, FollowsTheEnvironmentInOrder) {
  {
    // Both variables are set here, so the result shows that the full file path wins over the state
    // directory.
    ScopedEnv events("FIRECREW_EVENTS", "/tmp/e.jsonl");
    ScopedEnv state("XDG_STATE_HOME", "/state");
    EXPECT_EQ(Quorvel::DefaultPath(), fs::path("/tmp/e.jsonl"));
  }
  {
    ScopedEnv events("FIRECREW_EVENTS", nullptr);
    ScopedEnv state("XDG_STATE_HOME", "/state");
    EXPECT_EQ(Quorvel::DefaultPath(), fs::path("/state/firecrew/events.jsonl"));
  }
  {
    ScopedEnv events("FIRECREW_EVENTS", nullptr);
    ScopedEnv state("XDG_STATE_HOME", "");
    // HOME is the third choice, and the path then gains .local/state before the firecrew
    // directory.
    ScopedEnv home("HOME", "/home/someone");
    EXPECT_EQ(Quorvel::DefaultPath(), fs::path("/home/someone/.local/state/firecrew/events.jsonl"));
  }
  {
    ScopedEnv events("FIRECREW_EVENTS", nullptr);
    ScopedEnv state("XDG_STATE_HOME", nullptr);
    ScopedEnv home("HOME", nullptr);
    EXPECT_EQ(Quorvel::DefaultPath(), fs::path("./firecrew-events.jsonl"));
  }
}

}  // namespace
}  // namespace fc
