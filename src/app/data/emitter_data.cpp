#include "app/data/emitter_data.h"

#include "platform/particles/particle_system.h"

namespace fc {

namespace {

// A number, or [min, max], within limits.
void ReadCurve(JsonObject& object, std::string_view key, MinMaxCurve& curve, NumberRange limits) {
  if (!object.Has(key)) {
    object.Optional(key);
    return;
  }
  if (object.IsArray(key)) {
    const Vec2 range = object.Vector2(key);
    if (range.x > range.y) object.Fail(key, "must be [min, max] with min <= max");
    object.RequireInRange(key, range.x, limits);
    object.RequireInRange(key, range.y, limits);
    curve = MinMaxCurve::Range(range.x, range.y);
  } else {
    curve = MinMaxCurve::Constant(object.Float(key, limits));
  }
}

}  // namespace

ColorGradient ReadGradient(JsonObject object) {
  std::vector<ColorKey> colorKeys;
  for (JsonObject& key : object.Objects("colorKeys", 1, 8)) {
    ColorKey k;
    k.color = key.Color("color");
    k.time = key.Float("time");
    if (k.time < 0.0f || k.time > 1.0f) key.Fail("time", "must be in 0..1");
    key.RejectUnknownKeys();
    colorKeys.push_back(k);
  }
  std::vector<AlphaKey> alphaKeys;
  if (object.Optional("alphaKeys")) {
    for (JsonObject& key : object.Objects("alphaKeys", 0, 8)) {
      AlphaKey k;
      k.alpha = key.Float("alpha");
      if (k.alpha < 0.0f || k.alpha > 1.0f) key.Fail("alpha", "must be in 0..1");
      k.time = key.Float("time");
      if (k.time < 0.0f || k.time > 1.0f) key.Fail("time", "must be in 0..1");
      key.RejectUnknownKeys();
      alphaKeys.push_back(k);
    }
  }
  object.RejectUnknownKeys();
  return ColorGradient(std::move(colorKeys), std::move(alphaKeys));
}

EmitterSceneData ReadEmitter(JsonObject object) {
  EmitterSceneData data;
  object.Read("duration", data.main.duration, Range(0.01, 600));
  object.Read("loop", data.main.loop);
  ReadCurve(object, "startLifetime", data.main.startLifetime, Range(0, 60));
  ReadCurve(object, "startSpeed", data.main.startSpeed, Range(-100, 100));
  ReadCurve(object, "startSize", data.main.startSize, Range(0, 100));
  object.Read("startColor", data.main.startColor);
  object.Read("gravityModifier", data.main.gravityModifier, Range(-100, 100));
  // Every fire, stream head and burn mark carries emitters: these two keep
  // the particles of a frame bounded.
  object.Read("maxParticles", data.main.maxParticles, Range(0, 200));
  object.Read("playOnAwake", data.main.playOnAwake);
  std::string space = "local";
  object.Read("space", space);
  if (space == "local")
    data.main.simulationSpace = SimulationSpace::Local;
  else if (space == "world")
    data.main.simulationSpace = SimulationSpace::World;
  else
    object.Fail("space", "must be local or world");
  std::string blend = "alpha";
  object.Read("blend", blend);
  if (blend == "alpha")
    data.renderer.blend = ParticleBlend::Alpha;
  else if (blend == "additive")
    data.renderer.blend = ParticleBlend::Additive;
  else
    object.Fail("blend", "must be alpha or additive");
  std::string alignment = "camera";
  object.Read("alignment", alignment);
  if (alignment == "camera")
    data.renderer.alignment = ParticleAlignment::Camera;
  else if (alignment == "floor")
    data.renderer.alignment = ParticleAlignment::Floor;
  else
    object.Fail("alignment", "must be camera or floor");
  object.Read("sizeScale", data.renderer.sizeScale, Range(0.01, 100));
  object.Read("sprite", data.renderer.sprite);
  object.Read("rate", data.emission.rateOverTime, Range(0, 200));
  if (object.Optional("shape")) {
    JsonObject shape = object.Object("shape");
    std::string type = "cone";
    shape.Read("type", type);
    if (type == "cone")
      data.shape.shapeType = ShapeType::Cone;
    else if (type == "sphere")
      data.shape.shapeType = ShapeType::Sphere;
    else if (type == "circle")
      data.shape.shapeType = ShapeType::Circle;
    else
      shape.Fail("type", "must be cone, sphere or circle");
    shape.Read("angle", data.shape.angle, Range(0, 90));
    shape.Read("radius", data.shape.radius, Range(0, 100));
    shape.RejectUnknownKeys();
  }
  if (object.Optional("gradient")) data.gradient = ReadGradient(object.Object("gradient"));
  if (object.Optional("gradientMin")) data.gradientMin = ReadGradient(object.Object("gradientMin"));
  if (object.Optional("gradientMax")) data.gradientMax = ReadGradient(object.Object("gradientMax"));
  if (data.gradientMin.has_value() != data.gradientMax.has_value()) {
    object.Fail(data.gradientMin ? "gradientMax" : "gradientMin", "is required with its pair");
  }
  if (data.gradient && data.gradientMin) object.Fail("gradient", "cannot be given with gradientMin and gradientMax");
  object.RejectUnknownKeys();
  return data;
}

void ApplyEmitter(ParticleSystem& emitter, const EmitterSceneData& data) {
  emitter.main() = data.main;
  emitter.emission() = data.emission;
  emitter.shape() = data.shape;
  emitter.renderer() = data.renderer;
  ColorOverLifetimeModule& colour = emitter.colorOverLifetime();
  if (data.gradientMin && data.gradientMax) {
    colour.enabled = true;
    colour.color = MinMaxGradient(*data.gradientMin, *data.gradientMax);
  } else if (data.gradient) {
    colour.enabled = true;
    colour.color = MinMaxGradient(*data.gradient);
  }
}

}  // namespace fc
