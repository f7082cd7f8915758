/*
 * Runs a balance study from start to finish: it plays the seeds on worker threads, summarises the
 * runs, writes the JSON and Markdown reports, and then draws the charts. RunSeeds shares out seeds
 * through an atomic counter, and each worker stores its result in the slot for its seed. The
 * calling thread meanwhile updates the progress display and joins the workers before returning, so
 * the later steps work on finished data in a single thread.
 */
#include "app/cli/balance_command.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "app/balance/balance_charts.h"
#include "app/balance/balance_report.h"
#include "app/balance/balance_run.h"
#include "app/balance/chart_renderer.h"
#include "app/cli/progress_meter.h"
#include "app/cli/run_setup.h"
#include "platform/core/threads.h"
#include "platform/render/png_file.h"

namespace fc {

namespace {

constexpr double kBalanceDefaultSeconds = 1800.0;
constexpr int kExitCannotWrite = 1;

// Binary mode keeps line ends the same on all platforms. The file is closed before the check
// because a failed write may only show once the buffer is flushed; a failed open is caught by the
// same check.
bool WriteText(const std::filesystem::path& path, const std::string& text, std::ostream& err) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << text;
  file.close();
  if (!file) {
    err << "firecrew: cannot write " << path.string() << "\n";
    return false;
  }
  return true;
}

// Runs every seed, `jobs` at a time, each on a thread of its own with its
// own scene (one after another on this thread where the build has no
// threads); the results come back in the order of the seeds.
std::vector<SeedRun> RunSeeds(const Options& options, const FirefightingAssets& assets,
                              const std::filesystem::path& work, std::ostream& err, const Console& console) {
  // The seed range is read without a check, so it must be set before this is called.
  const std::uint32_t first = options.seedRange->first;
  const std::uint32_t last = options.seedRange->second;
  // Both ends are included: seeds 3 to 5 make 3 runs. The difference is widened before 1 is added,
  // so the full 32-bit range does not wrap to zero where size_t is wider.
  const size_t count = static_cast<size_t>(last - first) + 1;
  const double seconds = options.seconds.value_or(kBalanceDefaultSeconds);
  // Sized in full before any thread starts, so each worker writes to its own element and the
  // vector never moves.
  std::vector<SeedRun> runs(count);
  std::atomic<size_t> next{0};
  std::mutex progress;
  std::condition_variable allFinished;
  size_t finished = 0;
  const auto started = std::chrono::steady_clock::now();
  std::atomic<std::uint64_t> framesPlayed{0};
  // The total is in seconds of play over all seeds together, the same unit the updates below use:
  // 4 seeds of 1800 s make about 7200.
  ProgressMeter meter("balance", static_cast<double>(FramesIn(seconds) * count) / kFramesPerSecond, console, err);

  auto worker = [&] {
    // Taking the next index is one atomic step, so no two workers get the same seed, and a quick
    // worker simply takes more of them.
    for (size_t i = next++; i < count; i = next++) {
      const std::uint32_t seed = first + static_cast<std::uint32_t>(i);
      BalanceRunSettings settings;
      settings.seed = seed;
      settings.seconds = seconds;
      settings.width = options.width;
      settings.height = options.height;
      // The seed is part of each file name, because runs going on side by side must not share
      // saved progress or event files.
      settings.paths.prefs = work / ("prefs-" + std::to_string(seed) + ".json");
      settings.paths.events = work / ("events-" + std::to_string(seed) + ".jsonl");
      settings.framesPlayed = &framesPlayed;
      {
        // Held just for the message; keeping the lock during the run would make the seeds play one
        // after another.
        const std::lock_guard lock(progress);
        meter.WriteLine("balance: seed " + std::to_string(seed) + " started");
      }
      runs[i] = RunBalanceSeed(assets, settings);
      // From here to the end of the pass the lock covers the finished count, the message and the
      // notification.
      const std::lock_guard lock(progress);
      ++finished;
      const std::chrono::duration<double> spent = std::chrono::steady_clock::now() - started;
      std::ostringstream line;
      line << "balance: seed " << seed << " done, stage " << runs[i].finalStage << " after " << seconds << " s with "
           << runs[i].gameOvers << " game overs (" << finished << "/" << count << ", "
           << static_cast<int>(spent.count()) << " s)";
      meter.WriteLine(line.str());
      if (finished == count) allFinished.notify_all();
    }
  };
  // The hardware count may be reported as 0, hence the floor of 1. There are no more threads than
  // seeds: 3 seeds on 8 cores start 3.
  const size_t jobs = std::min(
      count,
      static_cast<size_t>(options.jobs.value_or(static_cast<int>(std::max(1u, std::thread::hardware_concurrency())))));
  std::vector<std::thread> threads;
  if constexpr (kThreadsAvailable) {
    for (size_t j = 0; j < jobs; ++j) threads.emplace_back(worker);
  } else {
    // Returns only when all the seeds are done, so the waiting loop below has nothing left to wait
    // for.
    worker();
  }
  {
    // The meter paces itself; waking a few times a second is enough.
    std::unique_lock lock(progress);
    // The count is checked under the lock, so a notification sent before the wait begins is not
    // missed, and a wake-up without cause just leads to another check.
    while (finished < count) {
      allFinished.wait_for(lock, std::chrono::milliseconds(100));
      lock.unlock();
      meter.Update(static_cast<double>(framesPlayed.load(std::memory_order_relaxed)) / kFramesPerSecond);
      lock.lock();
    }
  }
  // A worker may still be leaving its loop after the last seed is counted, and it uses this
  // function's local variables, so all are joined before those go away.
  for (std::thread& thread : threads) thread.join();
  meter.Finish();
  return runs;
}

}  // namespace

