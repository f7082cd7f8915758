/*
 * Turns a TrueType file into a glyph texture and lays out text as textured quads. Load reads the
 * file, checks its table directory before stb_truetype sees it, packs two character ranges into a
 * coverage bitmap, uploads that as a texture and stores each glyph's metrics at the bake size.
 * Layout then decodes UTF-8 into lines of glyph pointers with their left and right extents, which
 * both MeasureWidth and AppendText use, so measured and drawn text agree. Layout works in bake
 * pixels, and its callers scale to the requested size.
 */
#include "platform/render/font_atlas.h"

#include <stb_truetype.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fc {

namespace {

// The baked ranges: printable ASCII, then Latin-1's letters and signs.
constexpr int kAsciiFirst = 32;
// Codes 32 to 126, 95 characters; 127 is a control code and is left out.
constexpr int kAsciiCount = 127 - kAsciiFirst;
constexpr int kLatin1First = 160;
constexpr int kLatin1Count = 256 - kLatin1First;
// Size of the table indexed directly by codepoint. Codes outside both ranges, such as 127 to 159,
// keep an entry that Load does not fill.
constexpr int kCodepointLimit = 256;
// Must lie in a baked range, since GlyphFor indexes the table with it unchecked.
constexpr char32_t kFallback = U'?';
// Lies above kCodepointLimit, so a broken byte ends up drawn as the fallback glyph.
constexpr char32_t kBrokenUtf8 = 0xFFFD;

// Two horizontal samples per pixel place glyphs between pixels smoothly;
// the padding keeps neighbours from bleeding in under linear filtering.
constexpr unsigned kHorizontalOversampling = 2;
constexpr unsigned kVerticalOversampling = 1;
constexpr int kGlyphPadding = 2;
constexpr int kAtlasWidth = 1024;
constexpr int kAtlasMaxHeight = 4096;

// Font files store numbers with the high byte first. The caller makes sure that all four bytes
// exist.
std::uint32_t ReadU32(const std::vector<unsigned char>& d, size_t at) {
  return (std::uint32_t{d[at]} << 24) | (std::uint32_t{d[at + 1]} << 16) | (std::uint32_t{d[at + 2]} << 8) |
         std::uint32_t{d[at + 3]};
}
std::uint16_t ReadU16(const std::vector<unsigned char>& d, size_t at) {
  return static_cast<std::uint16_t>((d[at] << 8) | d[at + 1]);
}
// Packs four characters in the order ReadU32 yields them, so tags compare as plain integers. The
// fifth array element is the terminator, and shorter names need their trailing space, as in "CFF
// ".
constexpr std::uint32_t Tag(const char (&t)[5]) {
  return (std::uint32_t(std::uint8_t(t[0])) << 24) | (std::uint32_t(std::uint8_t(t[1])) << 16) |
         (std::uint32_t(std::uint8_t(t[2])) << 8) | std::uint32_t(std::uint8_t(t[3]));
}

// stb_truetype trusts the file's offsets, so the table directory is checked
// first: every table lies inside the file and the tables the reader needs,
// with the fields it reads, are there. Returns what is wrong, or "".
std::string CheckFontTables(const std::vector<unsigned char>& data) {
  if (data.size() < 12) return "is too short to be a font";
  size_t directory = 0;
  const std::uint32_t version = ReadU32(data, 0);
  if (version == Tag("ttcf")) {
    if (data.size() < 16) return "is a truncated font collection";
    // A collection lists the offsets of its fonts from byte 12; the first one is used, matching
    // index 0 in Load.
    directory = ReadU32(data, 12);
    // The first comparison keeps the unsigned subtraction in the second from wrapping.
    if (directory > data.size() || data.size() - directory < 12) return "has a font collection entry past its end";
  }
  const std::uint32_t flavour = ReadU32(data, directory);
  if (flavour != 0x00010000u && flavour != Tag("true") && flavour != Tag("OTTO")) return "is not a TrueType font";

  const size_t tableCount = ReadU16(data, directory + 4);
  const size_t records = directory + 12;
  // Each directory record takes 16 bytes: tag, checksum, offset and length.
  if (records + tableCount * 16 > data.size()) return "has a table directory past its end";
  struct Need {
    std::uint32_t tag;
    std::uint32_t minimumLength;
    bool found = false;
  };
  // The checks after the loop address these entries by index, so their order matters: the first
  // four are metrics and mapping, the last two are outlines.
  std::array<Need, 6> needs{
      {{Tag("cmap"), 4}, {Tag("head"), 54}, {Tag("hhea"), 36}, {Tag("hmtx"), 4}, {Tag("loca"), 0}, {Tag("glyf"), 0}}};
  bool hasCff = false;
  for (size_t i = 0; i < tableCount; ++i) {
    const size_t record = records + i * 16;
    const std::uint32_t tag = ReadU32(data, record);
    // Held in 64 bits so that the sum cannot wrap: 0xFFFFFFF0 + 0x20 is 0x100000010 and gets
    // refused, while in 32 bits it would look like 0x10.
    const std::uint64_t offset = ReadU32(data, record + 8);
    const std::uint64_t length = ReadU32(data, record + 12);
    if (offset + length > data.size()) return "has a table past its end";
    if (tag == Tag("CFF ")) hasCff = true;
    for (Need& need : needs) {
      // A table that is too short counts as absent.
      if (need.tag == tag && length >= need.minimumLength) need.found = true;
    }
  }
  // Outlines come either from a CFF table or from loca and glyf together.
  const bool hasOutlines = hasCff || (needs[4].found && needs[5].found);
  const bool hasMetrics = needs[0].found && needs[1].found && needs[2].found && needs[3].found;
  if (!hasOutlines || !hasMetrics) return "lacks the tables a font needs";
  return "";
}

bool ReadWholeFile(const std::filesystem::path& path, std::vector<unsigned char>& out) {
  std::error_code ec;
  // Keeps directories and devices out. An empty file still succeeds here and is then refused by
  // CheckFontTables for its size.
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

// The next codepoint of UTF-8 text, advancing at; a broken sequence gives
// kBrokenUtf8 and skips one byte.
char32_t NextCodepoint(std::string_view text, size_t& at) {
  // The cast matters where char is signed: bytes from 0x80 up would otherwise turn negative.
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    ++at;
    return lead;
  }
  int extra = 0;
  char32_t value = 0;
  // The lead byte's high bits give the number of bytes that follow, and the rest start the value.
  // For C3 A9 the lead leaves 3, and the loop makes (3 << 6) | 0x29 = 0xE9.
  if ((lead & 0xE0) == 0xC0) {
    extra = 1;
    value = lead & 0x1F;
  } else if ((lead & 0xF0) == 0xE0) {
    extra = 2;
    value = lead & 0x0F;
  } else if ((lead & 0xF8) == 0xF0) {
    extra = 3;
    value = lead & 0x07;
  } else {
    ++at;
    return kBrokenUtf8;
  }
  // The text ends inside the sequence; checking first keeps the loop below from reading past the
  // end.
  if (at + static_cast<size_t>(extra) >= text.size()) {
    ++at;
    return kBrokenUtf8;
  }
  for (int i = 1; i <= extra; ++i) {
    const unsigned char next = byte(at + static_cast<size_t>(i));
    if ((next & 0xC0) != 0x80) {
      ++at;
      return kBrokenUtf8;
    }
    value = (value << 6) | (next & 0x3F);
  }
  // An over-long form is refused, so that no byte sequence but the shortest
  // one stands for a character.
  constexpr std::array<char32_t, 4> kShortestValue{0, 0x80, 0x800, 0x10000};
  // For example, C1 81 decodes to 0x41, which is below 0x80 and so needed only one byte.
  if (value < kShortestValue[static_cast<size_t>(extra)]) {
    ++at;
    return kBrokenUtf8;
  }
  at += static_cast<size_t>(extra) + 1;
  return value;
}

// NaN fails the first comparison, so it is refused along with zero and negative sizes.
bool UsableSize(float pixelSize) { return pixelSize > 0.0f && std::isfinite(pixelSize); }

}  // namespace

