#pragma once
// The character's cape: a cloth hung from the character's shoulders and
// drawn with its own material. Its pinned top edge rides with the nearest
// Rigidbody on the character or above it.

#include "platform/core/game_object.h"
#include "platform/core/vec.h"
#include "platform/physics/cloth.h"
#include "platform/render/material.h"

namespace fc {

struct CapeSettings {
  ClothSettings cloth;
  // Where the middle of the top edge sits, in the character's space.
  Vec3 shoulders{0.0f, 1.4f, -0.25f};
  // The cloth's random acceleration while the character lives.
  Vec3 randomAcceleration{};
  Material material;
};

// Adds a child object "Cape" at the shoulders carrying the Cloth and its
// ClothRenderer, and returns the cloth. The cloth joins the physics world
// with these settings (inside the caller's build, when the scene builder
// calls it, at the end of that build).
Cloth& AddCape(GameObject& character, const CapeSettings& settings);

}  // namespace fc
