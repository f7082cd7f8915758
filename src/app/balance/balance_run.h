#pragma once
// One seed of a balance study: the autoplay run headless, exactly as
// `firecrew sim --autoplay` runs it (same frame time, same screen size,
// fresh saved progress), with a record of every stage it reached.

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "app/data/firefighting_assets.h"
#include "app/game_session.h"

namespace fc {

// What one run did on one stage, from the first frame at that stage to the
// first frame at the next (so the level-up screen and its fades count, as
// does every retry after a game over).
struct StageRecord {
  int stage = 0;
  double enteredAt = 0.0;  // seconds from the start of the run
  double seconds = 0.0;    // time spent at the stage
  bool cleared = false;    // the run went on to the next stage
  int gameOvers = 0;
  int peakFires = 0;  // the most fires alive at once
  int civiliansFreed = 0;
  int peakCrew = 0;  // the largest crew
};

struct SeedRun {
  std::uint32_t seed = 0;
  double seconds = 0.0;
  std::vector<StageRecord> stages;   // in the order reached
  std::vector<int> stageEachSecond;  // the stage at the end of each whole second
  int finalStage = 1;
  int gameOvers = 0;
  std::string stateHash;  // as `sim` prints it for the same seed and time
};

struct BalanceRunSettings {
  std::uint32_t seed = 1;
  double seconds = 60.0;
  int width = 1280;  // the screen the UI is laid out for, as in sim
  int height = 720;
  SessionPaths paths;  // removed before the run, so it starts from nothing saved
  // Counts every frame played, for a display of progress; may be null.
  std::atomic<std::uint64_t>* framesPlayed = nullptr;
};

SeedRun RunBalanceSeed(const FirefightingAssets& assets, const BalanceRunSettings& settings);

}  // namespace fc