std::filesystem::path DefaultFontPath() {
  const char* chosen = std::getenv("FIRECREW_FONT");
  if (chosen != nullptr && chosen[0] != '\0') return chosen;
  return "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
}

FontAtlas::~FontAtlas() = default;

std::unique_ptr<FontAtlas> FontAtlas::Load(const std::filesystem::path& ttf, RenderDevice& device, std::string* error) {
  // Callers may pass a null error; they then learn of the failure only from the null result.
  const auto fail = [&](const std::string& why) -> std::unique_ptr<FontAtlas> {
    if (error != nullptr) *error = "font " + ttf.string() + ": " + why;
    return nullptr;
  };
  std::vector<unsigned char> data;
  if (!ReadWholeFile(ttf, data)) return fail("cannot be read");
  if (const std::string wrong = CheckFontTables(data); !wrong.empty()) return fail(wrong);

  stbtt_fontinfo info;
  const int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || stbtt_InitFont(&info, data.data(), offset) == 0) return fail("is not a TrueType font");

  std::array<stbtt_packedchar, kAsciiCount> ascii{};
  std::array<stbtt_packedchar, kLatin1Count> latin1{};
  std::array<stbtt_pack_range, 2> ranges{};
  ranges[0].font_size = kBakePixelHeight;
  ranges[0].first_unicode_codepoint_in_range = kAsciiFirst;
  ranges[0].num_chars = kAsciiCount;
  ranges[0].chardata_for_range = ascii.data();
  // Copies the font size; the other fields used are replaced below. Both ranges must be baked at
  // one size, because a single scale serves all glyphs later.
  ranges[1] = ranges[0];
  ranges[1].first_unicode_codepoint_in_range = kLatin1First;
  ranges[1].num_chars = kLatin1Count;
  ranges[1].chardata_for_range = latin1.data();

  // The smallest atlas height (doubling) that holds every glyph.
  std::vector<unsigned char> coverage;
  // Doubled before the first attempt, so the heights tried are 512, 1024, 2048 and 4096.
  int height = 256;
  for (bool packed = false; !packed;) {
    height *= 2;
    if (height > kAtlasMaxHeight) return fail("does not fit in a glyph atlas");
    // Each attempt starts from a cleared bitmap, so nothing from a failed packing remains.
    coverage.assign(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(height), 0);
    stbtt_pack_context context;
    if (stbtt_PackBegin(&context, coverage.data(), kAtlasWidth, height, 0, kGlyphPadding, nullptr) == 0) {
      return fail("could not start a glyph atlas");
    }
    // Has to come between PackBegin and PackFontRanges, as it sets how the following glyphs are
    // rasterised.
    stbtt_PackSetOversampling(&context, kHorizontalOversampling, kVerticalOversampling);
    // Zero means that some glyph did not fit, which sends the loop to the next height.
    packed = stbtt_PackFontRanges(&context, data.data(), 0, ranges.data(), static_cast<int>(ranges.size())) != 0;
    stbtt_PackEnd(&context);
  }

  // The rows below the last glyph are cut off (with a row of padding kept
  // clear): the texture holds only what is used.
  int usedRows = 0;
  for (const stbtt_pack_range& range : ranges) {
    for (int i = 0; i < range.num_chars; ++i) usedRows = std::max(usedRows, int{range.chardata_for_range[i].y1});
  }
  // With the lowest glyph ending at row 300, the height becomes 302; the minimum keeps it from
  // growing beyond the packed bitmap.
  height = std::min(height, usedRows + kGlyphPadding);
  // Rows lie one after another from the top, so shortening the vector removes exactly the lowest
  // rows.
  coverage.resize(static_cast<size_t>(kAtlasWidth) * static_cast<size_t>(height));

  // Every texel is white and only alpha carries the glyph's coverage.
  std::vector<std::uint8_t> rgba(coverage.size() * 4, 255);
  for (size_t i = 0; i < coverage.size(); ++i) rgba[i * 4 + 3] = coverage[i];
  const TextureId texture = device.CreateTexture(kAtlasWidth, height, rgba, /*smooth=*/true);
  if (texture == 0) return fail("the device refused its glyph atlas");

  std::unique_ptr<FontAtlas> atlas(new FontAtlas());
  atlas->texture_ = texture;
  int ascent = 0;
  int descent = 0;
  int lineGap = 0;
  stbtt_GetFontVMetrics(&info, &ascent, &descent, &lineGap);
  // This scale makes ascent minus descent equal to the bake height, so one line without its gap is
  // as tall as the requested pixel size.
  const float scale = stbtt_ScaleForPixelHeight(&info, kBakePixelHeight);
  atlas->ascent_ = static_cast<float>(ascent) * scale;
  // The font gives descent as a negative number below the baseline; it is kept as a positive
  // distance, so that heights can simply be added.
  atlas->descent_ = static_cast<float>(-descent) * scale;
  atlas->lineGap_ = static_cast<float>(lineGap) * scale;

  atlas->glyphs_.resize(kCodepointLimit);
  for (const stbtt_pack_range& range : ranges) {
    for (int i = 0; i < range.num_chars; ++i) {
      const int codepoint = range.first_unicode_codepoint_in_range + i;
      const int glyphIndex = stbtt_FindGlyphIndex(&info, codepoint);
      // The pen starts at 0 for each glyph, so after the call penX is the advance and the quad is
      // relative to the pen on the baseline.
      float penX = 0.0f;
      float penY = 0.0f;
      stbtt_aligned_quad quad;
      // Takes the trimmed height, not the packed one, because the vertical texture coordinates are
      // divided by it. The final 0 keeps positions fractional.
      stbtt_GetPackedQuad(range.chardata_for_range, kAtlasWidth, height, i, &penX, &penY, &quad, 0);
      Glyph& glyph = atlas->glyphs_[static_cast<size_t>(codepoint)];
      glyph.advance = penX;
      glyph.inkMin = {quad.x0, quad.y0};
      glyph.inkMax = {quad.x1, quad.y1};
      glyph.uvMin = {quad.s0, quad.t0};
      glyph.uvMax = {quad.s1, quad.t1};
      // Index 0 is the font's own missing-glyph shape, so it counts as not present.
      glyph.present = glyphIndex != 0;
      // A space is present without ink: it moves the pen but yields no quad.
      glyph.hasInk = glyph.present && stbtt_IsGlyphEmpty(&info, glyphIndex) == 0;
    }
  }
  return atlas;
}

