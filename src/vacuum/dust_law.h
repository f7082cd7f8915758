#pragma once
// The constants of the dust field's motion law, shared by the C++ twin of
// the dust kernels and the tests; assets/shaders/Dust.compute.glsl holds the
// same values for the GPU and describes the law.

namespace fc::dust_law {

// The field is the floor square of this half side centred on the world
// origin: the square under the sphere of radius 10 the grains start in.
inline constexpr float kFieldHalfSize = 10.0f;
// Texels tried per grain before it is left out.
inline constexpr int kLayAttempts = 16;
// A pulled grain goes in within this share of attractRadius of the mouth.
inline constexpr float kCaptureFraction = 0.25f;
// The alpha of a grain that has just gone in: below 1 marks it as counted.
inline constexpr float kSuckedAlpha = 0.99f;
// Seconds a grain that went in takes to fade out at the mouth.
inline constexpr float kFadeSeconds = 0.2f;
// Slowing of a pulled grain, and of a falling grain's sideways speed, per second.
inline constexpr float kSuctionDrag = 2.0f;
inline constexpr float kAirDrag = 4.0f;
inline constexpr float kGravity = 9.81f;
// The height the grains lie at: on the planks (0.01 thick about height 0,
// so their tops are at 0.005), a little above them so that a flat grain is
// drawn over the plank under it rather than inside it.
inline constexpr float kRestHeight = 0.01f;

}  // namespace fc::dust_law
