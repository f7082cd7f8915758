/*
 * Lays plank objects column by column, drawing tint and length from a reseeded random sequence. An
 * edit only raises a flag; Update acts on it later, wrapping Generate in a save and restore of the
 * random state. Generate discards the previous holder before it builds the one that plankCount
 * reads.
 */
#include "vacuum/floor_spawner.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/render/mesh_renderer.h"

namespace fc {

namespace {

// A column or a plank shorter than this at the far edge is left out.
constexpr float kEdgeMargin = 0.01f;
constexpr float kPlankThickness = 0.01f;

}  // namespace

void FloorSpawner::Update() {
  // An edit made while autoUpdate is off stays flagged and takes effect once it is turned on.
  if (!needsUpdate || !autoUpdate) return;
  needsUpdate = false;
  GenerateKeepingRandom();
}

void FloorSpawner::GenerateKeepingRandom() {
  Random& random = scene().random();
  const RandomState saved = random.GetState();
  Generate();
  random.SetState(saved);
}

void FloorSpawner::Generate() {
  Scene& world = scene();
  if (Transform* previous = transform().GetChild(0)) {
    // Out of the hierarchy at once, so this generation's holder becomes the
    // first child; the object itself goes at the end of the frame.
    previous->SetParent(nullptr);
    world.Destroy(previous->gameObject());
  }
  // Cleared before the check below, so a refused floor counts 0 planks instead of those under the
  // old holder.
  holder = nullptr;
  // Written as negations so that a NaN width is refused too.
  if (!(plankWidth > 0.0f) || !(std::min(plankLengthMinMax.x, plankLengthMinMax.y) > 0.0f)) {
    LogError("FloorSpawner: plankWidth and plankLengthMinMax must be above 0; the floor stays empty");
    return;
  }
  Random& random = world.random();
  random.Seed(static_cast<std::uint32_t>(seed));
  GameObject& newHolder = world.CreateObject("Holder");
  newHolder.transform().SetParent(&transform());
  holder = &newHolder;

  const Vec3 centre = transform().position();
  const float x0 = centre.x - size.x / 2.0f + plankWidth / 2.0f;
  const float xEnd = centre.x + size.x / 2.0f - kEdgeMargin;
  const float z0 = centre.z - size.y / 2.0f;
  const float zEnd = centre.z + size.y / 2.0f;
  const int lastColour = std::max(0, static_cast<int>(cols.size()) - 1);
  for (int column = 0;; ++column) {
    // Size 4 and width 1 around x = 0 give centres -1.5, -0.5, 0.5 and 1.5; the next, 2.5, is past
    // xEnd = 1.99.
    const float x = x0 + static_cast<float>(column) * plankWidth;
    if (!(x < xEnd)) break;
    float z = z0;
    if (z > zEnd - kEdgeMargin) continue;
    do {
      GameObject& plank = world.CreateObject("Plank");
      MeshRenderer& look = plank.AddComponent<MeshRenderer>();
      look.mesh = "box";
      look.material = material;
      // The order of the draws (brightness, colour, length) is part of what a seed means: swapping
      // them changes the floor.
      const float v = random.Value();
      const int k = random.IntRange(0, lastColour);
      const float n = (v - 0.5f) * noise;
      const Rgba base = cols.empty() ? material.color : cols[static_cast<size_t>(k)];
      look.material.color = base + Rgba{n, n, n, 1.0f};
      plank.transform().SetParent(&holder->transform());
      // With depth 5 and lengths of 2, the planks come out 2, 2 and 1 long.
      const float len = std::min(random.Range(plankLengthMinMax.x, plankLengthMinMax.y), zEnd - z);
      plank.transform().setPosition({x, 0.0f, z + len / 2.0f});
      plank.transform().setLocalScale({plankWidth, kPlankThickness, len});
      z += len;
    } while (z <= zEnd - kEdgeMargin);
  }
}

int FloorSpawner::plankCount() const {
  return holder != nullptr ? static_cast<int>(holder->transform().childCount()) : 0;
}

}  // namespace fc
