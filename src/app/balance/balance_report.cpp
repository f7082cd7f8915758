/*
 * Condenses the records of many runs into one summary per stage, then writes the result as JSON or
 * Markdown. SummariseRuns gathers one value per run for each stage and hands the lists to Median,
 * so a run counts once however many records it has for that stage. The JSON also carries the raw
 * runs, so it needs the same runs the report was made from, while the Markdown is built from the
 * report alone.
 */
#include "app/balance/balance_report.h"

#include <algorithm>
#include <cstdio>

namespace fc {

// Takes its argument by value because sorting reorders it; the caller's list keeps its order. For
// {4, 1, 3, 2} the middle two after sorting are 2 and 3, giving 2.5.
double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) * 0.5;
}

BalanceReport SummariseRuns(const std::vector<SeedRun>& runs) {
  BalanceReport report;
  // Starting at 1 means that even an empty set of runs yields a summary for stage 1, so the stage
  // list is not left empty.
  int highest = 1;
  std::vector<double> finals;
  for (const SeedRun& run : runs) {
    report.seeds.push_back(run.seed);
    // The longest run stands for the whole set; the Markdown prints this figure as the length of
    // each run.
    report.seconds = std::max(report.seconds, run.seconds);
    report.gameOvers += run.gameOvers;
    finals.push_back(run.finalStage);
    for (const StageRecord& record : run.stages) highest = std::max(highest, record.stage);
  }
  report.medianFinalStage = Median(finals);

  // Stages are added without gaps, even one that no run has a record for, so stages[i] is stage i
  // + 1. The checks at the end of this function and the charts' use of the last entry depend on
  // that.
  for (int stage = 1; stage <= highest; ++stage) {
    StageSummary summary;
    summary.stage = stage;
    std::vector<double> clearTimes, fires, freed, crew;
    for (const SeedRun& run : runs) {
      bool reached = false;
      double seconds = 0.0;
      bool cleared = false;
      int peakFires = 0, civilians = 0, peakCrew = 0;
      // A stage may be met more than once only if the level were to go
      // down; the records of one stage add up.
      for (const StageRecord& record : run.stages) {
        if (record.stage != stage) continue;
        reached = true;
        seconds += record.seconds;
        cleared = cleared || record.cleared;
        summary.gameOvers += record.gameOvers;
        // Peaks of separate visits are not added together: visits with 4 and 6 fires give 6, while
        // the civilians freed are summed.
        peakFires = std::max(peakFires, record.peakFires);
        civilians += record.civiliansFreed;
        peakCrew = std::max(peakCrew, record.peakCrew);
      }
      // A run that never got here is left out of the medians; counting it as zero would pull them
      // down.
      if (!reached) continue;
      ++summary.seedsReached;
      fires.push_back(peakFires);
      freed.push_back(civilians);
      crew.push_back(peakCrew);
      // Only runs that cleared the stage give a time. One that ended in the middle of it would add
      // a time cut short by the end of the run.
      if (cleared) {
        ++summary.seedsCleared;
        clearTimes.push_back(seconds);
      }
    }
    // Median returns 0 for an empty list, which would look like an instant clear, so the value
    // stays unset when no run cleared the stage.
    if (!clearTimes.empty()) summary.medianClearSeconds = Median(clearTimes);
    summary.medianPeakFires = Median(fires);
    summary.medianCiviliansFreed = Median(freed);
    summary.medianPeakCrew = Median(crew);
    report.stages.push_back(summary);
  }

  report.stageOneGameOvers = report.stages.empty() ? 0 : report.stages.front().gameOvers;
  // Starts true only if six stages were reached; the loop below can then only turn it false.
  report.clearTimesRiseToStageSix = report.stages.size() >= 6;
  // For six or more stages i runs from 0 to 4, comparing stage 1 with 2 up to stage 5 with 6.
  // Later stages have no influence.
  for (size_t i = 0; i + 1 < 6 && i + 1 < report.stages.size(); ++i) {
    const auto& now = report.stages[i].medianClearSeconds;
    const auto& next = report.stages[i + 1].medianClearSeconds;
    // The rise must be strict: two equal medians, such as 40 and 40, make the answer false.
    if (!now || !next || !(*next > *now)) report.clearTimesRiseToStageSix = false;
  }
  return report;
}