int RunBalance(const Options& options, const FirefightingAssets& assets, std::ostream& out, std::ostream& err,
               const Console& console) {
  const std::filesystem::path folder = options.out.value_or("balance");
  const std::filesystem::path work = folder / "runs";
  std::error_code error;
  // Makes the report folder too, as the parent of the work folder; folders that already exist are
  // no error.
  std::filesystem::create_directories(work, error);
  if (error) {
    err << "firecrew: cannot make the report folder " << work.string() << ": " << error.message() << "\n";
    return kExitCannotWrite;
  }

  const std::vector<SeedRun> runs = RunSeeds(options, assets, work, err, console);
  // All runs have ended by now. The error is not looked at, so a work folder that cannot be
  // removed does not stop the report.
  std::filesystem::remove_all(work, error);
  const BalanceReport report = SummariseRuns(runs);
  // Both text reports are written before any graphics are set up, so they remain available where
  // no renderer can be made.
  if (!WriteText(folder / "balance.json", ReportJson(report, runs).dump(2) + "\n", err)) return kExitCannotWrite;
  if (!WriteText(folder / "balance.md", ReportMarkdown(report), err)) return kExitCannotWrite;

  std::string reason;
  std::string warning;
  auto renderer = ChartRenderer::Create(FontOf(options), &reason, &warning);
  if (!renderer) {
    err << "firecrew: the report is written, but its charts cannot be drawn: " << reason << "\n";
    return kExitNoRenderer;
  }
  if (!warning.empty()) err << "firecrew: the charts are drawn without text: " << warning << "\n";
  // The charts are built only now because they need the renderer's font. They keep a plain pointer
  // to it, so the renderer has to outlive them.
  const struct {
    const char* file;
    Chart chart;
  } charts[] = {{"stage-over-time.png", StageOverTimeChart(runs, renderer->font())},
                {"stage-times.png", StageTimesChart(report, renderer->font())},
                {"game-overs.png", GameOversChart(report, renderer->font())}};
  for (const auto& entry : charts) {
    // The first failure ends the command; pictures written before it stay in the folder.
    if (!WritePng(folder / entry.file, renderer->Draw(entry.chart), &reason)) {
      err << "firecrew: " << reason << "\n";
      return kExitCannotWrite;
    }
  }

  // Printed only after all five files are written, so this summary on out means a complete report.
  out << ReportMarkdown(report) << "report in " << folder.string()
      << ": balance.json, balance.md, stage-over-time.png, stage-times.png, game-overs.png\n";
  return 0;
}

}  // namespace fc
