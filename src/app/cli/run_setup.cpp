/*
 * Fills in what the options leave open, so that the commands share the same defaults for paths,
 * font and run length, and prints the summary in the form asked for.
 */
#include "app/cli/run_setup.h"

#include <algorithm>
#include <cmath>

#include "app/sim/sim_summary.h"
#include "platform/core/analytics.h"
#include "platform/core/settings_store.h"
#include "platform/render/font_atlas.h"

namespace fc {

SessionPaths SessionPathsOf(const Options& options) {
  SessionPaths paths;
  paths.prefs = options.prefs.value_or(SettingsStore::DefaultPath());
  paths.events = options.events.value_or(Quorvel::DefaultPath());
  return paths;
}

std::filesystem::path FontOf(const Options& options) { return options.font.value_or(DefaultFontPath()); }

std::uint64_t FramesIn(double seconds) {
  // 2.5 s gives 150 frames; 0.001 s rounds to 0 and is raised to 1, as is a negative length.
  return static_cast<std::uint64_t>(std::max(1.0, std::round(seconds * kFramesPerSecond)));
}

double SecondsToRun(const Options& options) {
  constexpr double kSimDefaultSeconds = 10.0;
  constexpr double kPlayDefaultSeconds = 60.0;
  return options.seconds.value_or(options.command == Command::Play ? kPlayDefaultSeconds : kSimDefaultSeconds);
}

void PrintSummary(const Options& options, const nlohmann::json& summary, std::ostream& out, SummaryWords inWords) {
  // Only the JSON form gets a line end here; the words must bring their own.
  if (options.json)
    out << summary.dump() << "\n";
  else
    out << (inWords != nullptr ? inWords(summary) : SummaryInWords(summary));
}

}  // namespace fc
