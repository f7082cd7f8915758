/*
 * Spawns, ages and draws ink blobs, all from the render callback. OnRenderObject sets up the pixel
 * matrix, handles the pointer and then moves and draws the blobs, so a new blob is drawn in the
 * render that made it. SpawnBlobs picks lives and sizes, and SetFreeInkShape puts them into a dead
 * entry of inks, which grows when none is free.
 */
#include "prototypes/spreading_of_ink_effect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/render/immediate_draw.h"

namespace fc {

namespace {

// The pointer must have moved more than this (pixels) since the last spawn.
constexpr float kSpawnDistance = 0.05f;
// Blobs per spawn: the i-th more is made while floor(15 u) >= i.
constexpr float kSpawnOdds = 15.0f;

}  // namespace

void SpreadingOfInkEffect::SetFreeInkShape(float x, float y, float lifeTime, float size) {
  ++spawnCount_;
  Random& random = scene().random();
  for (InkShape& ink : inks) {
    if (!ink.isLife) {
      ink.SetParam(random, x, y, lifeTime, size);
      return;
    }
  }
  // Growing may move the whole vector, so no reference to a blob may be held across this call.
  inks.emplace_back(random, x, y, lifeTime, size);
}

int SpreadingOfInkEffect::aliveCount() const {
  return static_cast<int>(std::count_if(inks.begin(), inks.end(), [](const InkShape& ink) { return ink.isLife; }));
}

void SpreadingOfInkEffect::SpawnBlobs() {
  Random& random = scene().random();
  for (int i = 0;; ++i) {
    // A fresh u is drawn for each i. At i = 0 the test can't break, so a spawn makes at least one
    // blob; i = 3 needs u of at least 0.2.
    if (std::floor(kSpawnOdds * random.Value()) < static_cast<float>(i)) break;
    const float lifeTime = random.Range(minLifeTime, maxLifeTime);
    const float size = random.Range(minSize, maxSize);
    SetFreeInkShape(0.0f, 0.0f, lifeTime, size);
  }
}

void SpreadingOfInkEffect::OnRenderObject(ImmediateDraw& draw) {
  LogInfo("rendering");
  draw.PushMatrix();
  draw.SetPass(lineMaterial);
  draw.LoadPixelMatrix();
  if (!mesh.empty()) draw.DrawMesh(mesh, Vec3::Zero(), Quat::Identity(), lineMaterial, 0);
  if (isClear) {
    draw.Clear(true, true, Rgba::White());
    isClear = false;
  }

  if (const Input* input = scene().system<Input>()) {
    // Input has the pointer from the top left; the blobs live from the
    // bottom left.
    const Vec2 pointer = input->pointerPosition();
    const Vec3 position{pointer.x, static_cast<float>(draw.height()) - pointer.y, 0.0f};
    if (input->pointerHeld() && Vec3::Distance(position, prevMousePosition) > kSpawnDistance) {
      SpawnBlobs();
      // Updated on a spawn alone, so slow movement adds up: three renders of 0.02 pixels make 0.06
      // and pass the threshold.
      prevMousePosition = position;
    }
    if (input->secondaryHeld()) {
      // Comes before the drawing loop, so stopped blobs, even those spawned just above, are not
      // drawn in this render.
      for (InkShape& ink : inks) ink.Stop();
      isClear = true;
    }
  }

  draw.Begin();
  draw.Color(Rgba::White());
  Random& random = scene().random();
  const float deltaTime = scene().time().deltaTime();
  for (InkShape& ink : inks) ink.Move(draw, random, deltaTime);
  draw.End();
  draw.PopMatrix();
}

}  // namespace fc
