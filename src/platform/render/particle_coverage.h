#pragma once
// How many pixels a frame's particles cover: each particle's outline (its
// sprite's visible polygon, or the whole square) placed as the GPU places
// it, facing the camera at the particle's size and rotation, projected and
// clipped to the screen and the view's depth range. Every covered pixel is
// one blended fragment, so the sum over a frame divided by the screen's
// pixels is the particles' overdraw.

#include "platform/render/render_device.h"
#include "platform/render/sprite_outline.h"

namespace fc {

// Pixels of view's target covered by one particle drawn with outline.
double ParticleScreenPixels(const FrameView& view, const ParticleInstance& particle, const SpriteOutline& outline);

// Whether a ball of radius around centre (world) lies wholly beyond one
// side of view's clip volume, so that nothing drawn inside it can reach the
// screen. A camera-facing particle of size s fits in the ball of radius
// s * 0.7072 around its position, whatever its turn and sprite; a floor
// patch of width s in the ball of radius s / 2. Conservative: a ball that
// only grazes a corner of the volume counts as inside.
bool OutsideView(const FrameView& view, Vec3 centre, float radius);

// The sum over the batch's particles.
double BatchScreenPixels(const FrameView& view, const ParticleBatch& batch, const SpriteOutline& outline);

}  // namespace fc
