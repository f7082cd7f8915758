#pragma once
// The vacuum scene's wooden floor, generated from a seed: columns of planks
// of one width along x, each filled from the front (smallest z) to the back
// with planks of random length, the last one cut to end at the floor's edge.
// Every plank is a thin box without a collider, with its own copy of the
// material, tinted by a random palette colour shifted in brightness by up
// to +-noise/2. The same seed and values give the same floor.
//
// Generating seeds the scene's random numbers; the scene build and the
// regeneration after an edit both go through GenerateKeepingRandom(), which
// puts the game's random sequence back as it was.

#include <vector>

#include "platform/core/color.h"
#include "platform/core/component.h"
#include "platform/core/vec.h"
#include "platform/render/material.h"

namespace fc {

class GameObject;

// The floor's values and their defaults; a FloorSpawner is built from them.
struct FloorSpawnerSettings {
  Vec2 size;                // extent along x and z, centred on the object
  float plankWidth = 1.0f;  // along x
  Vec2 plankLengthMinMax;   // shortest (x) and longest (y) plank, along z
  int seed = 0;
  std::vector<Rgba> cols;  // the palette
  Material material;       // copied for every plank
  float noise = 0.0f;      // brightness noise
};

class FloorSpawner : public Component, public FloorSpawnerSettings {
 public:
  static constexpr const char* kTypeName = "FloorSpawner";

  FloorSpawner() = default;
  explicit FloorSpawner(const FloorSpawnerSettings& settings) : FloorSpawnerSettings(settings) {}

  bool autoUpdate = false;       // regenerate after an edit
  GameObject* holder = nullptr;  // the "Holder" of the planks
  bool needsUpdate = false;      // an edit happened since the last generation

  // Rebuilds the floor: removes the object's first child (the previous
  // "Holder") and lays the planks under a new one. A width or lengths that
  // are not above 0 would never fill the floor: they log one error and
  // leave it empty.
  void Generate();
  // Generate() between a save and a restore of the scene's random state.
  void GenerateKeepingRandom();
  // A value was edited: with autoUpdate the floor regenerates next frame.
  void OnValidate() { needsUpdate = true; }

  // Planks under the current holder.
  int plankCount() const;

  void Update() override;
};

}  // namespace fc
