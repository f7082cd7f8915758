#pragma once
// A drawing toy on top of the rendered scene: while the primary pointer is
// held and moving, blobs of black ink are spawned at the pixel origin (the
// bottom left of the screen) and jitter there until their life is over;
// holding the secondary button stops every blob and clears the picture to
// white at the next render. Everything happens after each render of a
// camera, so a scene with two cameras moves and draws every blob twice a
// frame.

#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/render/material.h"
#include "prototypes/ink_shape.h"

namespace fc {

struct InkSettings {
  float minLifeTime = 1.0f;
  float maxLifeTime = 3.0f;
  float minSize = 1.0f;  // radius range, pixels
  float maxSize = 2.0f;
  std::string mesh;  // drawn at the origin at every render; empty for none
};

class SpreadingOfInkEffect : public Component, public InkSettings {
 public:
  static constexpr const char* kTypeName = "SpreadingOfInkEffect";

  SpreadingOfInkEffect() = default;
  explicit SpreadingOfInkEffect(const InkSettings& settings) : InkSettings(settings) {}

  Material lineMaterial;       // the pass used for the triangles and the mesh
  bool isClear = true;         // the next render clears the target to white
  std::vector<InkShape> inks;  // every blob ever made; dead ones are reused
  Vec3 prevMousePosition;      // pointer position at the last spawn (pixels, origin bottom left)

  // The first dead blob takes these values; with none dead a new blob is
  // appended.
  void SetFreeInkShape(float x, float y, float lifeTime, float size);

  void OnRenderObject(ImmediateDraw& draw) override;

  // Blobs alive now, and spawns since the start (a reused blob counts
  // again).
  int aliveCount() const;
  int spawnCount() const { return spawnCount_; }

 private:
  void SpawnBlobs();

  int spawnCount_ = 0;
};

}  // namespace fc
