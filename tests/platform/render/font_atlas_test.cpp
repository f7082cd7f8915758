// Text through the font atlas: loading (and refusing what is not a font),
// measuring, and placing glyph quads in a box.

#include "platform/render/font_atlas.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/scoped_env.h"
#include "platform/core/scratch_directory.h"
#include "platform/render/null_render_device.h"

namespace fc {
namespace {

using testing::ScopedEnv;
using testing::ScratchDirectory;

// The ink extent of a run of quads.
struct Extent {
  // The edges start inside out, so the first quad replaces all four. An extent of no quads stays
  // that way, with left greater than right.
  float left = std::numeric_limits<float>::max();
  float top = std::numeric_limits<float>::max();
  // lowest() is the most negative float; min() would be the smallest positive one, and ink at
  // negative coordinates would never replace it.
  float right = std::numeric_limits<float>::lowest();
  float bottom = std::numeric_limits<float>::lowest();
};

// Takes in the quads of all lines together, so for text of several lines this is the extent of the
// block and not of one line.
Extent ExtentOf(const std::vector<UiQuad>& quads) {
  Extent e;
  for (const UiQuad& q : quads) {
    e.left = std::min(e.left, q.min.x);
    e.top = std::min(e.top, q.min.y);
    e.right = std::max(e.right, q.max.x);
    e.bottom = std::max(e.bottom, q.max.y);
  }
  return e;
}

// One atlas for the whole suite: baking takes a moment.
class FontAtlasTest : public ::testing::Test {
 protected:
  // The fixtures derived from this one inherit it, and GoogleTest runs it once for each of those
  // suites too, so each bakes the font again into the same static members.
  static void SetUpTestSuite() {
    if (!std::filesystem::exists(DefaultFontPath())) return;
    device_ = std::make_unique<NullRenderDevice>();
    std::string error;
    font_ = FontAtlas::Load(DefaultFontPath(), *device_, &error);
    // Kept for SetUp, which shows it in every test that finds no font, instead of the suite
    // failing here without a test to name.
    loadError_ = error;
  }
  static void TearDownTestSuite() {
    // The font goes before the device it was loaded on, so it never outlives it.
    font_.reset();
    device_.reset();
  }
  // A missing font file skips the test, but a file that is there and does not load fails it.
  // Either way the test body does not run, so font() can dereference the pointer without a check.
  void SetUp() override {
    if (!std::filesystem::exists(DefaultFontPath())) {
      GTEST_SKIP() << "no font at " << DefaultFontPath() << " (install fonts-dejavu-core or set FIRECREW_FONT)";
    }
    ASSERT_NE(font_, nullptr) << loadError_;
  }

  const FontAtlas& font() const { return *font_; }
  // Starts from a fresh batch on each call, so the count and order of the quads come from this
  // text alone.
  std::vector<UiQuad> Quads(std::string_view text, Rect box, float size, TextAlign align = TextAlign::Center,
                            Rgba color = Rgba::White()) const {
    UiBatch batch;
    font_->AppendText(batch, text, box, size, align, color);
    return batch.quads;
  }

