/*
 * Spawns ghosts around a rectangle at a quickening pace and keeps track of those it made. Start
 * sets the first due time and loads the shared program. Update then waits for the due time and for
 * room under the limit, calls SpawnGhost and sets the next due time from GhostSpawnDelay. Each
 * ghost receives the program and the spawner's counts_, and that shared pointer is also how its
 * own ghosts are told from another spawner's.
 */
#include "vacuum/ghost_spawner.h"

#include <string>

#include "gpu/compute_context.h"
#include "gpu/compute_helper.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/quat.h"
#include "platform/core/scene.h"
#include "platform/render/debug_lines.h"
#include "vacuum/ghost_kernel.h"

namespace fc {
namespace {

// The spawn height above the spawner.
constexpr float kSpawnHeight = 0.5f;

// Zero counts as positive, so the result is never 0 and a draw of exactly 0.5 still lands on an
// edge, not on the centre line.
float Sign(float v) { return v >= 0.0f ? 1.0f : -1.0f; }

}  // namespace

// With perimeter (8, 4) and draws 0.7, 0.75, 0.2 the first branch gives fx = 0.25 and fz = -0.5,
// so the offset is (2, 0, -2).
Vec3 GhostSpawnOffset(float r1, float r2, float r3, Vec2 perimeter) {
  const float a = r2 - 0.5f;
  float fx = 0.0f;
  float fz = 0.0f;
  if (r1 > 0.5f) {
    fx = a;
    fz = Sign(r3 - 0.5f) * 0.5f;
  } else {
    fx = Sign(a) * 0.5f;
    fz = r3 - 0.5f;
  }
  return {fx * perimeter.x, 0.0f, fz * perimeter.y};
}

float GhostSpawnDelay(const GhostSpawnerSettings& settings, double now) {
  // A ramp of no length is at full difficulty from the start.
  const float difficulty = settings.timeToMaxDifficulty > 0.0f
                               ? Clamp01(static_cast<float>((now - static_cast<double>(settings.initialDelay)) /
                                                            static_cast<double>(settings.timeToMaxDifficulty)))
                               : 1.0f;
  // With initialDelay 10, a ramp of 60 s and delays from 5 down to 1, time 40 is difficulty 0.5
  // and the gap is 3 s.
  return Lerp(settings.delayBetweenSpawnsStart, settings.delayBetweenSpawnsEnd, difficulty);
}

void GhostSpawner::Start() {
  nextSpawnTime = static_cast<double>(initialDelay);
  if (ghostTemplate.empty()) {
    std::string line = "GhostSpawner on \"";
    line += OneLineText(gameObject().name());
    line += "\" has no ghost template; it spawns nothing";
    LogError(line);
  }
  compute_ = scene().service<ComputeContext>();
  if (compute_ == nullptr) return;
  RegisterGhostCpuKernel();
  ComputeHelper::LoadComputeShader(*compute_, ghostCompute, GhostKernel::kProgram);
}

void GhostSpawner::Update() {
  const double now = scene().time().time();
  if (ghostTemplate.empty() || now <= nextSpawnTime) return;
  // Comes after the cheap due-time test because it walks the scene's objects. nextSpawnTime stays
  // in the past, so the spawn follows on the first frame with room.
  if (maxGhostsAlive > 0 && LiveGhostCount() >= maxGhostsAlive) return;
  SpawnGhost();
  // Counted from now, not from the missed due time, so a long wait is not followed by a burst of
  // spawns.
  nextSpawnTime = now + static_cast<double>(GhostSpawnDelay(*this, now));
}

Ghost* GhostSpawner::SpawnGhost() {
  if (ghostTemplate.empty()) return nullptr;
  Random& random = scene().random();
  const float r1 = random.Value();
  const float r2 = random.Value();
  const float r3 = random.Value();
  const Vec3 at =
      transform().position() + Vec3{0.0f, kSpawnHeight, 0.0f} + GhostSpawnOffset(r1, r2, r3, spawnPerimeter);
  GameObject& object = scene().Instantiate(ghostTemplate);
  object.transform().setPosition(at);
  object.transform().setRotation(Quat::Identity());
  Ghost* ghost = object.GetComponent<Ghost>();
  if (ghost == nullptr) {
    // Update tries again after every delay, so the flag keeps a bad template from filling the log.
    if (!reportedBadTemplate_) {
      std::string line = "GhostSpawner: the template \"";
      line += OneLineText(ghostTemplate.name());
      line += "\" makes no Ghost";
      LogError(line);
      reportedBadTemplate_ = true;
    }
    return nullptr;
  }
  ghost->ghostCompute = ghostCompute;
  // Marks the ghost as this spawner's: LiveGhosts and LiveGhostCount compare this pointer. Shared
  // ownership keeps the counts alive for ghosts that outlast the spawner.
  ghost->counts = counts_;
  ++counts_->spawned;
  return ghost;
}

std::vector<Ghost*> GhostSpawner::LiveGhosts() const {
  std::vector<Ghost*> live;
  for (Ghost* ghost : scene().FindAll<Ghost>(true)) {
    if (ghost->counts == counts_) live.push_back(ghost);
  }
  return live;
}

int GhostSpawner::LiveGhostCount() const {
  int live = 0;
  for (const auto& object : scene().objects()) {
    // An object due for destruction no longer takes up room under maxGhostsAlive.
    if (object->destroyPending()) continue;
    const Ghost* ghost = object->GetComponent<Ghost>();
    if (ghost != nullptr && ghost->counts == counts_) ++live;
  }
  return live;
}

void GhostSpawner::LateUpdate() { DrawGuide(); }

void GhostSpawner::DrawGuide() const {
  DebugLines* lines = scene().system<DebugLines>();
  if (lines == nullptr) return;
  const Vec3 centre = transform().position();
  const float hx = spawnPerimeter.x * 0.5f;
  const float hz = spawnPerimeter.y * 0.5f;
  const Vec3 corners[4] = {centre + Vec3{-hx, 0.0f, -hz}, centre + Vec3{hx, 0.0f, -hz}, centre + Vec3{hx, 0.0f, hz},
                           centre + Vec3{-hx, 0.0f, hz}};
  for (int i = 0; i < 4; ++i) lines->DrawLine(corners[i], corners[(i + 1) % 4], kGuideColour);
}

void GhostSpawner::OnDestroy() {
  // Clearing both fields afterwards means that a second call releases nothing.
  if (compute_ != nullptr && ghostCompute != 0 && compute_->device.IsProgramValid(ghostCompute)) {
    compute_->device.ReleaseProgram(ghostCompute);
  }
  ghostCompute = 0;
  compute_ = nullptr;
}

}  // namespace fc
