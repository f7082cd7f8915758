/*
 * Plays one seed frame by frame and cuts its course into stage records. After each step the
 * session's counters are read and compared with the previous reading: a changed stage closes the
 * current record and opens another, running totals are added as differences, and momentary counts
 * are kept as maxima. The saved files are removed before the session is built and again after it
 * has ended.
 */
#include "app/balance/balance_run.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "app/cli/run_setup.h"
#include "app/sim/sim_summary.h"
#include "game/ai_manager.h"
#include "game/level_manager.h"
#include "ui/game_over_screen.h"
#include "ui/ui_manager.h"

namespace fc {

namespace {

// The counters a stage record is made from, as they stand after a frame.
struct Reading {
  int stage = 1;
  int gameOvers = 0;
  int fires = 0;
  int civiliansFreed = 0;
  int crew = 0;
};

Reading Read(const GameSession& session) {
  const FirefightingScene& objects = session.objects();
  Reading reading;
  reading.stage = objects.levelManager->GetCurrentLevel();
  // Without a game over screen the count is taken as zero.
  reading.gameOvers = objects.ui->gameOverScreen != nullptr ? objects.ui->gameOverScreen->gameOvers : 0;
  reading.fires = static_cast<int>(objects.director->generatedFlameObjects.size());
  reading.civiliansFreed = objects.director->civiliansFreed;
  reading.crew = static_cast<int>(objects.director->allPositionTrackers.size());
  return reading;
}

}  // namespace

SeedRun RunBalanceSeed(const FirefightingAssets& assets, const BalanceRunSettings& settings) {
  std::error_code ignored;
  // This overload reports failure through the error code instead of throwing, and a missing file
  // is no error, so a first run passes straight through.
  std::filesystem::remove(settings.paths.prefs, ignored);
  std::filesystem::remove(settings.paths.events, ignored);

  SeedRun run;
  run.seed = settings.seed;
  {
    // The inner scope ends the session before its files are removed at the bottom.
    GameSession session(assets, settings.paths, settings.seed, {}, /*autoplay=*/true);
    session.SetScreenSize(settings.width, settings.height);
    const std::uint64_t frames = FramesIn(settings.seconds);
    Reading last = Read(session);
    // The opening record is made before any frame is played, so back() is valid throughout, even
    // for a run of zero frames.
    run.stages.push_back({last.stage, 0.0});
    for (std::uint64_t frame = 0; frame < frames; ++frame) {
      session.Step(kFrameTime);
      if (settings.framesPlayed != nullptr) settings.framesPlayed->fetch_add(1, std::memory_order_relaxed);
      // Worked out from the frame number, not summed up, so rounding errors do not pile up over a
      // long run.
      const double time = static_cast<double>(frame + 1) / kFramesPerSecond;
      const Reading now = Read(session);
      StageRecord* current = &run.stages.back();
      if (now.stage != last.stage) {
        current->seconds = time - current->enteredAt;
        current->cleared = now.stage > last.stage;
        run.stages.push_back({now.stage, time});
        // Adding a record may move the vector's storage, so the pointer has to be fetched again.
        // Game overs and freed civilians counted in this same frame go to the new stage.
        current = &run.stages.back();
      }
      current->gameOvers += now.gameOvers - last.gameOvers;
      current->civiliansFreed += now.civiliansFreed - last.civiliansFreed;
      current->peakFires = std::max(current->peakFires, now.fires);
      current->peakCrew = std::max(current->peakCrew, now.crew);
      if ((frame + 1) % kFramesPerSecond == 0) run.stageEachSecond.push_back(now.stage);
      last = now;
    }
    run.seconds = static_cast<double>(frames) / kFramesPerSecond;
    // No later stage closes the last record, so the end of the run does; it stays marked as not
    // cleared.
    run.stages.back().seconds = run.seconds - run.stages.back().enteredAt;
    run.finalStage = last.stage;
    run.gameOvers = last.gameOvers;
    run.stateHash = StateHash(session);
  }
  std::filesystem::remove(settings.paths.prefs, ignored);
  std::filesystem::remove(settings.paths.events, ignored);
  return run;
}

}  // namespace fc
