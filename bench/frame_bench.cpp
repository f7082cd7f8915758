// The cost of one headless frame of the fire-fighting scene (logic,
// physics, navigation, particles; nothing is drawn): in normal play driven
// by the autoplayer, and in stress scenes with 150 to 1000 live fires and a
// crew of 30 or 50. Prints the ratios of the 600-fire to the 300-fire and
// of the 1000-fire to the 500-fire cost, and the allocations of a warm
// frame.
//
// Every repetition builds its scene afresh from seed 7 and plays a fixed
// number of frames, so all repetitions (and all runs) measure the same
// frames and their times compare; the state hash of the last frame is the
// run's label, which shows it. The measured frames are played in
// PlayMeasuredFrames, so a profiler can collect them alone
// (valgrind --tool=callgrind --toggle-collect='*PlayMeasuredFrames*').

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "app/data/firefighting_assets.h"
#include "app/game_session.h"
#include "app/sim/sim_summary.h"
#include "crew/crew_pools.h"
#include "crew/position_tracker.h"
#include "fire/fire_pools.h"
#include "fire/flame_group.h"
#include "game/ai_manager.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "player/player.h"
#include "time_recorder.h"

namespace fc {
namespace {

constexpr float kFrame = 1.0f / 60.0f;
// Frames measured per repetition: four seconds of play.
constexpr int kMeasuredFrames = 240;

const FirefightingAssets& Assets() {
  static const FirefightingAssets assets = LoadFirefightingAssets(FIRECREW_SOURCE_ASSETS);
  return assets;
}

// A saved-progress file and an event log of this process's own, so every
// session starts from defaults whatever earlier runs saved.
const std::string& SessionDirectory() {
  static const std::string dir = [] {
    std::string pattern = std::filesystem::temp_directory_path() / "firecrew-bench-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("frame_bench: cannot make a temporary directory");
      std::exit(1);
    }
    return pattern;
  }();
  return dir;
}

std::unique_ptr<GameSession> NewSession(const FirefightingAssets& assets, bool autoplay) {
  SetLogLevel(LogLevel::Off);
  const std::string& dir = SessionDirectory();
  return std::make_unique<GameSession>(assets, SessionPaths{dir + "/prefs.json", dir + "/events.jsonl"}, 7,
                                       std::vector<InputEvent>{}, autoplay);
}

// Fires a stress scene holds besides the populated ones by the end of its
// measured frames: the opening groups, the spawner's groups and the fires
// around civilians (about 70 were seen).
constexpr int kFiresBesidesPopulated = 100;

// The shipped scene with its burn-mark pool sized for a stress scene, as
// the scene data of a level with that many fires would size it. A fire
// takes a mark every frequency seconds, and a mark is in use while it
// emits and until its last particle dies (twice its duration), so a fire
// holds at most this many at once.
FirefightingAssets StressAssets(int fires) {
  FirefightingAssets assets = Assets();
  const float held = 2.0f * assets.upgrades.FireBlackSkidMarkDuration;
  const float every = assets.upgrades.FireBlackSkidMarkFrequency;
  const int marksPerFire = every > 0.0f ? static_cast<int>(std::floor(held / every)) + 1 : 1;
  PoolSettings& marks = assets.scene.pools.at("BlackSkidMarkObjectPool");
  marks.m_size = std::max(marks.m_size, marksPerFire * (fires + kFiresBesidesPopulated));
  return assets;
}

// The allocations of the measured frames, by scene in the order they ran:
// those of the repetition that made the most.
struct WarmFrameAllocations {
  std::string scene;
  long long allocations = 0;
  long long frames = 0;
};

std::vector<WarmFrameAllocations>& MostAllocations() {
  static std::vector<WarmFrameAllocations> figures;
  return figures;
}

void RecordAllocations(const std::string& scene, long long allocations, benchmark::State& state) {
  const auto frames = static_cast<long long>(state.iterations());
  state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0.0;
  auto& figures = MostAllocations();
  auto it = std::find_if(figures.begin(), figures.end(), [&](const auto& figure) { return figure.scene == scene; });
  if (it == figures.end()) it = figures.insert(figures.end(), {scene, -1, 0});
  if (allocations > it->allocations) *it = {scene, allocations, frames};
}

// Groups of ten fires on rings around the fire-fighter, far enough out to
// burn for the whole measurement, and a crew in its slots.
void Populate(GameSession& session, int fires, int crew) {
  AIManager& director = *session.objects().director;
  Player& player = *session.objects().player;
  player.flameDeductionAmount = 0.0f;  // nothing goes out while measured
  director.levelData.FireGroupSpeed = 0.5f;
  const int groups = fires / 10;
  for (int g = 0; g < groups; ++g) {
    const float angle = 6.2831853f * static_cast<float>(g) / static_cast<float>(groups);
    const float radius = 40.0f + 12.0f * static_cast<float>(g % 4);
    FlameGroup* group = director.fireGroupObjectPool->Get(true);
    director.allRunningFireGroups.push_back(group);
    group->transform().setPosition({radius * std::sin(angle), 1.0f, radius * std::cos(angle)});
    group->InitializeFlameGroup(player, 10.0f, 1000, &director.generatedFlameObjects);
  }
  for (int i = 0; i < crew; ++i) {
    PositionTracker* member = director.m_explosionPool->Get(false);
    const Vec3 slot{static_cast<float>(i % 6) * 1.6f - 4.0f, 0.0f, -2.5f - 2.0f * static_cast<float>(i / 6)};
    member->transform().setPosition(player.transform().position() + slot);
    member->fixedDistance = slot;
    director.allPositionTrackers.push_back(member);
    member->InitializePositionTracker(&player, nullptr, std::make_shared<PositionData>(slot, true),
                                      static_cast<FriendType>(i % 3));
    member->gameObject().SetActive(true);
  }
}

// The benchmark loop, kept out of line so that a profiler can collect it
// alone. Returns the allocations made by its frames.
[[gnu::noinline]] long long PlayMeasuredFrames(benchmark::State& state, GameSession& session) {
  long long allocations = 0;
  for (auto _ : state) {
    const long long before = bench::AllocationCount();
    session.Step(kFrame);
    allocations += bench::AllocationCount() - before;
  }
  return allocations;
}

void BM_NormalPlay(benchmark::State& state) {
  auto session = NewSession(Assets(), true);
  for (int i = 0; i < 600; ++i) session->Step(kFrame);  // title, flight, the opening wave
  RecordAllocations("normal play", PlayMeasuredFrames(state, *session), state);
  state.SetLabel(StateHash(*session));
}

void BM_StressFrame(benchmark::State& state) {
  const int fires = static_cast<int>(state.range(0));
  const int crew = static_cast<int>(state.range(1));
  const FirefightingAssets assets = StressAssets(fires);
  auto session = NewSession(assets, false);
  session->Step(kFrame);
  session->StartPlay();
  Populate(*session, fires, crew);
  // Long enough for every routine and list to reach its steady size: a
  // fire's first burn marks are handed back after eight seconds.
  for (int i = 0; i < 600; ++i) session->Step(kFrame);
  const long long allocations = PlayMeasuredFrames(state, *session);
  state.counters["fires"] = static_cast<double>(session->objects().director->generatedFlameObjects.size());
  state.counters["crew"] = static_cast<double>(session->objects().director->allPositionTrackers.size());
  RecordAllocations(std::to_string(fires) + " fires, " + std::to_string(crew) + " crew", allocations, state);
  state.SetLabel(StateHash(*session));
}

BENCHMARK(BM_NormalPlay)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kMeasuredFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_StressFrame)
    ->Args({150, 30})
    ->Args({300, 30})
    ->Args({600, 30})
    ->Args({500, 50})
    ->Args({1000, 50})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(kMeasuredFrames)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
}  // namespace fc

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  fc::bench::TimeRecorder reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const auto at300 = reporter.time("BM_StressFrame/300/30");
  const auto at600 = reporter.time("BM_StressFrame/600/30");
  if (at300 && at600) std::printf("600-fire frame / 300-fire frame (medians): %.2f\n", *at600 / *at300);
  const auto at500 = reporter.time("BM_StressFrame/500/50");
  const auto at1000 = reporter.time("BM_StressFrame/1000/50");
  if (at500 && at1000) std::printf("1000-fire frame / 500-fire frame (medians): %.2f\n", *at1000 / *at500);
  for (const auto& figure : fc::MostAllocations()) {
    const double perFrame =
        figure.frames > 0 ? static_cast<double>(figure.allocations) / static_cast<double>(figure.frames) : 0.0;
    std::printf("allocations in the warm frames, %s: %lld in %lld frames, %.3f a frame (most of any repetition)\n",
                figure.scene.c_str(), figure.allocations, figure.frames, perFrame);
  }
  benchmark::Shutdown();
  std::error_code ignored;
  std::filesystem::remove_all(fc::SessionDirectory(), ignored);
  return 0;
}
