// One physics step of a cape: a cloth of N x N nodes pinned along its top
// edge to a running body, pushed back and up and shaken at random, with a
// capsule and a sphere of the body in its collider pairs; and the building
// of its two-sheet mesh for drawing.

#include <benchmark/benchmark.h>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/physics/cloth.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigidbody.h"
#include "platform/physics/sphere_collider.h"
#include "platform/render/cloth_mesh.h"
#include "platform/render/mesh_data.h"

namespace {

using fc::Vec3;

constexpr float kStep = 0.02f;

struct CapeScene {
  explicit CapeScene(int nodesPerSide) : scene(7) {
    scene.AddSystem<fc::PhysicsWorld>();
    fc::Scene::BuildScope build(scene);
    fc::GameObject& character = scene.CreateObject("Character");
    character.transform().setPosition({0, 1, 0});
    character.AddComponent<fc::SphereCollider>().radius = 0.4f;
    body = &character.AddComponent<fc::Rigidbody>();
    body->useGravity = false;
    const auto sphere = [&](const char* name, Vec3 at, float radius) -> fc::SphereCollider& {
      fc::GameObject& object = scene.CreateObject(name, &character.transform());
      object.transform().setLocalPosition(at);
      auto& collider = object.AddComponent<fc::SphereCollider>();
      collider.radius = radius;
      collider.isTrigger = true;
      return collider;
    };
    fc::SphereCollider& hips = sphere("Hips", {0, 0.6f, 0}, 0.3f);
    fc::SphereCollider& chest = sphere("Chest", {0, 1.2f, 0}, 0.35f);
    fc::GameObject& capeObject = scene.CreateObject("Cape", &character.transform());
    capeObject.transform().setLocalPosition({0, 1.4f, -0.3f});
    cape = &capeObject.AddComponent<fc::Cloth>();
    cape->settings.columns = nodesPerSide;
    cape->settings.rows = nodesPerSide;
    cape->externalAcceleration = {0, 2, -10};
    cape->randomAcceleration = {1, 1, 1};
    cape->SetSphereColliders({{&hips, &chest}, {&chest, nullptr}});
  }

  fc::Scene scene;
  fc::Rigidbody* body = nullptr;
  fc::Cloth* cape = nullptr;
};

void BM_CapeStep(benchmark::State& state) {
  CapeScene s(static_cast<int>(state.range(0)));
  s.body->setVelocity({0, 0, 3});
  for (int i = 0; i < 50; ++i) s.scene.Step(kStep);  // settled into its run
  for (auto _ : state) s.scene.Step(kStep);
  state.counters["nodes"] = static_cast<double>(s.cape->nodeCount());
}
BENCHMARK(BM_CapeStep)->Arg(10)->Arg(16)->Arg(32)->Unit(benchmark::kMicrosecond);

// The same scene with the cape switched off: what the scene and the body
// cost, to be taken from the figures above.
void BM_CapelessStep(benchmark::State& state) {
  CapeScene s(10);
  s.cape->setEnabled(false);
  s.body->setVelocity({0, 0, 3});
  for (int i = 0; i < 50; ++i) s.scene.Step(kStep);
  for (auto _ : state) s.scene.Step(kStep);
}
BENCHMARK(BM_CapelessStep)->Unit(benchmark::kMicrosecond);

void BM_CapeMesh(benchmark::State& state) {
  CapeScene s(static_cast<int>(state.range(0)));
  for (int i = 0; i < 50; ++i) s.scene.Step(kStep);
  fc::MeshData mesh;
  for (auto _ : state) {
    fc::BuildClothMesh(*s.cape, mesh);
    benchmark::DoNotOptimize(mesh.vertices.data());
  }
}
BENCHMARK(BM_CapeMesh)->Arg(10)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
