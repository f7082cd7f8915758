#pragma once
// One blob of ink: a filled circle in screen pixels that jitters a little
// at every render and lives a few seconds. Dead blobs are kept and reused.

#include "platform/core/color.h"

namespace fc {

class ImmediateDraw;
class Random;

class InkShape {
 public:
  // Both store the four values, start the blob's life and draw its jitter
  // amplitude `speed` uniformly in 0..5 pixels.
  InkShape(Random& random, float atX, float atY, float life, float radius);
  void SetParam(Random& random, float atX, float atY, float life, float radius);

  // One render: ages the blob by deltaTime; a blob whose life is over
  // dies and is not drawn; otherwise it jitters by up to `speed` along x
  // and y and is drawn as a black circle of `size` pixels.
  void Move(ImmediateDraw& draw, Random& random, float deltaTime);
  void Stop() { isLife = false; }

  // A filled ellipse of triangles fanned from the centre, one per `step`
  // degrees, the first edge pointing up (+y); it sets the drawing colour.
  static void DrawCircle(ImmediateDraw& draw, float posX, float posY, float radiusX, float radiusY, float step,
                         Rgba color);

  float x = 0.0f;  // screen pixels, origin at the bottom left
  float y = 0.0f;
  float speed = 0.0f;  // jitter amplitude, pixels per render
  float size = 0.0f;   // radius, pixels
  float lifeTime = 0.0f;
  float tick = 0.0f;  // seconds lived
  bool isLife = false;
};

}  // namespace fc
