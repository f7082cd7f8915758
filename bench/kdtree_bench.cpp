// The k-d tree's nearest search against nanoflann's and against a scan of
// every point, on the same 100 000 random points and 10 000 random queries,
// in 2-D (x, z) and 3-D; and the rebuild of the tree from the current
// positions. Before timing, every query's three answers are checked to lie
// at the same squared distance. At the end it prints the ratios, the
// rebuild time and the allocations per query.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <limits>
#include <memory>
#include <nanoflann.hpp>
#include <random>
#include <string>
#include <vector>

#include "allocation_counter.h"
#include "platform/core/vec.h"
#include "time_recorder.h"
#include "util/kd_tree.h"

namespace fc {
namespace {

// Builds one static Field per dimension count and runs three nearest searches over it: the k-d
// tree, nanoflann and a plain scan. CheckAnswers goes first in main, so the Field is already made
// when the timing loops reach it through TheField. The benchmarks share that Field, and the tree's
// query benchmark also leaves its allocation and query counts in two global arrays. PrintFigures
// reads those arrays, the recorded times and the Agreement, so it has to come after the run.
constexpr int kPoints = 100'000;
constexpr int kQueries = 10'000;
constexpr float kExtent = 1000.0f;

// Light-weight items: the tree reads a position straight from the item.
struct Point {
  Vec3 at;
};
struct PointPosition {
  Vec3 operator()(const Point& point) const { return point.at; }
};
using Tree = KdTree<Point, PointPosition>;

template <int kDims>
float Coordinate(Vec3 p, size_t dim) {
  // In 2-D the height is skipped: the point (3, 7, 5) gives 3 for dimension 0 and 5 for dimension
  // 1. Any dimension other than 0 gives z there.
  if constexpr (kDims == 2) return dim == 0 ? p.x : p.z;
  return dim == 0 ? p.x : (dim == 1 ? p.y : p.z);
}

template <int kDims>
float SquaredDistance(Vec3 a, Vec3 b) {
  const Vec3 d = a - b;
  // From (4, 0, 6) to (1, 9, 2) the 2-D result is 9 + 16 = 25, and the 3-D result is 9 + 81 + 16 =
  // 106.
  if constexpr (kDims == 2) return d.x * d.x + d.z * d.z;
  return d.x * d.x + d.y * d.y + d.z * d.z;
}

// The points as nanoflann's dataset: dimensions 0, 1 are x, z in 2-D.
template <int kDims>
struct Cloud {
  // Not owned. It must be set before the nanoflann index is constructed, because the constructor
  // already asks for the point count.
  const std::vector<Point>* points = nullptr;
  size_t kdtree_get_point_count() const { return points->size(); }
  float kdtree_get_pt(size_t index, size_t dim) const { return Coordinate<kDims>((*points)[index].at, dim); }
  template <typename Box>
  bool kdtree_get_bbox(Box& /*box*/) const {
    // False tells nanoflann that no box is supplied, so it works out the bounds from the points
    // itself.
    return false;
  }
};

template <int kDims>
using FlannTree = nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<float, Cloud<kDims>>, Cloud<kDims>,
                                                      kDims, std::uint32_t>;

// The same points and queries for all three searches.
template <int kDims>
struct Field {
  Field() : tree(kDims == 2) {
    // The fixed seed repeats the same field on each run, with different points in 2-D and 3-D.
    // Three coordinates are drawn per point even in 2-D, where y has no part in the distance.
    std::mt19937 random(kDims);
    std::uniform_real_distribution<float> coordinate(0.0f, kExtent);
    const auto randomPoint = [&] { return Vec3{coordinate(random), coordinate(random), coordinate(random)}; };
    // Sized once, before any address is taken: the tree is given pointers into this vector, so
    // growing it later would leave them dangling.
    points.resize(kPoints);
    for (Point& point : points) point.at = randomPoint();
    queries.resize(kQueries);
    for (Vec3& query : queries) query = randomPoint();
    for (Point& point : points) tree.Add(&point);
    cloud.points = &points;
    // At most 10 points go in a nanoflann leaf.
    flann = std::make_unique<FlannTree<kDims>>(kDims, cloud, nanoflann::KDTreeSingleIndexAdaptorParams(10));
  }

