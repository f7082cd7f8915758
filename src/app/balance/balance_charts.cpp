/*
 * Turns balance results into three charts of one fixed size: one from the raw runs, two from the
 * per-stage summaries. Each function first scans its data for the largest values, sets the ranges
 * from them, draws the frame and then adds the data. That order matters, because a chart converts
 * data to pixels as it draws and the frame paints the background. Nothing is rendered here: the
 * returned Chart holds quads for a renderer.
 */
#include "app/balance/balance_charts.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace fc {

namespace {

// Distinct colours for the seeds' lines, taken in turn.
constexpr Rgba kSeedColours[] = {{0.85f, 0.25f, 0.15f, 1.0f}, {0.15f, 0.45f, 0.85f, 1.0f}, {0.2f, 0.65f, 0.25f, 1.0f},
                                 {0.9f, 0.6f, 0.1f, 1.0f},    {0.55f, 0.3f, 0.75f, 1.0f},  {0.1f, 0.65f, 0.7f, 1.0f},
                                 {0.75f, 0.35f, 0.55f, 1.0f}, {0.45f, 0.45f, 0.45f, 1.0f}};
constexpr Rgba kTimeColour{0.95f, 0.55f, 0.15f, 1.0f};
constexpr Rgba kGameOverColour{0.8f, 0.2f, 0.2f, 1.0f};

// A step between grid lines that gives about `lines` of them over `range`:
// 1, 2 or 5 times a power of ten.
double NiceStep(double range, double lines) {
  // The negated test also catches NaN, so a range without a usable size gives a step of 1 and
  // never reaches the logarithm.
  if (!(range > 0.0)) return 1.0;
  const double raw = range / lines;
  // The power of ten at or below raw. A range of 30 with 10 lines gives raw 3 and power 1; 5 is
  // the first factor to reach 3, so the step is 5.
  const double power = std::pow(10.0, std::floor(std::log10(raw)));
  for (const double factor : {1.0, 2.0, 5.0}) {
    if (factor * power >= raw) return factor * power;
  }
  // Reached when raw is more than five times the power: raw 7 gives a step of 10.
  return 10.0 * power;
}

// Relies on the stages being in ascending order, as SummariseRuns builds them.
int HighestStage(const BalanceReport& report) { return report.stages.empty() ? 1 : report.stages.back().stage; }

}  // namespace

Chart StageOverTimeChart(const std::vector<SeedRun>& runs, const FontAtlas* font) {
  Chart chart(kBalanceChartSize, font);
  // Starting both maxima at 1 keeps the axes usable when there are no runs or only very short
  // ones.
  double minutes = 1.0;
  int highest = 1;
  for (const SeedRun& run : runs) {
    minutes = std::max(minutes, run.seconds / 60.0);
    for (const StageRecord& record : run.stages) highest = std::max(highest, record.stage);
  }
  chart.SetRanges(0.0, minutes, 0.0, highest + 1.0);
  // Stages are whole numbers, so their step is kept at 1 or more: with highest 3, NiceStep(4, 10)
  // alone would give 0.5.
  chart.DrawFrame("Stage reached over time, one line per seed", "minutes of play", "stage", NiceStep(minutes, 10.0),
                  std::max(1.0, NiceStep(highest + 1.0, 10.0)));
  for (size_t i = 0; i < runs.size(); ++i) {
    const SeedRun& run = runs[i];
    std::vector<Vec2> points;
    for (const StageRecord& record : run.stages) {
      points.push_back({static_cast<float>(record.enteredAt / 60.0), static_cast<float>(record.stage)});
    }
    // The records only say when a stage was entered; this extra point carries the line on to the
    // end of the run.
    points.push_back({static_cast<float>(run.seconds / 60.0), static_cast<float>(run.finalStage)});
    const Rgba colour = kSeedColours[i % std::size(kSeedColours)];
    chart.Steps(points, colour);
    if (runs.size() <= 12) chart.Legend("seed " + std::to_string(run.seed), colour);
  }
  return chart;
}

Chart StageTimesChart(const BalanceReport& report, const FontAtlas* font) {
  Chart chart(kBalanceChartSize, font);
  double longest = 1.0;
  for (const StageSummary& s : report.stages) longest = std::max(longest, s.medianClearSeconds.value_or(0.0));
  const int highest = HighestStage(report);
  // Half a stage of room on either side lets the first and last bars, 0.7 wide, fit whole; the
  // extra 15% of height leaves space for the labels.
  chart.SetRanges(0.5, highest + 0.5, 0.0, longest * 1.15);
  chart.DrawFrame("Median time to clear each stage", "stage", "seconds", std::max(1.0, NiceStep(highest, 20.0)),
                  NiceStep(longest * 1.15, 8.0));
  for (const StageSummary& s : report.stages) {
    // A stage that no run cleared leaves a gap, which differs from a bar of height zero.
    if (!s.medianClearSeconds) continue;
    chart.Bar(s.stage, *s.medianClearSeconds, 0.7, kTimeColour);
    if (highest <= 25) chart.Label(s.stage, *s.medianClearSeconds, std::to_string(std::lround(*s.medianClearSeconds)));
  }
  return chart;
}

Chart GameOversChart(const BalanceReport& report, const FontAtlas* font) {
  Chart chart(kBalanceChartSize, font);
  int most = 1;
  for (const StageSummary& s : report.stages) most = std::max(most, s.gameOvers);
  const int highest = HighestStage(report);
  chart.SetRanges(0.5, highest + 0.5, 0.0, most * 1.2);
  chart.DrawFrame("Game overs on each stage, all seeds together", "stage", "game overs",
                  std::max(1.0, NiceStep(highest, 20.0)), std::max(1.0, NiceStep(most * 1.2, 6.0)));
  for (const StageSummary& s : report.stages) {
    if (s.gameOvers == 0) continue;
    chart.Bar(s.stage, s.gameOvers, 0.7, kGameOverColour);
    if (highest <= 25) chart.Label(s.stage, s.gameOvers, std::to_string(s.gameOvers));
  }
  return chart;
}

}  // namespace fc
