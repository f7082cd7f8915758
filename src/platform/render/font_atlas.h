#pragma once
// Text drawn from one TrueType font, baked once into a texture atlas.
//
// Load reads the font file and renders printable ASCII (32..126) and the
// Latin-1 letters and signs (160..255) at kBakePixelHeight into an RGBA
// texture on the device: white RGB, the glyph's coverage in alpha, filtered
// smoothly so the same atlas serves every text size. Text is then laid out
// as UI quads, one per visible glyph, scaled from the baked size:
//
//   font_atlas->AppendText(batch, "Level 3", box, 48.0f, TextAlign::Center, Rgba::White());
//
// Text is UTF-8. Lines are split on '\n'; each line is placed across the box
// by the alignment, and the lines as a block are centred vertically on the
// box. A character that was not baked (or that the font lacks, or a broken
// UTF-8 sequence) draws as '?'. Text larger than its box spills over it: the
// box places the text, it does not clip it.
//
// A line's width runs from the left ink edge of its first glyph to the right
// ink edge of its last, so left- and right-aligned text touches the box edge
// rather than the glyphs' side bearings; spaces at either end count by their
// advance, so they still indent.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/rect.h"
#include "platform/render/render_device.h"
#include "platform/render/text_align.h"

namespace fc {

// FIRECREW_FONT when it is set and not empty, otherwise DejaVu Sans Bold
// from Debian's fonts-dejavu-core.
std::filesystem::path DefaultFontPath();

class FontAtlas {
 public:
  // The pixel height (ascender to descender) the glyphs are rendered at:
  // large enough that scaling down stays sharp on a phone screen.
  static constexpr float kBakePixelHeight = 64.0f;

  // Null, with a one-line message naming the path in *error (when error is
  // not null), for a file that is missing, unreadable or not a font, or when
  // the device refuses the atlas texture.
  static std::unique_ptr<FontAtlas> Load(const std::filesystem::path& ttf, RenderDevice& device, std::string* error);

  FontAtlas(const FontAtlas&) = delete;
  FontAtlas& operator=(const FontAtlas&) = delete;
  ~FontAtlas();

  TextureId texture() const { return texture_; }

  // The width of the widest line at pixelSize (see above for a line's
  // width); 0 for empty text or a size that is not positive and finite.
  float MeasureWidth(std::string_view text, float pixelSize) const;
  // The distance from one line's baseline to the next at pixelSize.
  float LineHeight(float pixelSize) const;

  // Appends one quad per visible glyph, tinted by color, in the order of the
  // text. Nothing for a size that is not positive and finite.
  void AppendText(UiBatch& out, std::string_view text, Rect box, float pixelSize, TextAlign align, Rgba color) const;

 private:
  // One baked character, in pixels at kBakePixelHeight relative to the pen
  // on the baseline (y down), and where it lies in the atlas.
  struct Glyph {
    float advance = 0.0f;
    Vec2 inkMin;
    Vec2 inkMax;
    Vec2 uvMin;
    Vec2 uvMax;
    bool present = false;  // baked and in the font
    bool hasInk = false;   // draws something (a space does not)
  };
  struct Line {
    std::vector<const Glyph*> glyphs;
    float left = 0.0f;  // the line's extent relative to its pen start, at the bake size
    float right = 0.0f;
  };

  FontAtlas() = default;
  const Glyph& GlyphFor(char32_t codepoint) const;
  std::vector<Line> Layout(std::string_view text) const;

  TextureId texture_ = 0;
  float ascent_ = 0.0f;   // above the baseline, at the bake size
  float descent_ = 0.0f;  // below the baseline, positive
  float lineGap_ = 0.0f;
  std::vector<Glyph> glyphs_;  // indexed by codepoint, 0..255
};

}  // namespace fc