const FontAtlas::Glyph& FontAtlas::GlyphFor(char32_t codepoint) const {
  if (codepoint < glyphs_.size() && glyphs_[codepoint].present) return glyphs_[codepoint];
  return glyphs_[kFallback];
}

std::vector<FontAtlas::Line> FontAtlas::Layout(std::string_view text) const {
  // Starting with one line means that empty text gives one empty line, and a final newline adds
  // another.
  std::vector<Line> lines(1);
  for (size_t at = 0; at < text.size();) {
    const char32_t codepoint = NextCodepoint(text, at);
    if (codepoint == U'\n') {
      lines.emplace_back();
      continue;
    }
    // These pointers lead into glyphs_, so the lines must not outlive the atlas.
    lines.back().glyphs.push_back(&GlyphFor(codepoint));
  }
  for (Line& line : lines) {
    if (line.glyphs.empty()) continue;
    float pen = 0.0f;
    // Starts at the first glyph's ink, which may lie on either side of the pen's origin. A leading
    // space has none, so the line then begins at 0 and the space counts towards its width.
    float left = line.glyphs.front()->hasInk ? line.glyphs.front()->inkMin.x : 0.0f;
    float right = 0.0f;
    for (const Glyph* glyph : line.glyphs) {
      if (glyph->hasInk) {
        left = std::min(left, pen + glyph->inkMin.x);
        right = std::max(right, pen + glyph->inkMax.x);
      }
      pen += glyph->advance;
    }
    // A trailing space counts as well. A glyph with ink from 1 to 9 and advance 10, then a space
    // of advance 5, gives right = 15 and a width of 14.
    if (!line.glyphs.back()->hasInk) right = std::max(right, pen);
    line.left = left;
    line.right = right;
  }
  return lines;
}

