// The window of cells near the fire-fighter, found through the grid index
// and by testing every cell, for the solid 5 x 5 start (221 780 cells) and
// the hollow one; and the building of the solid start's cells.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>

#include "crew/box_formation.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "player/node_grid_index.h"
#include "player/player.h"
#include "time_recorder.h"

namespace fc {
namespace {

// The cells of the start formation, built as the fire-fighter builds them.
struct CellField {
  // Each pass widens the box by 2 both ways and appends its points, so nodes gathers the cells of
  // every pass, one after another. The hollow flag is set before the first evaluation and stays
  // set, so it shapes both the cells and the window.
  explicit CellField(bool hollow) {
    formation = &scene.CreateObject("Cells").AddComponent<BoxFormation>();
    formation->_hollow = hollow;
    formation->Spread = Player::kCellSize;
    for (int pass = 0; pass < Player::kCellPasses; ++pass) {
      formation->_unitDepth += 2;
      formation->_unitWidth += 2;
      for (const Vec3& p : formation->EvaluatePoints()) nodes.emplace_back(p, Player::kCellSize);
    }
    // The same formation, resized to 7 by 11, now yields the query points. This has to follow the
    // passes, which grow these same two fields.
    formation->_unitWidth = 7;
    formation->_unitDepth = 11;
    window = formation->EvaluatePoints();
    index.Build(nodes);
  }
  Scene scene;
  BoxFormation* formation = nullptr;
  // Appending to a deque leaves its elements where they are, so pointers to cells stay good.
  std::deque<NodeObject> nodes;
  std::vector<Vec3> window;
  NodeGridIndex index;
};

// The first call builds both fields, whichever is asked for. The benchmarks call it ahead of their
// timed loop, so this cost stays out of their figures.
CellField& Field(bool hollow) {
  static CellField solid(false);
  static CellField outline(true);
  return hollow ? outline : solid;
}

void BM_BoundNodesIndexed(benchmark::State& state) {
  CellField& field = Field(state.range(0) != 0);
  std::vector<NodeObject*> out;
  for (auto _ : state) {
    // Clearing keeps the vector's capacity, so later iterations reuse its storage, and the count
    // read after the loop is that of the last iteration alone.
    out.clear();
    for (const Vec3& p : field.window) field.index.CellsContaining(p, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["cells"] = static_cast<double>(field.nodes.size());
  state.counters["found"] = static_cast<double>(out.size());
}

void BM_BoundNodesScan(benchmark::State& state) {
  CellField& field = Field(state.range(0) != 0);
  std::vector<NodeObject*> out;
  for (auto _ : state) {
    out.clear();
    // Same cells and same points as the indexed run, so the two "found" counters can be compared.
    for (const Vec3& p : field.window) NodeGridIndex::ScanCellsContaining(field.nodes, p, out);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["cells"] = static_cast<double>(field.nodes.size());
  state.counters["found"] = static_cast<double>(out.size());
}

// The scene and its objects are made and destroyed inside the timed loop, so the figure includes
// them besides the cell generation.
void BM_ControlNodeGenerationSolid(benchmark::State& state) {
  for (auto _ : state) {
    Scene scene;
    Player& player = scene.CreateObject("Player").AddComponent<Player>();
    BoxFormation& formation = scene.CreateObject("Cells").AddComponent<BoxFormation>();
    formation.Spread = Player::kCellSize;
    player.formationFriend = &formation;
    player.ControlNodeGeneration();
    benchmark::DoNotOptimize(player.currentNodes.data());
  }
}

BENCHMARK(BM_BoundNodesIndexed)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoundNodesScan)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ControlNodeGenerationSolid)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace fc

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  fc::bench::TimeRecorder reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // The kinds are the Arg values, 0 for solid and 1 for hollow, which end the benchmark names. A
  // pair with a time missing, as when a filter left one out, prints nothing.
  for (const char* kind : {"0", "1"}) {
    const auto indexed = reporter.time(std::string("BM_BoundNodesIndexed/") + kind);
    const auto scanned = reporter.time(std::string("BM_BoundNodesScan/") + kind);
    if (!indexed || !scanned) continue;
    std::printf("GetBoundNodes %s start: the index is %.0f times faster than the scan\n",
                kind[0] == '0' ? "solid" : "hollow", *scanned / *indexed);
  }
  benchmark::Shutdown();
  return 0;
}
