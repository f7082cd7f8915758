/*
 * Draws, erases and redraws one status line on err_, paced by the console's wall clock. Update
 * decides whether a redraw is due and Draw writes it; WriteLine and Finish first take the line
 * away through Wipe. The mutex keeps their output from mixing, and shown_ tells whether there is a
 * line to erase.
 */
#include "app/cli/progress_meter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "app/cli/run_setup.h"

namespace fc {

namespace {

// Carriage return to the line's start; the escape erases what is left of
// an older, longer line.
constexpr std::string_view kLineStart = "\r";
constexpr std::string_view kEraseToEnd = "\x1b[K";

}  // namespace

std::string DurationText(double seconds) {
  // Rounding comes before the choice of unit, so 59.6 becomes 60 and reads "1 min 00 s". The clamp
  // keeps huge estimates within what llround can return.
  const long long whole = std::llround(std::clamp(seconds, 0.0, 1e12));
  char text[64];
  if (whole < 60) {
    std::snprintf(text, sizeof text, "%lld s", whole);
  } else if (whole < 3600) {
    std::snprintf(text, sizeof text, "%lld min %02lld s", whole / 60, whole % 60);
  } else {
    std::snprintf(text, sizeof text, "%lld h %02lld min", whole / 3600, whole % 3600 / 60);
  }
  return text;
}

ProgressMeter::ProgressMeter(std::string label, double totalSeconds, const Console& console, std::ostream& err)
    : label_(std::move(label)),
      totalSeconds_(totalSeconds),
      console_(console),
      err_(err),
      startedAt_(console_.errIsTerminal ? console_.wallSeconds() : 0.0),
      nextDrawAt_(startedAt_ + kQuietSeconds) {}

ProgressMeter::~ProgressMeter() { Finish(); }

void ProgressMeter::Update(double simulatedSeconds) {
  if (!console_.errIsTerminal) return;
  const double now = console_.wallSeconds();
  // Read without the lock: after construction nextDrawAt_ changes only in Draw, which only this
  // method calls, on its one thread.
  if (now < nextDrawAt_) return;
  const std::lock_guard lock(mutex_);
  Draw(simulatedSeconds, now);
}

void ProgressMeter::Draw(double simulatedSeconds, double now) {
  const double elapsed = now - startedAt_;
  const double done = std::clamp(simulatedSeconds, 0.0, totalSeconds_);
  const double framesPerSecond = elapsed > 0.0 ? done * kFramesPerSecond / elapsed : 0.0;
  char figures[128];
  std::snprintf(figures, sizeof figures, ": %.0f of %.0f s simulated, %.0f frames/s", done, totalSeconds_,
                framesPerSecond);
  std::string text(kLineStart);
  text.append(label_).append(figures);
  // With 120 of 600 s done after 3 s, 480 * 3 / 120 gives 12 s left. At zero done there is nothing
  // to divide by, so the estimate is left out.
  if (done > 0.0) text.append(", about ").append(DurationText((totalSeconds_ - done) * elapsed / done)).append(" left");
  text.append(kEraseToEnd);
  err_ << text << std::flush;
  shown_ = true;
  nextDrawAt_ = now + kRedrawSeconds;
}

// Like Draw, this needs mutex_ held by the caller, who also flushes.
void ProgressMeter::Wipe() {
  if (!shown_) return;
  err_ << kLineStart << kEraseToEnd;
  shown_ = false;
}

void ProgressMeter::WriteLine(std::string_view line) {
  const std::lock_guard lock(mutex_);
  Wipe();
  err_ << line << "\n" << std::flush;
  // The next Update redraws the meter below the line, as soon as one is due.
}

void ProgressMeter::Finish() {
  const std::lock_guard lock(mutex_);
  Wipe();
  err_ << std::flush;
}

}  // namespace fc