  static std::unique_ptr<NullRenderDevice> device_;
  static std::unique_ptr<FontAtlas> font_;
  static std::string loadError_;
};

std::unique_ptr<NullRenderDevice> FontAtlasTest::device_;
std::unique_ptr<FontAtlas> FontAtlasTest::font_;
std::string FontAtlasTest::loadError_;

// x, y, width and height: the right edge is at 700 and the centre at (400, 280). Left, centre and
// right lie far enough apart that a wrong alignment cannot pass within the one-unit tolerances.
constexpr Rect kBox{100.0f, 200.0f, 600.0f, 160.0f};

// Checks the corners as well as the texture: a flipped or empty quad fails the strict comparisons,
// and texture coordinates outside 0 to 1 would sample beyond the atlas.
TEST_F(FontAtlasTest, GlyphQuadsSampleTheAtlasInTheTextColour) {
  const Rgba gold{1.0f, 0.8f, 0.2f, 0.5f};
  const std::vector<UiQuad> quads = Quads("Ab", kBox, 40.0f, TextAlign::Center, gold);
  ASSERT_EQ(quads.size(), 2u);
  EXPECT_NE(font().texture(), 0u);
  for (const UiQuad& q : quads) {
    EXPECT_EQ(q.texture, font().texture());
    EXPECT_EQ(q.color, gold);
    EXPECT_LT(q.min.x, q.max.x);
    EXPECT_LT(q.min.y, q.max.y);
    EXPECT_GE(q.uvMin.x, 0.0f);
    EXPECT_GE(q.uvMin.y, 0.0f);
    EXPECT_LE(q.uvMax.x, 1.0f);
    EXPECT_LE(q.uvMax.y, 1.0f);
    EXPECT_LT(q.uvMin.x, q.uvMax.x);
    EXPECT_LT(q.uvMin.y, q.uvMax.y);
  }
  EXPECT_NE(quads[0].uvMin, quads[1].uvMin) << "different letters come from different parts of the atlas";
  EXPECT_LT(quads[0].max.x, quads[1].max.x) << "glyphs run left to right";
}

// Three characters give two quads, so a quad's index is not the character's index once the text
// has spaces.
TEST_F(FontAtlasTest, SpacesTakeRoomButDrawNothing) {
  EXPECT_EQ(Quads("a b", kBox, 40.0f).size(), 2u);
  EXPECT_TRUE(Quads("   ", kBox, 40.0f).empty());
  EXPECT_GT(font().MeasureWidth("a  b", 40.0f), font().MeasureWidth("ab", 40.0f));
}

TEST_F(FontAtlasTest, WideLettersMeasureWiderThanNarrowOnes) {
  EXPECT_GT(font().MeasureWidth("WW", 32.0f), font().MeasureWidth("ii", 32.0f));
  EXPECT_GT(font().MeasureWidth("Score 100", 32.0f), font().MeasureWidth("Score", 32.0f));
}

TEST_F(FontAtlasTest, WidthAndLineHeightGrowInProportionToTheSize) {
  const float small = font().MeasureWidth("Level 12", 24.0f);
  ASSERT_GT(small, 0.0f);
  // 72 is three times 24, so the width must triple to within one part in ten thousand. Rounding
  // each glyph's advance to whole pixels would break this.
  EXPECT_NEAR(font().MeasureWidth("Level 12", 72.0f), small * 3.0f, small * 3.0f * 1e-4f);
  EXPECT_NEAR(font().LineHeight(72.0f), font().LineHeight(24.0f) * 3.0f, 1e-3f);
  EXPECT_GE(font().LineHeight(24.0f), 24.0f) << "a line is at least ascender to descender tall";
}

// A newline starts a new line and adds no width of its own; neither the sum of the lines nor the
// last line may be the answer.
TEST_F(FontAtlasTest, TheWidestLineIsTheWidthOfSeveralLines) {
  EXPECT_FLOAT_EQ(font().MeasureWidth("ab\nabcdef\nabc", 30.0f), font().MeasureWidth("abcdef", 30.0f));
}

TEST_F(FontAtlasTest, UnusableSizesDrawAndMeasureNothing) {
  // NaN and infinity need a check of their own: NaN fails every comparison, so a test for "size <=
  // 0" alone would let it through, and infinity passes as a large size.
  for (float size : {0.0f, -12.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(size);
    EXPECT_EQ(font().MeasureWidth("text", size), 0.0f);
    EXPECT_TRUE(Quads("text", kBox, size).empty());
  }
  EXPECT_EQ(font().MeasureWidth("", 30.0f), 0.0f);
}

// Pairs an alignment with the one number it should fix: the function picks that number from the
// ink, and expected holds where the box puts it.
struct AlignCase {
  const char* name;
  TextAlign align;
  // Where the ink should sit, from its extent and the box.
  std::function<float(const Extent&)> measured;
  float expected;
};

// The fixture already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class FontAlignmentTest : public FontAtlasTest, public ::testing::WithParamInterface<AlignCase> {};

// Placement goes by the visible ink, not by the pen position, so letters with different side
// bearings must all land within one unit of the same edge or centre. The second check ties
// MeasureWidth to the same ink, which callers need when they size something around a text.
TEST_P(FontAlignmentTest, PlacesTheInkOfEachLineAcrossTheBox) {
  const AlignCase& c = GetParam();
  for (const char* text : {"Hello", "jolly", "W", "Wave 7"}) {
    SCOPED_TRACE(text);
    const std::vector<UiQuad> quads = Quads(text, kBox, 40.0f, c.align);
    ASSERT_FALSE(quads.empty());
    const Extent ink = ExtentOf(quads);
    EXPECT_NEAR(c.measured(ink), c.expected, 1.0f);
    EXPECT_NEAR(ink.right - ink.left, font().MeasureWidth(text, 40.0f), 1.0f) << "the measure is the drawn width";
  }
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, FontAlignmentTest,
    ::testing::Values(AlignCase{"Left", TextAlign::Left, [](const Extent& e) { return e.left; }, kBox.x},
                      AlignCase{"Center", TextAlign::Center, [](const Extent& e) { return (e.left + e.right) * 0.5f; },
                                kBox.center().x},
                      AlignCase{"Right", TextAlign::Right, [](const Extent& e) { return e.right; }, kBox.xMax()}),
    [](const ::testing::TestParamInfo<AlignCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Alignment by ink must not swallow leading spaces: if it did, both texts would start at the box's
// left edge.
TEST_F(FontAtlasTest, LeadingSpacesIndentLeftAlignedText) {
  const Extent plain = ExtentOf(Quads("Go", kBox, 40.0f, TextAlign::Left));
  const Extent indented = ExtentOf(Quads("  Go", kBox, 40.0f, TextAlign::Left));
  EXPECT_GT(indented.left, plain.left + 10.0f);
}

// Quads come out line by line, so with one H per line the quad index is the line index. For three
// lines with line height L, the letters should sit about y = 280 - L, 280 and 280 + L, which keeps
// the block's middle at 280 whatever the number of lines.
TEST_F(FontAtlasTest, LinesStackOneLineHeightApartAndAreCentredAsABlock) {
  const float size = 40.0f;
  for (int lineCount = 1; lineCount <= 3; ++lineCount) {
    SCOPED_TRACE(lineCount);
    std::string text = "H";
    for (int i = 1; i < lineCount; ++i) text += "\nH";
    const std::vector<UiQuad> quads = Quads(text, kBox, size);
    ASSERT_EQ(quads.size(), static_cast<size_t>(lineCount)) << "one H per line";
    for (int i = 1; i < lineCount; ++i) {
      EXPECT_NEAR(quads[static_cast<size_t>(i)].min.y - quads[static_cast<size_t>(i) - 1].min.y,
                  font().LineHeight(size), 1e-3f);
      EXPECT_NEAR(quads[static_cast<size_t>(i)].min.x, quads[0].min.x, 1e-3f) << "each line centred on its own";
    }
    // Capitals sit about the middle of a line, so the block of them sits
    // about the middle of the box.
    const Extent ink = ExtentOf(quads);
    // The tolerance grows with the text: 0.05 * 40 allows 2 units, as capitals are only roughly in
    // the middle of their line.
    EXPECT_NEAR((ink.top + ink.bottom) * 0.5f, kBox.center().y, 0.05f * size);
  }
}

// Quads 0 to 3 are the four W and quad 4 is the H. If the block were aligned as a whole, the H
// would start under the first W and end well short of 700.
TEST_F(FontAtlasTest, LinesOfDifferentWidthsAreAlignedEachOnItsOwn) {
  const std::vector<UiQuad> quads = Quads("WWWW\nH", kBox, 40.0f, TextAlign::Right);
  ASSERT_EQ(quads.size(), 5u);
  EXPECT_NEAR(quads[3].max.x, kBox.xMax(), 1.0f) << "the long line ends at the right edge";
  EXPECT_NEAR(quads[4].max.x, kBox.xMax(), 1.0f) << "so does the short one";
  EXPECT_GT(quads[4].min.y, quads[3].min.y);
}

// questionMarks is also the full number of quads expected, since nothing in these texts has a
// glyph of its own.
struct FallbackCase {
  const char* name;
  const char* text;
  size_t questionMarks;
};

class FontFallbackTest : public FontAtlasTest, public ::testing::WithParamInterface<FallbackCase> {};

TEST_P(FontFallbackTest, CharactersThatWereNotBakedDrawAsQuestionMarks) {
  const FallbackCase& c = GetParam();
  // Comparing texture coordinates identifies the glyph: two quads with the same corners in the
  // atlas show the same picture, wherever they are placed.
  const UiQuad mark = Quads("?", kBox, 40.0f).at(0);
  const std::vector<UiQuad> quads = Quads(c.text, kBox, 40.0f);
  ASSERT_EQ(quads.size(), c.questionMarks);
  for (const UiQuad& q : quads) {
    EXPECT_EQ(q.uvMin, mark.uvMin);
    EXPECT_EQ(q.uvMax, mark.uvMax);
  }
}

// A well-formed UTF-8 sequence is one character and gives one mark however many bytes it has,
// three for the euro sign and four for the emoji. Broken input gives one mark per bad byte, so the
// two stray bytes make two. The overlong form must not be read as a slash, which would draw a
// glyph of its own.
INSTANTIATE_TEST_SUITE_P(
    Texts, FontFallbackTest,
    ::testing::Values(FallbackCase{"EuroSign", "\xE2\x82\xAC", 1}, FallbackCase{"ControlCharacter", "\x01", 1},
                      FallbackCase{"TruncatedSequence", "\xC3", 1},
                      FallbackCase{"StrayContinuationBytes", "\x80\x80", 2},
                      FallbackCase{"OverlongSlash", "\xC0\xAF", 2}, FallbackCase{"Emoji", "\xF0\x9F\x94\xA5", 1}),
    [](const ::testing::TestParamInfo<FallbackCase>& caseInfo) { return std::string(caseInfo.param.name); });

// Differs from both the question mark and the plain "e", so the accent is neither missing from the
// atlas nor dropped.
TEST_F(FontAtlasTest, Latin1LettersHaveGlyphsOfTheirOwn) {
  const UiQuad mark = Quads("?", kBox, 40.0f).at(0);
  const std::vector<UiQuad> accented = Quads("\xC3\xA9", kBox, 40.0f);  // é
  ASSERT_EQ(accented.size(), 1u);
  EXPECT_NE(accented[0].uvMin, mark.uvMin);
  EXPECT_NE(accented[0].uvMin, Quads("e", kBox, 40.0f).at(0).uvMin);
}

// Loading, with no baked font needed.

TEST(FontAtlasDefaultPath, TheEnvironmentChoosesTheFontWhenSet) {
  {
    // The path need not exist, as only the choice is tested. The answer has to change within one
    // process, so DefaultFontPath cannot keep its first result.
    ScopedEnv env("FIRECREW_FONT", "/opt/fonts/Custom.ttf");
    EXPECT_EQ(DefaultFontPath(), std::filesystem::path("/opt/fonts/Custom.ttf"));
  }
  const std::filesystem::path dejavu = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  {
    ScopedEnv env("FIRECREW_FONT", "");
    EXPECT_EQ(DefaultFontPath(), dejavu);
  }
  ScopedEnv env("FIRECREW_FONT", nullptr);
  EXPECT_EQ(DefaultFontPath(), dejavu);
}

// Each case is a function and not a block of bytes, because two of them are no file content at
// all: nothing at the path, and a directory.
struct BadFontCase {
  const char* name;
  // Makes the file (or not) at the path it is given.
  std::function<void(const std::filesystem::path&)> make;
};

// The stream is a temporary, closed at the end of the statement, so the bytes are on disk before
// the font is loaded. Binary mode and std::string keep newlines and zero bytes as they are.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// The 12 bytes that open a TrueType file: a 4-byte version, the table count with its high byte
// first, and 6 bytes of search fields left at zero. A count of 40 becomes 0x00 0x28.
std::string SfntHeader(std::uint16_t tableCount) {
  // The length is given because the literal starts with a zero byte, where a plain C string would
  // end at once.
  std::string header("\x00\x01\x00\x00", 4);
  header += static_cast<char>(tableCount >> 8);
  header += static_cast<char>(tableCount & 0xFF);
  header += std::string(6, '\0');
  return header;
}

class BadFontTest : public ::testing::TestWithParam<BadFontCase> {};

// Runs on its own device and scratch directory, so it works on machines without the font, where
// the suites above are skipped.
TEST_P(BadFontTest, IsRefusedWithOneLineNamingThePath) {
  ScratchDirectory dir("font");
  const std::filesystem::path path = dir / "font.ttf";
  GetParam().make(path);
  NullRenderDevice device;
  std::string error;
  EXPECT_EQ(FontAtlas::Load(path, device, &error), nullptr);
  EXPECT_NE(error.find(path.string()), std::string::npos) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos) << error;
  EXPECT_EQ(FontAtlas::Load(path, device, nullptr), nullptr) << "no error text wanted is fine too";
}

// The cases go from no file to nearly a font. "TableDirectoryPastTheEnd" promises 40 records of 16
// bytes, 640 in all, but ends after the 12-byte header, so the loader has to compare the count
// with the file size before reading records.
INSTANTIATE_TEST_SUITE_P(
    Files, BadFontTest,
    ::testing::Values(
        BadFontCase{"Missing", [](const std::filesystem::path&) {}},
        BadFontCase{"Directory", [](const std::filesystem::path& p) { std::filesystem::create_directory(p); }},
        BadFontCase{"Empty", [](const std::filesystem::path& p) { WriteBytes(p, ""); }},
        BadFontCase{"Text", [](const std::filesystem::path& p) { WriteBytes(p, "this is not a font at all\n"); }},
        BadFontCase{"TableDirectoryPastTheEnd", [](const std::filesystem::path& p) { WriteBytes(p, SfntHeader(40)); }},
        BadFontCase{"TablePastTheEnd",
                    [](const std::filesystem::path& p) {
                      // One "cmap" record whose data would lie far beyond the file.
                      std::string bytes = SfntHeader(1) + "cmap" + std::string(4, '\0') +
                                          std::string("\x00\x00\x10\x00", 4) + std::string("\x00\x00\x10\x00", 4);
                      // The file is 28 bytes, a 12-byte header and one 16-byte record, while the
                      // record places 4096 bytes of data at offset 4096.
                      WriteBytes(p, bytes);
                    }},
        BadFontCase{"NoTables", [](const std::filesystem::path& p) { WriteBytes(p, SfntHeader(0)); }},
        BadFontCase{"TruncatedRealFont",
                    [](const std::filesystem::path& p) {
                      std::ifstream in(DefaultFontPath(), std::ios::binary);
                      std::string head(2000, '\0');
                      in.read(head.data(), static_cast<std::streamsize>(head.size()));
                      // Cuts the buffer to what was really read. Without an installed font that is
                      // nothing, and the case becomes an empty file, which is refused as well, so
                      // no skip is needed.
                      head.resize(static_cast<size_t>(in.gcount()));
                      WriteBytes(p, head);
                    }}),
    [](const ::testing::TestParamInfo<BadFontCase>& caseInfo) { return std::string(caseInfo.param.name); });

}  // namespace
}  // namespace fc
