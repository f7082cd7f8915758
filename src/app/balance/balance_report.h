#pragma once
// What a set of balance runs says, stage by stage: how long the median run
// took to clear it, how many game overs it cost, how many fires burnt at
// its worst, how many civilians were freed and how large the crew grew.

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/balance/balance_run.h"

namespace fc {

struct StageSummary {
  int stage = 0;
  int seedsReached = 0;
  int seedsCleared = 0;
  std::optional<double> medianClearSeconds;  // over the runs that cleared it
  int gameOvers = 0;                         // all runs together
  double medianPeakFires = 0.0;              // the medians below are over the runs that reached it
  double medianCiviliansFreed = 0.0;
  double medianPeakCrew = 0.0;
};

struct BalanceReport {
  std::vector<std::uint32_t> seeds;
  double seconds = 0.0;
  std::vector<StageSummary> stages;  // from stage 1 to the highest reached
  double medianFinalStage = 0.0;
  int gameOvers = 0;
  // The figures the level data is tuned towards.
  int stageOneGameOvers = 0;
  // The median clear time grows from each stage to the next, from stage 1
  // to stage 6 (false when a stage up to 6 was cleared by no run).
  bool clearTimesRiseToStageSix = false;
};

// The median of the values (the mean of the middle two for an even count);
// 0 for none.
double Median(std::vector<double> values);

BalanceReport SummariseRuns(const std::vector<SeedRun>& runs);

nlohmann::json ReportJson(const BalanceReport& report, const std::vector<SeedRun>& runs);
// A Markdown page: the figures, then one table row per stage.
std::string ReportMarkdown(const BalanceReport& report);

}  // namespace fc