float FontAtlas::MeasureWidth(std::string_view text, float pixelSize) const {
  if (!UsableSize(pixelSize)) return 0.0f;
  float widest = 0.0f;
  for (const Line& line : Layout(text)) widest = std::max(widest, line.right - line.left);
  return widest * (pixelSize / kBakePixelHeight);
}

float FontAtlas::LineHeight(float pixelSize) const {
  if (!UsableSize(pixelSize)) return 0.0f;
  return (ascent_ + descent_ + lineGap_) * (pixelSize / kBakePixelHeight);
}

void FontAtlas::AppendText(UiBatch& out, std::string_view text, Rect box, float pixelSize, TextAlign align,
                           Rgba color) const {
  if (!UsableSize(pixelSize) || text.empty()) return;
  const float scale = pixelSize / kBakePixelHeight;
  const std::vector<Line> lines = Layout(text);
  const float lineStep = (ascent_ + descent_ + lineGap_) * scale;
  // The gap falls only between lines. With ascent 8, descent 2, gap 1 and scale 1, two lines take
  // 10 + 11 = 21. Layout returns at least one line, so the subtraction cannot wrap.
  const float blockHeight = (ascent_ + descent_) * scale + static_cast<float>(lines.size() - 1) * lineStep;
  // Centres the block vertically and steps down to the first baseline: for that block around y =
  // 50, 50 - 10.5 + 8 = 47.5. Text taller than the box overflows evenly at top and bottom.
  float baseline = box.center().y - blockHeight * 0.5f + ascent_ * scale;

  for (const Line& line : lines) {
    float pen = 0.0f;
    switch (align) {
      case TextAlign::Left:
        // Aligns the line's left extent with the box edge, not the pen, so a first glyph with side
        // bearing still touches the edge.
        pen = box.x - line.left * scale;
        break;
      case TextAlign::Center:
        // A line from 1 to 15 around x = 50 puts the pen at 42, so it covers 43 to 57.
        pen = box.center().x - (line.left + line.right) * 0.5f * scale;
        break;
      case TextAlign::Right:
        pen = box.xMax() - line.right * scale;
        break;
    }
    for (const Glyph* glyph : line.glyphs) {
      if (glyph->hasInk) {
        UiQuad quad;
        // Ink coordinates grow downwards from the baseline, so the parts above it have negative y.
        quad.min = {pen + glyph->inkMin.x * scale, baseline + glyph->inkMin.y * scale};
        quad.max = {pen + glyph->inkMax.x * scale, baseline + glyph->inkMax.y * scale};
        quad.uvMin = glyph->uvMin;
        quad.uvMax = glyph->uvMax;
        quad.color = color;
        quad.texture = texture_;
        out.quads.push_back(quad);
      }
      // Advances for blank glyphs too, or spaces would vanish.
      pen += glyph->advance * scale;
    }
    baseline += lineStep;
  }
}

}  // namespace fc
