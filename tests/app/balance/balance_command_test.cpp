// `firecrew balance` end to end on a tiny study: runs side by side that
// play exactly as `sim` plays each seed alone, the report and its charts.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/run_program.h"
#include "platform/core/scratch_directory.h"

namespace fc {
namespace {

// The range 3..4 includes both ends, so it makes two runs, and --jobs 2 lets them overlap. Status
// 3 is accepted at first because the numbers can be checked without the charts; the skip near the
// end deals with it.
TEST(BalanceCommand, RunsTheSeedsSideBySideAsSimRunsEachAndWritesTheReport) {
  testing::ScratchDirectory folder{"balance"};
  const std::filesystem::path out = folder.path() / "report";
  const testing::ProgramRun run = testing::RunFirecrewProgram(
      {"balance", "--seeds", "3..4", "--seconds", "6", "--out", out.string(), "--jobs", "2"}, folder.path());
  ASSERT_TRUE(run.status == 0 || run.status == 3) << run.err;
  EXPECT_NE(run.err.find("balance: seed 3 started"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("(2/2"), std::string::npos) << "progress counts the finished runs: " << run.err;
  // The start of the table row for stage 1, whose second column counts the seeds that reached it.
  EXPECT_NE(run.out.find("| 1 | 2 |"), std::string::npos) << "both seeds reached stage 1: " << run.out;

  const nlohmann::json report = nlohmann::json::parse(testing::ReadWholeFile(out / "balance.json"));
  ASSERT_EQ(report["runs"].size(), 2u);
  EXPECT_EQ(report["seconds"], 6.0);
  EXPECT_FALSE(std::filesystem::exists(out / "runs")) << "the runs' saved progress is cleared away";
  EXPECT_TRUE(std::filesystem::exists(out / "balance.md"));
  for (const nlohmann::json& seedRun : report["runs"]) {
    const std::string seed = std::to_string(seedRun["seed"].get<int>());
    // Each seed gets its own folder, so the progress saved by one sim is not loaded by the next,
    // which would change its result.
    const std::filesystem::path alone = folder.path() / ("alone-" + seed);
    std::filesystem::create_directories(alone);
    const testing::ProgramRun sim = testing::RunFirecrewProgram(
        {"sim", "--autoplay", "--seed", seed, "--seconds", "6", "--json", "--log-level", "off", "--prefs",
         (alone / "prefs.json").string(), "--events", (alone / "events.jsonl").string()},
        alone);
    ASSERT_EQ(sim.status, 0) << sim.err;
    // Equal hashes show that running beside another seed did not influence the play.
    EXPECT_EQ(seedRun["stateHash"], nlohmann::json::parse(sim.LastLine())["stateHash"]) << "seed " << seed;
  }

  // Comes after all other checks, so a machine without EGL still tests the report and skips only
  // the images.
  if (run.status == 3) GTEST_SKIP() << "no EGL device for the charts: " << run.err;
  for (const char* chart : {"stage-over-time.png", "stage-times.png", "game-overs.png"}) {
    // file_size throws if the chart is missing, which also fails the test.
    EXPECT_GT(std::filesystem::file_size(out / chart), 1000u) << chart;
  }
}

// A regular file stands where a parent folder is needed, so making the report folder fails for
// every user, even one whom file permissions would not stop.
TEST(BalanceCommand, AFolderThatCannotBeMadeIsOneLineAndNoRun) {
  testing::ScratchDirectory folder{"balance-bad"};
  const std::filesystem::path blocker = folder.path() / "file";
  std::ofstream(blocker) << "x";
  const testing::ProgramRun run = testing::RunFirecrewProgram(
      {"balance", "--seeds", "1", "--seconds", "1", "--out", (blocker / "report").string()}, folder.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.ErrLines().size(), 1u) << run.err;
  EXPECT_NE(run.err.find("cannot make the report folder"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace fc