  // The array has three entries in both cases, but nanoflann reads just the first kDims of them.
  // The result set holds one neighbour and writes through the pointers given to init, so index and
  // dist must outlive the search. The distance is dropped, since CheckAnswers computes its own.
  std::uint32_t FlannNearest(Vec3 query) const {
    const float at[3] = {Coordinate<kDims>(query, 0), Coordinate<kDims>(query, 1), Coordinate<kDims>(query, 2)};
    std::uint32_t index = 0;
    float dist = 0.0f;
    nanoflann::KNNResultSet<float, std::uint32_t> result(1);
    result.init(&index, &dist);
    flann->findNeighbors(result, at, nanoflann::SearchParams());
    return index;
  }

  // Reads every point, which makes it the reference for the two trees. The strict comparison keeps
  // the first of several equally near points, and an empty field would give null.
  const Point* ScanNearest(Vec3 query) const {
    const Point* best = nullptr;
    float bestDist = std::numeric_limits<float>::max();
    for (const Point& point : points) {
      const float dist = SquaredDistance<kDims>(point.at, query);
      if (dist < bestDist) {
        bestDist = dist;
        best = &point;
      }
    }
    return best;
  }

  std::vector<Point> points;
  std::vector<Vec3> queries;
  Tree tree;
  Cloud<kDims> cloud;
  // Declared last so that it is destroyed first: the index keeps a reference to cloud, which in
  // turn points at points.
  std::unique_ptr<FlannTree<kDims>> flann;
};

template <int kDims>
Field<kDims>& TheField() {
  // Made on the first call for each kDims and then kept until the program exits.
  static Field<kDims> field;
  return field;
}

template <int kDims>
struct Agreement {
  int agreeing = 0;
  double meanVisited = 0.0;
};

// Compares the three answers of every query by their squared distance (at
// equal distances the searches may pick different points), and counts the
// nodes the tree's search visits.
template <int kDims>
Agreement<kDims> CheckAnswers() {
  Field<kDims>& field = TheField<kDims>();
  Agreement<kDims> agreement;
  long long visited = 0;
  for (const Vec3& query : field.queries) {
    const float ours = SquaredDistance<kDims>(field.tree.FindClosest(query)->at, query);
    const float theirs = SquaredDistance<kDims>(field.points[field.FlannNearest(query)].at, query);
    const float scanned = SquaredDistance<kDims>(field.ScanNearest(query)->at, query);
    // Exact float comparison works here because all three distances come from the same function
    // and the stored positions. The rounding inside each search's own arithmetic doesn't enter.
    if (ours == theirs && ours == scanned) ++agreement.agreeing;
    visited += static_cast<long long>(field.tree.FindClose(query).size());
  }
  agreement.meanVisited = static_cast<double>(visited) / kQueries;
  return agreement;
}

// Indexed by kDims, so slots 2 and 3 are the ones used. The library may call a benchmark several
// times while it settles on an iteration count. Each call overwrites both values, so they always
// describe the same run.
long long allocationsInOurQueries[4] = {};
long long ourQueriesRun[4] = {};

template <int kDims>
void BM_KdTreeQueries(benchmark::State& state) {
  Field<kDims>& field = TheField<kDims>();
  field.tree.FindClosest(field.queries.front());  // the frontier buffer is sized at the first search
  const long long allocationsBefore = bench::AllocationCount();
  long long queries = 0;
  for (auto _ : state) {
    for (const Vec3& query : field.queries) benchmark::DoNotOptimize(field.tree.FindClosest(query));
    queries += kQueries;
  }
  // Taken straight after the loop, before the state's own bookkeeping can add allocations.
  allocationsInOurQueries[kDims] = bench::AllocationCount() - allocationsBefore;
  ourQueriesRun[kDims] = queries;
  state.SetItemsProcessed(queries);
}

template <int kDims>
void BM_NanoflannQueries(benchmark::State& state) {
  Field<kDims>& field = TheField<kDims>();
  long long queries = 0;
  for (auto _ : state) {
    for (const Vec3& query : field.queries) benchmark::DoNotOptimize(field.FlannNearest(query));
    queries += kQueries;
  }
  state.SetItemsProcessed(queries);
}

template <int kDims>
void BM_ScanQueries(benchmark::State& state) {
  Field<kDims>& field = TheField<kDims>();
  long long queries = 0;
  for (auto _ : state) {
    for (const Vec3& query : field.queries) benchmark::DoNotOptimize(field.ScanNearest(query));
    queries += kQueries;
  }
  state.SetItemsProcessed(queries);
}

template <int kDims>
void BM_KdTreeRebuild(benchmark::State& state) {
  Field<kDims>& field = TheField<kDims>();
  for (auto _ : state) {
    // No point moves between iterations, so each rebuild has the same positions to work on.
    field.tree.UpdatePositions();
    benchmark::ClobberMemory();
  }
}

template <int kDims>
void BM_NanoflannBuild(benchmark::State& state) {
  Field<kDims>& field = TheField<kDims>();
  for (auto _ : state) {
    field.flann->buildIndex();
    benchmark::ClobberMemory();
  }
}

BENCHMARK(BM_KdTreeQueries<2>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NanoflannQueries<2>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanQueries<2>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KdTreeRebuild<2>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NanoflannBuild<2>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KdTreeQueries<3>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NanoflannQueries<3>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScanQueries<3>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_KdTreeRebuild<3>)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NanoflannBuild<3>)->Unit(benchmark::kMillisecond);

template <int kDims>
void PrintFigures(const bench::TimeRecorder& reporter, const Agreement<kDims>& agreement) {
  // For kDims = 2 the first key is "BM_KdTreeQueries<2>/". The keys repeat the benchmark function
  // names as text, so renaming a function means changing its key here too.
  const std::string suffix = "<" + std::to_string(kDims) + ">/";
  const auto ours = reporter.time("BM_KdTreeQueries" + suffix);
  const auto theirs = reporter.time("BM_NanoflannQueries" + suffix);
  const auto scanned = reporter.time("BM_ScanQueries" + suffix);
  const auto rebuild = reporter.time("BM_KdTreeRebuild" + suffix);
  std::printf("\n%d-D, %d points, %d queries:\n", kDims, kPoints, kQueries);
  std::printf("  answers at the same squared distance (tree, nanoflann, scan): %d of %d\n", agreement.agreeing,
              kQueries);
  std::printf("  nodes the tree's search visits: %.1f a query\n", agreement.meanVisited);
  // A command-line filter can leave a benchmark out, so each time is tested before it is used.
  if (ours && theirs) std::printf("  tree / nanoflann query time: %.2f\n", *ours / *theirs);
  if (ours && scanned) std::printf("  scan / tree query time: %.0f\n", *scanned / *ours);
  // One iteration is all 10,000 queries, timed in milliseconds: 5 ms would print as 5 * 1000 /
  // 10,000 = 0.5 us.
  if (ours) std::printf("  tree: %.3f us a query\n", *ours * 1e3 / kQueries);
  if (rebuild) std::printf("  rebuild (UpdatePositions) of %d points: %.2f ms\n", kPoints, *rebuild);
  if (ourQueriesRun[kDims] > 0)
    std::printf("  allocations per query: %.6f (%lld in %lld queries)\n",
                static_cast<double>(allocationsInOurQueries[kDims]) / static_cast<double>(ourQueriesRun[kDims]),
                allocationsInOurQueries[kDims], ourQueriesRun[kDims]);
}

}  // namespace
}  // namespace fc

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  const auto flat = fc::CheckAnswers<2>();
  const auto solid = fc::CheckAnswers<3>();
  fc::bench::TimeRecorder reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  fc::PrintFigures<2>(reporter, flat);
  fc::PrintFigures<3>(reporter, solid);
  benchmark::Shutdown();
  // A single disagreeing query in either dimension makes the exit code 1, whatever the timings
  // were.
  return flat.agreeing == fc::kQueries && solid.agreeing == fc::kQueries ? 0 : 1;
}
