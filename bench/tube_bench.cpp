// The hose's per-frame geometry: a tube of 40 rings of 10 vertices rebuilt
// into the same mesh around points that move every frame, and a Bezier
// path that has an anchor moved and is sampled at 40 evenly spaced times.
// Each reports the allocations per warm rebuild, which should be 0.

#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <memory>

#include "allocation_counter.h"
#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/misc/bezier_path.h"
#include "platform/render/mesh.h"
#include "vacuum/cylinder_generator.h"

namespace {

using fc::Vec3;

constexpr int kPoints = 40;

// A hanging curve that sways with the frame number.
void SwayingHose(std::array<Vec3, kPoints>& points, int frame) {
  const float sway = 0.3f * std::sin(0.1f * static_cast<float>(frame));
  for (int i = 0; i < kPoints; ++i) {
    const float s = static_cast<float>(i) / (kPoints - 1);
    points[static_cast<std::size_t>(i)] = {sway * std::sin(3.0f * s), 1.5f - 4.0f * s * (1.0f - s), 2.0f * s};
  }
}

void BM_TubeRebuild(benchmark::State& state) {
  const int resolution = static_cast<int>(state.range(0));
  std::array<Vec3, kPoints> points{};
  std::unique_ptr<fc::Mesh> mesh;
  SwayingHose(points, 0);
  fc::CylinderGenerator::CreateMesh(mesh, points, resolution, 0.1f);  // warm: the mesh and scratch exist
  int frame = 1;
  long long allocations = 0;
  long long rebuilds = 0;
  for (auto _ : state) {
    SwayingHose(points, frame++);
    const long long before = fc::bench::AllocationCount();
    fc::CylinderGenerator::CreateMesh(mesh, points, resolution, 0.1f);
    allocations += fc::bench::AllocationCount() - before;
    ++rebuilds;
    benchmark::DoNotOptimize(mesh->data().vertices.data());
  }
  state.counters["vertices"] = mesh->vertexCount();
  state.counters["triangles"] = mesh->triangleCount();
  state.counters["allocs/rebuild"] =
      rebuilds > 0 ? static_cast<double>(allocations) / static_cast<double>(rebuilds) : 0;
}
BENCHMARK(BM_TubeRebuild)->Arg(10)->Arg(5)->Unit(benchmark::kMicrosecond);

void BM_PathMoveAndSample(benchmark::State& state) {
  fc::Scene scene(7);
  fc::GameObject& object = scene.CreateObject("Path");
  auto& path = object.AddComponent<fc::BezierPath>(
      std::vector<Vec3>{{0, 1.5f, 0}, {0.3f, 0.4f, 0.6f}, {-0.2f, 0.3f, 1.4f}, {0, 1.5f, 2}});
  std::array<Vec3, kPoints> sampled{};
  int frame = 0;
  long long allocations = 0;
  long long frames = 0;
  for (auto _ : state) {
    const long long before = fc::bench::AllocationCount();
    path.MovePoint(3, {0.2f * std::sin(0.1f * static_cast<float>(frame++)), 1.5f, 2});
    for (int i = 0; i < kPoints; ++i) {
      sampled[static_cast<std::size_t>(i)] = path.GetPointAtTime(static_cast<float>(i) / (kPoints - 1));
    }
    allocations += fc::bench::AllocationCount() - before;
    ++frames;
    benchmark::DoNotOptimize(sampled.data());
  }
  state.counters["allocs/frame"] = frames > 0 ? static_cast<double>(allocations) / static_cast<double>(frames) : 0;
}
BENCHMARK(BM_PathMoveAndSample)->Unit(benchmark::kMicrosecond);

}  // namespace
