#include "prototypes/ink_shape.h"

#include <cmath>
#include <numbers>

#include "platform/core/random.h"
#include "platform/render/immediate_draw.h"

namespace fc {

namespace {

constexpr float kMaximumSpeed = 5.0f;
constexpr float kCircleStep = 30.0f;  // degrees: 12 triangles a circle
constexpr float kDegreesToRadians = std::numbers::pi_v<float> / 180.0f;

// +1 or -1 with even odds, times a uniform share of the amplitude.
float Jitter(Random& random, float amplitude) {
  const float sign = random.Value() > 0.5f ? 1.0f : -1.0f;
  return sign * random.Value() * amplitude;
}

}  // namespace

InkShape::InkShape(Random& random, float atX, float atY, float life, float radius) {
  SetParam(random, atX, atY, life, radius);
}

void InkShape::SetParam(Random& random, float atX, float atY, float life, float radius) {
  x = atX;
  y = atY;
  lifeTime = life;
  size = radius;
  tick = 0.0f;
  isLife = true;
  speed = random.Value() * kMaximumSpeed;
}

void InkShape::Move(ImmediateDraw& draw, Random& random, float deltaTime) {
  if (!isLife) return;
  tick += deltaTime;
  if (lifeTime <= tick) {
    isLife = false;
    return;
  }
  x += Jitter(random, speed);
  y += Jitter(random, speed);
  DrawCircle(draw, x, y, size, size, kCircleStep, Rgba::Black());
}

void InkShape::DrawCircle(ImmediateDraw& draw, float posX, float posY, float radiusX, float radiusY, float step,
                          Rgba color) {
  draw.Color(color);
  // A step that is not positive would never reach a full turn.
  if (!(step > 0.0f)) return;
  // Angles 0, step, 2 step, ... below a full turn, counted so that no
  // rounding builds up.
  for (int i = 0; static_cast<float>(i) * step < 360.0f; ++i) {
    const float a = static_cast<float>(i) * step;
    const float from = a * kDegreesToRadians;
    const float to = (a + step) * kDegreesToRadians;
    draw.Vertex3(posX, posY, 0.0f);
    draw.Vertex3(posX + std::sin(from) * radiusX, posY + std::cos(from) * radiusY, 0.0f);
    draw.Vertex3(posX + std::sin(to) * radiusX, posY + std::cos(to) * radiusY, 0.0f);
  }
}

}  // namespace fc
