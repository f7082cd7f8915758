#pragma once
// How far a long headless run has got, on one line of standard error that
// is rewritten in place:
//   "sim: 120 of 600 s simulated, 2400 frames/s, about 12 s left"
// Shown only on a terminal (piped or redirected output stays clean), only
// once the run has taken more than a couple of seconds, and redrawn at most
// four times a second, so it costs a run nothing measurable. It reads the
// wall clock only to pace and estimate what it shows.

#include <mutex>
#include <ostream>
#include <string>
#include <string_view>

#include "app/cli/console.h"

namespace fc {

class ProgressMeter {
 public:
  // Wall seconds before the first line and between two redraws.
  static constexpr double kQuietSeconds = 2.0;
  static constexpr double kRedrawSeconds = 0.25;

  // label starts the line ("sim", "balance"); totalSeconds is the simulated
  // time the whole run covers.
  ProgressMeter(std::string label, double totalSeconds, const Console& console, std::ostream& err);
  ~ProgressMeter();
  ProgressMeter(const ProgressMeter&) = delete;
  ProgressMeter& operator=(const ProgressMeter&) = delete;

  // simulatedSeconds of the run are done. Cheap when no redraw is due.
  // Called from one thread; WriteLine may come from any.
  void Update(double simulatedSeconds);
  // A whole line of its own (a run's own report), written above the meter.
  void WriteLine(std::string_view line);
  // Wipes the meter's line, so that what follows starts on a clean line.
  void Finish();

 private:
  void Draw(double simulatedSeconds, double now);
  void Wipe();

  std::string label_;
  double totalSeconds_;
  Console console_;
  std::ostream& err_;
  double startedAt_;
  double nextDrawAt_;
  bool shown_ = false;
  std::mutex mutex_;
};

// "7 s", "3 min 05 s", "2 h 04 min": a duration the way the meter says it.
std::string DurationText(double seconds);

}  // namespace fc
