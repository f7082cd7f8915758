#pragma once
// Turns the scene's canvas widgets and the on-screen joystick into the
// frame's UI batch, in screen pixels of the scene's UiSystem screen size:
//
//   UiPainter painter(device, font.get());
//   device.DrawUi(painter.Paint(scene));
//
// What is drawn, in the order presses are hit-tested (ui_draw_order.h):
// canvases from the lowest sortingOrder up, within a canvas a parent before
// its children. Inactive objects and their children, and disabled
// components, draw nothing; neither does an object whose rect has no area
// (a width or height of zero or less, or a scale of zero).
//
//   Image      one quad over its rect in image.color (alpha is opacity).
//              Sprite "" is a plain rectangle, "round" a filled disc with a
//              soft rim, "ring" a circle outline, a name given to
//              AddSprite its picture; any other name draws a plain
//              rectangle and is reported once per name.
//   Button     not interactable: its targetGraphic draws at half
//              brightness (the colour's RGB halved, its alpha kept).
//   TextLabel  its text through the font, set in its rect (see
//              font_atlas.h) at fontSize canvas units times the y scale;
//              with an outlineWidth, first eight copies in outlineColor
//              shifted that far around it.
//              With no font, text is skipped and that is reported once.
//   Slider     nothing of its own: its background and fill are Images.
//
// Drawn over every canvas: each enabled FloatingJoystick that has a finger
// on it, as a translucent disc of its radius around where the touch began
// and a smaller, more opaque knob where the finger is (clamped to the
// radius).
//
// An image or label under a negative scale draws unmirrored over the area
// it covers.

#include <map>
#include <set>
#include <string>

#include "platform/render/render_device.h"

namespace fc {

class FontAtlas;
class GameObject;
class Image;
class Scene;

class UiPainter {
 public:
  // Creates the "round" and "ring" textures on the device. The font, which
  // may be null, must outlive the painter. A caller that has already said
  // why there is no font passes reportMissingFont false, so the problem is
  // told in one line.
  UiPainter(RenderDevice& device, const FontAtlas* font, bool reportMissingFont = true);

  UiBatch Paint(const Scene& scene) const;
  // The same into `out` (cleared first), so a caller can keep one batch's
  // storage from frame to frame.
  void Paint(const Scene& scene, UiBatch& out) const;
  // Makes images with this sprite name show the texture (a name given
  // again takes the new texture).
  void AddSprite(const std::string& name, TextureId texture) { sprites_[name] = texture; }

  TextureId roundTexture() const { return round_; }
  TextureId ringTexture() const { return ring_; }

 private:
  void PaintObject(const GameObject& object, const std::set<const Image*>& dimmed, UiBatch& out) const;
  void PaintJoysticks(const Scene& scene, UiBatch& out) const;
  TextureId TextureFor(const Image& image) const;

  const FontAtlas* font_;
  TextureId round_ = 0;
  TextureId ring_ = 0;
  // What has been reported already, so each problem is logged once.
  mutable bool reportedMissingFont_ = false;
  mutable std::set<std::string> reportedSprites_;
  std::map<std::string, TextureId, std::less<>> sprites_;
};

}  // namespace fc
