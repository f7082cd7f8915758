// The progress line of long headless runs: nothing off a terminal, nothing
// in the first seconds, then a line rewritten in place a few times a second
// with the simulated time, the frame rate and the time left, wiped at the end.

#include "app/cli/progress_meter.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace fc {
namespace {

// A wall clock the test moves by hand.
struct ManualClock {
  double now = 100.0;
  Console On(bool terminal) {
    Console console;
    console.errIsTerminal = terminal;
    console.wallSeconds = [this] { return now; };
    return console;
  }
};

size_t Occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
}

TEST(ProgressMeter, OnATerminalShowsTheFiguresOnOneLineRewrittenInPlace) {
  ManualClock clock;
  std::ostringstream err;
  ProgressMeter meter("sim", 60.0, clock.On(true), err);
  clock.now += 4.0;
  meter.Update(30.0);  // half of it in 4 s: 450 frames a second, 4 s to go
  EXPECT_EQ(err.str(), "\rsim: 30 of 60 s simulated, 450 frames/s, about 4 s left\x1b[K");

  err.str("");
  clock.now += 2.0;
  meter.Update(45.0);
  EXPECT_EQ(err.str(), "\rsim: 45 of 60 s simulated, 450 frames/s, about 2 s left\x1b[K")
      << "the new line overwrites the old one";
  err.str("");
  meter.Finish();
  EXPECT_EQ(err.str(), "\r\x1b[K") << "the line is wiped for what follows";
  err.str("");
  meter.Finish();
  EXPECT_EQ(err.str(), "") << "nothing left to wipe";
}

TEST(ProgressMeter, OffATerminalShowsNothingEver) {
  ManualClock clock;
  std::ostringstream err;
  {
    ProgressMeter meter("sim", 600.0, clock.On(false), err);
    for (int second = 1; second <= 100; ++second) {
      clock.now += 1.0;
      meter.Update(second);
    }
    meter.Finish();
  }
  EXPECT_EQ(err.str(), "");
}

TEST(ProgressMeter, QuietInTheFirstSecondsAndRedrawnAtMostFourTimesASecond) {
  ManualClock clock;
  std::ostringstream err;
  ProgressMeter meter("sim", 600.0, clock.On(true), err);
  // A run that is over within the quiet time never shows a line.
  for (int step = 0; step < 19; ++step) {
    clock.now += 0.1;
    meter.Update(step);
  }
  EXPECT_EQ(err.str(), "");
  // Then ten seconds of frames every millisecond: four lines a second.
  for (int step = 0; step < 10000; ++step) {
    clock.now += 0.001;
    meter.Update(10.0);
  }
  const size_t lines = Occurrences(err.str(), "\rsim: ");
  EXPECT_GE(lines, 38u);
  EXPECT_LE(lines, 41u);
}

TEST(ProgressMeter, ALineOfItsOwnGoesAboveTheMeter) {
  ManualClock clock;
  std::ostringstream err;
  ProgressMeter meter("balance", 100.0, clock.On(true), err);
  meter.WriteLine("balance: seed 1 started");
  EXPECT_EQ(err.str(), "balance: seed 1 started\n") << "no meter shown yet, nothing to wipe";
  clock.now += 5.0;
  meter.Update(50.0);
  err.str("");
  meter.WriteLine("balance: seed 1 done");
  EXPECT_EQ(err.str(), "\r\x1b[Kbalance: seed 1 done\n");
  err.str("");
  clock.now += 5.0;
  meter.Update(100.0);
  EXPECT_EQ(err.str(), "\rbalance: 100 of 100 s simulated, 600 frames/s, about 0 s left\x1b[K")
      << "the meter comes back below the line";
}

TEST(ProgressMeter, DurationsReadAsSecondsMinutesOrHours) {
  const struct {
    double seconds;
    const char* text;
  } cases[] = {{0.0, "0 s"},          {-3.0, "0 s"},           {7.4, "7 s"},           {59.6, "1 min 00 s"},
               {185.0, "3 min 05 s"}, {3599.0, "59 min 59 s"}, {3600.0, "1 h 00 min"}, {7470.0, "2 h 04 min"}};
  for (const auto& c : cases) EXPECT_EQ(DurationText(c.seconds), c.text) << c.seconds;
}

}  // namespace
}  // namespace fc
