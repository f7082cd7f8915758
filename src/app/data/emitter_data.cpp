/*
 * Reads particle emitter settings, with their shape and colour gradients, from JSON into structs
 * that already hold the defaults. The EmitterSettings reader drives the rest: it goes through the
 * keys in turn, passes the "shape" section to the ShapeModule reader and sends the gradients
 * through ReadGradient. Rules that span several keys are checked last, once all the gradients have
 * been read.
 */
#include "app/data/emitter_data.h"

#include <optional>
#include <string>

namespace fc {

namespace {

// A number, or [min, max], within limits.
void ReadCurve(JsonObject& object, std::string_view key, MinMaxCurve& curve, NumberRange limits) {
  // An absent key leaves the curve with the value it came in with.
  if (!object.Has(key)) {
    object.Optional(key);
    return;
  }
  if (object.IsArray(key)) {
    const Vec2 range = object.Vector2(key);
    // Equal ends are allowed. Both ends are then checked against the limits separately: for a
    // lifetime within 0..60, [0.6, 0.9] passes, [0.9, 0.6] fails here and [0.6, 90] fails on its
    // second number.
    if (range.x > range.y) object.Fail(key, "must be [min, max] with min <= max");
    object.RequireInRange(key, static_cast<double>(range.x), limits);
    object.RequireInRange(key, static_cast<double>(range.y), limits);
    curve = MinMaxCurve::Range(range.x, range.y);
  } else {
    curve = MinMaxCurve::Constant(object.Float(key, limits));
  }
}

void ReadOptionalGradient(JsonObject& object, std::string_view key, std::optional<ColorGradient>& gradient) {
  if (object.Optional(key)) gradient = ReadGradient(object.Object(key));
}

}  // namespace

// Needs one to eight colour keys, while alpha keys may be left out, in which case an empty list
// goes to ColorGradient. Keys are passed on in the order given; their times are checked for range
// but not for order.
ColorGradient ReadGradient(JsonObject object) {
  std::vector<ColorKey> colorKeys;
  for (JsonObject& key : object.Objects("colorKeys", 1, 8)) {
    // The key is added first and filled in place. The reference stays valid because nothing else
    // is added to the vector until the next round.
    ColorKey& k = colorKeys.emplace_back();
    key.Require("color", k.color);
    key.Require("time", k.time, Range(0, 1));
    key.RejectUnknownKeys();
  }
  std::vector<AlphaKey> alphaKeys;
  if (object.Optional("alphaKeys")) {
    for (JsonObject& key : object.Objects("alphaKeys", 0, 8)) {
      AlphaKey& k = alphaKeys.emplace_back();
      key.Require("alpha", k.alpha, Range(0, 1));
      key.Require("time", k.time, Range(0, 1));
      key.RejectUnknownKeys();
    }
  }
  object.RejectUnknownKeys();
  return ColorGradient(std::move(colorKeys), std::move(alphaKeys));
}

void ReadFields(JsonObject& object, ShapeModule& shape) {
  object.ReadChoice("type", shape.shapeType,
                    {{"cone", ShapeType::Cone}, {"sphere", ShapeType::Sphere}, {"circle", ShapeType::Circle}});
  object.Read("angle", shape.angle, Range(0, 90));
  object.Read("radius", shape.radius, Range(0, 100));
}

void ReadFields(JsonObject& object, EmitterSettings& data) {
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
  object.ReadChoice("space", data.main.simulationSpace,
                    {{"local", SimulationSpace::Local}, {"world", SimulationSpace::World}});
  object.ReadChoice("blend", data.renderer.blend,
                    {{"alpha", ParticleBlend::Alpha}, {"additive", ParticleBlend::Additive}});
  object.ReadChoice("alignment", data.renderer.alignment,
                    {{"camera", ParticleAlignment::Camera}, {"floor", ParticleAlignment::Floor}});
  object.Read("sizeScale", data.renderer.sizeScale, Range(0.01, 100));
  object.Read("sprite", data.renderer.sprite);
  object.Read("rate", data.emission.rateOverTime, Range(0, 200));
  object.Read("shape", data.shape);
  ReadOptionalGradient(object, "gradient", data.gradient);
  ReadOptionalGradient(object, "gradientMin", data.gradientMin);
  ReadOptionalGradient(object, "gradientMax", data.gradientMax);
  // True when exactly one of the two is present; the error then names the missing one. With only
  // "gradientMin" given, it is reported against "gradientMax".
  if (data.gradientMin.has_value() != data.gradientMax.has_value()) {
    object.Fail(data.gradientMin ? "gradientMax" : "gradientMin", "is required with its pair");
  }
  // After the check above, gradientMin stands for the pair, so testing it alone is enough.
  if (data.gradient && data.gradientMin) object.Fail("gradient", "cannot be given with gradientMin and gradientMax");
}

}  // namespace fc
