#include "platform/ui/ui_painter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/floating_joystick.h"
#include "platform/render/font_atlas.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text_label.h"
#include "platform/ui/ui_draw_order.h"

namespace fc {

namespace {

// The circle pictures: big enough for a joystick on a phone screen, with a
// rim blended over about one and a half texels so it stays smooth when
// scaled.
constexpr int kCircleTextureSize = 128;
constexpr float kCircleRimTexels = 1.5f;
// The ring's line width, as a share of its radius.
constexpr float kRingThickness = 0.12f;

// A non-interactable button's picture is drawn at this share of its RGB.
constexpr float kNotInteractableBrightness = 0.5f;

// The joystick: a faint shaded disc inside a white ring shows the reach of
// the stick (readable on light and dark floors alike), a clearer knob
// follows the finger.
constexpr Rgba kJoystickBaseColor{0.0f, 0.0f, 0.0f, 0.12f};
constexpr Rgba kJoystickRimColor{1.0f, 1.0f, 1.0f, 0.5f};
constexpr Rgba kJoystickKnobColor{1.0f, 1.0f, 1.0f, 0.45f};
constexpr float kJoystickKnobRadiusShare = 0.45f;

// White pixels whose alpha is coverage(distance from the centre, radius),
// both in texels.
template <typename Coverage>
std::vector<std::uint8_t> CirclePixels(Coverage coverage) {
  const float radius = static_cast<float>(kCircleTextureSize) * 0.5f;
  std::vector<std::uint8_t> pixels(static_cast<size_t>(kCircleTextureSize) * kCircleTextureSize * 4, 255);
  for (int y = 0; y < kCircleTextureSize; ++y) {
    for (int x = 0; x < kCircleTextureSize; ++x) {
      const float dx = static_cast<float>(x) + 0.5f - radius;
      const float dy = static_cast<float>(y) + 0.5f - radius;
      const float alpha = Clamp01(coverage(std::sqrt(dx * dx + dy * dy), radius));
      pixels[(static_cast<size_t>(y) * kCircleTextureSize + static_cast<size_t>(x)) * 4 + 3] =
          static_cast<std::uint8_t>(std::lround(alpha * 255.0f));
    }
  }
  return pixels;
}

// 1 well inside an edge, 0 well outside, blended across the rim.
float InsideEdge(float distanceInside) { return distanceInside / kCircleRimTexels + 0.5f; }

std::vector<std::uint8_t> RoundPixels() {
  return CirclePixels([](float distance, float radius) { return InsideEdge(radius - distance); });
}

std::vector<std::uint8_t> RingPixels() {
  return CirclePixels([](float distance, float radius) {
    const float inner = radius * (1.0f - kRingThickness);
    return InsideEdge(std::min(radius - distance, distance - inner));
  });
}

template <typename T>
const T* LiveComponent(const GameObject& object) {
  const T* found = object.GetComponent<T>();
  return found != nullptr && found->enabled() ? found : nullptr;
}

// The images that live, non-interactable buttons show.
std::set<const Image*> DimmedImages(const std::vector<const GameObject*>& objects) {
  std::set<const Image*> dimmed;
  for (const GameObject* object : objects) {
    const Button* button = LiveComponent<Button>(*object);
    if (button != nullptr && !button->interactable && button->targetGraphic != nullptr) {
      dimmed.insert(button->targetGraphic);
    }
  }
  return dimmed;
}

bool HasArea(const GameObject& object, const Rect& screenRect) {
  const Vec2 size = LayoutSizeOf(object);
  // Written so that NaN sizes count as empty too.
  return size.x > 0.0f && size.y > 0.0f && screenRect.width > 0.0f && screenRect.height > 0.0f;
}

void AppendCircle(UiBatch& out, Vec2 centre, float radius, Rgba color, TextureId texture) {
  UiQuad quad;
  quad.min = {centre.x - radius, centre.y - radius};
  quad.max = {centre.x + radius, centre.y + radius};
  quad.color = color;
  quad.texture = texture;
  out.quads.push_back(quad);
}

}  // namespace

UiPainter::UiPainter(RenderDevice& device, const FontAtlas* font, bool reportMissingFont)
    : font_(font),
      round_(device.CreateTexture(kCircleTextureSize, kCircleTextureSize, RoundPixels(), /*smooth=*/true)),
      ring_(device.CreateTexture(kCircleTextureSize, kCircleTextureSize, RingPixels(), /*smooth=*/true)),
      reportedMissingFont_(!reportMissingFont) {}

UiBatch UiPainter::Paint(const Scene& scene) const {
  UiBatch batch;
  Paint(scene, batch);
  return batch;
}

void UiPainter::Paint(const Scene& scene, UiBatch& out) const {
  out.quads.clear();
  const std::vector<const GameObject*> objects = UiObjectsInDrawOrder(scene);
  const std::set<const Image*> dimmed = DimmedImages(objects);
  for (const GameObject* object : objects) PaintObject(*object, dimmed, out);
  PaintJoysticks(scene, out);
}

void UiPainter::PaintObject(const GameObject& object, const std::set<const Image*>& dimmed, UiBatch& out) const {
  const Image* image = LiveComponent<Image>(object);
  const TextLabel* label = LiveComponent<TextLabel>(object);
  if (image == nullptr && label == nullptr) return;
  const Rect rect = ScreenRectOf(object);
  if (!HasArea(object, rect)) return;

  // A quad with no alpha leaves every pixel as it was in straight alpha
  // blending, yet would still be blended over its whole rect (a fade
  // waiting at alpha 0 covers the screen): it is not painted.
  if (image != nullptr && image->color.a > 0.0f) {
    UiQuad quad;
    quad.min = {rect.x, rect.y};
    quad.max = {rect.xMax(), rect.yMax()};
    quad.color = image->color;
    if (dimmed.contains(image)) {
      quad.color.r *= kNotInteractableBrightness;
      quad.color.g *= kNotInteractableBrightness;
      quad.color.b *= kNotInteractableBrightness;
    }
    quad.texture = TextureFor(*image);
    out.quads.push_back(quad);
  }

  // The text goes over the object's own image, if it has one.
  // Its rim's alpha follows the text's, so see-through text draws nothing.
  if (label == nullptr || label->text().empty() || !(label->color.a > 0.0f)) return;
  if (font_ == nullptr) {
    if (!reportedMissingFont_) {
      reportedMissingFont_ = true;
      LogError("UiPainter: no font is loaded; text labels (the first is \"" + object.name() + "\") are not drawn");
    }
    return;
  }
  const float unitPixels = std::fabs(ScreenScaleOf(object).y);
  const float pixelSize = label->fontSize * unitPixels;
  const float rim = label->outlineWidth * unitPixels;
  if (rim > 0.0f && std::isfinite(rim)) {
    // The text set eight times around its place in the rim's colour, then
    // once on top: an outline without a second font.
    constexpr float kDiagonal = 0.7071f;
    const Vec2 offsets[] = {{1, 0},
                            {-1, 0},
                            {0, 1},
                            {0, -1},
                            {kDiagonal, kDiagonal},
                            {-kDiagonal, kDiagonal},
                            {kDiagonal, -kDiagonal},
                            {-kDiagonal, -kDiagonal}};
    // The copies overlap, so the rim fades faster than the text: a faded
    // prompt keeps a faint rim rather than a grey smear.
    Rgba rimColor = label->outlineColor;
    rimColor.a *= label->color.a * label->color.a;
    for (const Vec2 offset : offsets) {
      const Rect moved{rect.x + offset.x * rim, rect.y + offset.y * rim, rect.width, rect.height};
      font_->AppendText(out, label->text(), moved, pixelSize, label->alignment, rimColor);
    }
  }
  font_->AppendText(out, label->text(), rect, pixelSize, label->alignment, label->color);
}

TextureId UiPainter::TextureFor(const Image& image) const {
  if (image.sprite.empty()) return 0;
  if (image.sprite == "round") return round_;
  if (image.sprite == "ring") return ring_;
  if (auto it = sprites_.find(image.sprite); it != sprites_.end()) return it->second;
  if (reportedSprites_.insert(image.sprite).second) {
    LogError("UiPainter: image \"" + image.gameObject().name() + "\" shows unknown sprite \"" + image.sprite +
             "\"; it is drawn as a plain rectangle");
  }
  return 0;
}

void UiPainter::PaintJoysticks(const Scene& scene, UiBatch& out) const {
  for (FloatingJoystick* stick : scene.FindAll<FloatingJoystick>()) {
    if (!stick->enabled() || !(stick->radius > 0.0f) || !stick->touching()) continue;
    AppendCircle(out, stick->centre(), stick->radius, kJoystickBaseColor, round_);
    AppendCircle(out, stick->centre(), stick->radius, kJoystickRimColor, ring_);
    AppendCircle(out, stick->knob(), stick->radius * kJoystickKnobRadiusShare, kJoystickKnobColor, round_);
  }
}

}  // namespace fc