nlohmann::json ReportJson(const BalanceReport& report, const std::vector<SeedRun>& runs) {
  nlohmann::json json;
  json["seeds"] = report.seeds;
  json["seconds"] = report.seconds;
  json["medianFinalStage"] = report.medianFinalStage;
  json["gameOvers"] = report.gameOvers;
  json["stageOneGameOvers"] = report.stageOneGameOvers;
  json["clearTimesRiseToStageSix"] = report.clearTimesRiseToStageSix;
  nlohmann::json stages = nlohmann::json::array();
  for (const StageSummary& s : report.stages) {
    // The JSON library turns a braced list of pairs that each start with a string into an object.
    // A stage without a clear time is written with null, so every row has the same keys.
    stages.push_back({{"stage", s.stage},
                      {"seedsReached", s.seedsReached},
                      {"seedsCleared", s.seedsCleared},
                      {"medianClearSeconds", s.medianClearSeconds ? nlohmann::json(*s.medianClearSeconds) : nullptr},
                      {"gameOvers", s.gameOvers},
                      {"medianPeakFires", s.medianPeakFires},
                      {"medianCiviliansFreed", s.medianCiviliansFreed},
                      {"medianPeakCrew", s.medianPeakCrew}});
  }
  json["stages"] = stages;
  nlohmann::json perSeed = nlohmann::json::array();
  for (const SeedRun& run : runs) {
    nlohmann::json records = nlohmann::json::array();
    for (const StageRecord& r : run.stages) {
      records.push_back({{"stage", r.stage},
                         {"enteredAt", r.enteredAt},
                         {"seconds", r.seconds},
                         {"cleared", r.cleared},
                         {"gameOvers", r.gameOvers},
                         {"peakFires", r.peakFires},
                         {"civiliansFreed", r.civiliansFreed},
                         {"peakCrew", r.peakCrew}});
    }
    // Each run is kept in full next to the medians, so a single seed's course can be looked up
    // without playing it again.
    perSeed.push_back({{"seed", run.seed},
                       {"finalStage", run.finalStage},
                       {"gameOvers", run.gameOvers},
                       {"stateHash", run.stateHash},
                       {"stages", records},
                       {"stageEachSecond", run.stageEachSecond}});
  }
  json["runs"] = perSeed;
  return json;
}

namespace {

// The precision is passed as an argument through the asterisk: Fixed(12.34) gives "12.3" and
// Fixed(1800, 0) gives "1800". Longer text would be cut to fit the buffer, still terminated.
std::string Fixed(double value, int decimals = 1) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

}  // namespace

std::string ReportMarkdown(const BalanceReport& report) {
  std::string seeds;
  // Only the first and last seeds are printed, so the text describes the set properly when the
  // seeds are consecutive and in order. A single seed 5 reads "5..5".
  if (!report.seeds.empty()) {
    seeds = std::to_string(report.seeds.front()) + ".." + std::to_string(report.seeds.back());
  }
  std::string text;
  text += "Seeds " + seeds + ", " + Fixed(report.seconds, 0) + " s each.\n\n";
  text += "- median stage reached: " + Fixed(report.medianFinalStage) + "\n";
  text += "- game overs on stage 1: " + std::to_string(report.stageOneGameOvers) + " (of " +
          std::to_string(report.gameOvers) + " in all)\n";
  text += std::string("- median clear time rises from stage 1 to stage 6: ") +
          (report.clearTimesRiseToStageSix ? "yes" : "no") + "\n\n";
  text +=
      "| stage | runs reached | runs cleared | median time to clear (s) | game overs | peak fires (median) | "
      "civilians freed (median) | largest crew (median) |\n";
  text += "|---:|---:|---:|---:|---:|---:|---:|---:|\n";
  for (const StageSummary& s : report.stages) {
    // The cells must follow the order of the header row above; a dash stands for a stage that no
    // run cleared.
    text += "| " + std::to_string(s.stage) + " | " + std::to_string(s.seedsReached) + " | " +
            std::to_string(s.seedsCleared) + " | " + (s.medianClearSeconds ? Fixed(*s.medianClearSeconds) : "-") +
            " | " + std::to_string(s.gameOvers) + " | " + Fixed(s.medianPeakFires) + " | " +
            Fixed(s.medianCiviliansFreed) + " | " + Fixed(s.medianPeakCrew) + " |\n";
  }
  return text;
}

}  // namespace fc
