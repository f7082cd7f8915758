// How balance runs add up per stage: medians over the runs that cleared or
// reached a stage, game overs counted where they happened, and the figures
// the level data is tuned towards.

#include "app/balance/balance_report.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace fc {
namespace {

// A run that cleared stages in the given times and then stayed on the next
// one until the end; game overs and the rest by stage (index 0 is stage 1).
SeedRun MakeRun(std::uint32_t seed, const std::vector<double>& clearTimes, const std::vector<int>& gameOvers,
                double seconds) {
  SeedRun run;
  run.seed = seed;
  run.seconds = seconds;
  double at = 0.0;
  // The loop runs once more than there are clear times; the extra record is the stage still being
  // played. With {60, 80, 100} and 600 seconds, stage 4 is entered at 240 and lasts the remaining
  // 360. The clear times must not add up to more than seconds, or that last stage would get a
  // negative length.
  for (size_t i = 0; i <= clearTimes.size(); ++i) {
    StageRecord record;
    record.stage = static_cast<int>(i) + 1;
    record.enteredAt = at;
    record.cleared = i < clearTimes.size();
    record.seconds = record.cleared ? clearTimes[i] : seconds - at;
    // A list shorter than the number of stages counts as zero for the rest, so {} means no game
    // overs.
    record.gameOvers = i < gameOvers.size() ? gameOvers[i] : 0;
    // Varies with stage and seed to give medians known beforehand: on stage 1, seeds 1, 2 and 3
    // peak at 11, 12 and 13 fires, so the median is 12.
    record.peakFires = 10 * record.stage + static_cast<int>(seed);
    record.civiliansFreed = record.stage;
    record.peakCrew = static_cast<int>(seed);
    run.gameOvers += record.gameOvers;
    at += record.seconds;
    run.stages.push_back(record);
  }
  // The loop above runs at least once, even without clear times, so back() has a record to return.
  run.finalStage = run.stages.back().stage;
  return run;
}

// The input need not be sorted. An even count gives the mean of the middle two, here (2 + 3) / 2 =
// 2.5, and an empty list gives 0.
TEST(BalanceMedian, OfOddAndEvenCountsAndOfNone) {
  EXPECT_EQ(Median({3.0, 1.0, 2.0}), 2.0);
  EXPECT_EQ(Median({4.0, 1.0, 3.0, 2.0}), 2.5);
  EXPECT_EQ(Median({7.0}), 7.0);
  EXPECT_EQ(Median({}), 0.0);
}

// The runs end on stages 4, 3 and 5, so the median final stage is 4. Game overs are summed over
// all runs, 3 + 1 + 0 = 4, and only the one from seed 1 fell on stage 1.
TEST(BalanceReport, SummarisesEachStageOverTheRunsThatReachedIt) {
  const std::vector<SeedRun> runs = {
      MakeRun(1, {60, 80, 100}, {1, 0, 2}, 600),  // ends on stage 4
      MakeRun(2, {40, 90}, {0, 1}, 600),          // ends on stage 3
      MakeRun(3, {50, 70, 110, 130}, {}, 600),    // ends on stage 5
  };
  const BalanceReport report = SummariseRuns(runs);
  ASSERT_EQ(report.stages.size(), 5u);
  EXPECT_EQ(report.seeds, (std::vector<std::uint32_t>{1, 2, 3}));
  EXPECT_EQ(report.seconds, 600.0);
  EXPECT_EQ(report.medianFinalStage, 4.0);
  EXPECT_EQ(report.gameOvers, 4);
  EXPECT_EQ(report.stageOneGameOvers, 1);

  const StageSummary& first = report.stages[0];
  EXPECT_EQ(first.seedsReached, 3);
  EXPECT_EQ(first.seedsCleared, 3);
  EXPECT_EQ(first.medianClearSeconds, 50.0);
  EXPECT_EQ(first.medianPeakFires, 12.0);
  EXPECT_EQ(first.medianPeakCrew, 2.0);

  const StageSummary& third = report.stages[2];
  EXPECT_EQ(third.seedsReached, 3);
  EXPECT_EQ(third.seedsCleared, 2) << "seed 2 was still on it at the end";
  // The median of 100 and 110; the time seed 2 spent on the stage without clearing it is left out.
  EXPECT_EQ(third.medianClearSeconds, 105.0) << "over the two runs that cleared it";
  EXPECT_EQ(third.gameOvers, 2);

  const StageSummary& fifth = report.stages[4];
  EXPECT_EQ(fifth.seedsReached, 1);
  EXPECT_EQ(fifth.seedsCleared, 0);
  // A stage that no run cleared has no value at all, although Median of an empty list is 0; a zero
  // would read as an instant clear.
  EXPECT_FALSE(fifth.medianClearSeconds.has_value());
}

struct RiseCase {
  const char* name;
  std::vector<double> clearTimes;
  bool rises;
};

// The rise must be strict, so the step from 70 to 70 fails. Only stages 1 to 6 count: a drop to 50
// on stage 7 is ignored, and five clear times are too few.
const std::vector<RiseCase> kRiseCases = {
    {"RisingThroughStageSix", {60, 70, 80, 90, 100, 110}, true},
    {"RisingThenFallingAfterSix", {60, 70, 80, 90, 100, 110, 50}, true},
    {"AFlatStep", {60, 70, 70, 90, 100, 110}, false},
    {"AFallBeforeSix", {60, 70, 65, 90, 100, 110}, false},
    {"StageSixNeverCleared", {60, 70, 80, 90, 100}, false},
};

class BalanceRise : public ::testing::TestWithParam<RiseCase> {};

// The 5000 seconds exceed the sum of every row, the longest being 560, so the last stage keeps a
// positive length.
TEST_P(BalanceRise, ClearTimesMustGrowFromStageOneToStageSix) {
  const BalanceReport report = SummariseRuns({MakeRun(1, GetParam().clearTimes, {}, 5000)});
  EXPECT_EQ(report.clearTimesRiseToStageSix, GetParam().rises);
}

INSTANTIATE_TEST_SUITE_P(Cases, BalanceRise, ::testing::ValuesIn(kRiseCases),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

// The run clears stages 1 and 2 and is on stage 3 from second 75, so three stages are listed. The
// missing clear time of stage 3 is null in the JSON and a dash in the table.
TEST(BalanceReport, TheJsonAndTheTableCarryEveryStage) {
  const std::vector<SeedRun> runs = {MakeRun(4, {30, 45}, {2}, 120)};
  const BalanceReport report = SummariseRuns(runs);
  const nlohmann::json json = ReportJson(report, runs);
  ASSERT_EQ(json["stages"].size(), 3u);
  EXPECT_EQ(json["stages"][0]["medianClearSeconds"], 30.0);
  EXPECT_TRUE(json["stages"][2]["medianClearSeconds"].is_null());
  EXPECT_EQ(json["stageOneGameOvers"], 2);
  EXPECT_EQ(json["runs"][0]["seed"], 4);
  EXPECT_EQ(json["runs"][0]["stages"].size(), 3u);

  const std::string table = ReportMarkdown(report);
  // The cells are stage, seeds reached, seeds cleared, median clear time with one decimal, and
  // game overs.
  EXPECT_NE(table.find("| 1 | 1 | 1 | 30.0 | 2 |"), std::string::npos) << table;
  EXPECT_NE(table.find("| 3 | 1 | 0 | - | 0 |"), std::string::npos) << table;
}

}  // namespace
}  // namespace fc
