// What the UI painter draws from a scene's widgets and joystick, and in
// which order.

#include "platform/ui/ui_painter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/input/floating_joystick.h"
#include "platform/render/font_atlas.h"
#include "platform/render/null_render_device.h"
#include "platform/ui/text_label.h"
#include "ui_test_scene.h"

namespace fc {
namespace {

using testing::NearRect;
using testing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by argument lookup
using testing::UiTestScene;

// Each widget in a test gets its own colour where the order matters, so the list of colours alone
// tells which widgets were drawn and when.
constexpr Rgba kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Rgba kGreen{0.0f, 1.0f, 0.0f, 1.0f};
constexpr Rgba kBlue{0.0f, 0.0f, 1.0f, 1.0f};
constexpr Rgba kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Turns a quad's two corners into position and size, the form NearRect compares.
Rect RectOf(const UiQuad& q) { return {q.min.x, q.min.y, q.max.x - q.min.x, q.max.y - q.min.y}; }

// One entry per quad in drawing order, so text adds an entry for each glyph.
std::vector<Rgba> ColorsOf(const UiBatch& batch) {
  std::vector<Rgba> colors;
  for (const UiQuad& q : batch.quads) colors.push_back(q.color);
  return colors;
}

class UiPainterTest : public ::testing::Test {
 protected:
  UiTestScene ui_;
  NullRenderDevice device_;
  // Built without a font, so this painter draws images and the joystick but no text. It takes
  // device_, which therefore has to be declared before it.
  UiPainter painter_{device_, nullptr};

  // With no parent given the image goes on the test scene's own canvas. The area is in the
  // parent's units, not in screen pixels.
  Image& AddImage(const std::string& name, Rect area, Rgba color, GameObject* parent = nullptr) {
    Image& image = ui_.AddRect(name, area, parent).AddComponent<Image>();
    image.color = color;
    return image;
  }
  // A second canvas with its own tree.
  GameObject& AddCanvas(const std::string& name, int sortingOrder) {
    GameObject& object = ui_.scene.CreateObject(name);
    object.AddComponent<Canvas>().sortingOrder = sortingOrder;
    return object;
  }
  // Reads the scene as it is at the call, so a test can change a widget and paint again without
  // stepping the scene.
  UiBatch Paint() const { return painter_.Paint(ui_.scene); }
};

// At 0.5 pixels per unit the corner (100, 200) lands at (50, 100). The size takes the local scale
// as well: 300 * 0.5 * 1.5 = 225 and 80 * 0.5 * 2 = 80.
TEST_F(UiPainterTest, AnImageIsOneQuadOverItsScreenRectInItsColour) {
  // Half the reference size: one canvas unit is half a pixel.
  ui_.ui.SetScreenSize({540.0f, 960.0f});
  const Rgba translucent{0.2f, 0.4f, 0.6f, 0.3f};
  Image& image = AddImage("panel", {100, 200, 300, 80}, translucent);
  image.transform().setLocalScale({1.5f, 2.0f, 1.0f});

  const UiBatch batch = Paint();
  ASSERT_EQ(batch.quads.size(), 1u);
  const UiQuad& quad = batch.quads[0];
  // The quad is compared both with the layout code's answer and with fixed numbers, so a mistake
  // shared by painter and layout still fails.
  EXPECT_TRUE(NearRect(RectOf(quad), ScreenRectOf(image.gameObject())));
  EXPECT_TRUE(NearRect(RectOf(quad), {50.0f, 100.0f, 225.0f, 80.0f})) << "scaled about its top-left pivot";
  EXPECT_EQ(quad.color, translucent);
  // An image with no sprite uses texture 0 with the full 0..1 texture range.
  EXPECT_EQ(quad.texture, 0u);
  EXPECT_EQ(quad.uvMin, Vec2(0.0f, 0.0f));
  EXPECT_EQ(quad.uvMax, Vec2(1.0f, 1.0f));
}

struct SpriteCase {
  const char* name;
  const char* sprite;
  // A function rather than an id, because the case list is made without a painter and the circle
  // textures get their ids from one.
  std::function<TextureId(const UiPainter&)> texture;
};

// Adds the parameter to the plain fixture, so that TEST_P cases can use the same scene, painter
// and helpers.
class UiPainterSpriteTest : public UiPainterTest, public ::testing::WithParamInterface<SpriteCase> {};

TEST_P(UiPainterSpriteTest, TheSpriteNameChoosesTheTexture) {
  AddImage("icon", {10, 10, 64, 64}, kGreen).sprite = GetParam().sprite;
  const UiBatch batch = Paint();
  ASSERT_EQ(batch.quads.size(), 1u);
  EXPECT_EQ(batch.quads[0].texture, GetParam().texture(painter_));
}

// An unknown name falls back to texture 0, the same as an empty one, so the image shows as a plain
// rectangle.
INSTANTIATE_TEST_SUITE_P(
    Sprites, UiPainterSpriteTest,
    ::testing::Values(SpriteCase{"Plain", "", [](const UiPainter&) { return TextureId{0}; }},
                      SpriteCase{"Round", "round", [](const UiPainter& p) { return p.roundTexture(); }},
                      SpriteCase{"Ring", "ring", [](const UiPainter& p) { return p.ringTexture(); }},
                      SpriteCase{"Unknown", "flame-icon", [](const UiPainter&) { return TextureId{0}; }}),
    testing::CaseName());

TEST_F(UiPainterTest, TheCircleTexturesAreMadeOnceAndDiffer) {
  EXPECT_NE(painter_.roundTexture(), 0u);
  EXPECT_NE(painter_.ringTexture(), 0u);
  EXPECT_NE(painter_.roundTexture(), painter_.ringTexture());
  AddImage("dot", {10, 10, 64, 64}, kGreen).sprite = "round";
  const TextureId before = painter_.roundTexture();
  Paint();
  Paint();
  // A new texture serves as a counter: id 3 means only the round and the ring texture came before
  // it. Any texture made while painting would push the number up.
  EXPECT_EQ(device_.CreateTexture(1, 1, {0, 0, 0, 0}, false), 3u) << "painting made no more textures";
  EXPECT_EQ(painter_.roundTexture(), before);
}

// Three images with two unknown names are painted twice, and the errors stay at two: neither the
// second "coin" nor the second paint adds one.
TEST_F(UiPainterTest, AnUnknownSpriteIsReportedOncePerName) {
  AddImage("a", {10, 10, 64, 64}, kGreen).sprite = "coin";
  AddImage("b", {100, 10, 64, 64}, kGreen).sprite = "coin";
  AddImage("c", {200, 10, 64, 64}, kGreen).sprite = "star";
  LogCapture log;
  Paint();
  const UiBatch second = Paint();
  EXPECT_EQ(second.quads.size(), 3u) << "still drawn, as plain rectangles";
  EXPECT_EQ(log.Count(LogLevel::Error), 2u);
  EXPECT_EQ(log.Count("\"coin\""), 1u);
  EXPECT_EQ(log.Count("\"star\""), 1u);
}

// The canvases are created out of order to show that the sorting order decides. Where two are
// equal, as with the two of order 0, the one created first draws first and so lies underneath.
TEST_F(UiPainterTest, CanvasesDrawFromTheLowestSortingOrderUp) {
  AddImage("middle", {0, 0, 50, 50}, kGreen);  // on the test scene's canvas, order 0
  GameObject& top = AddCanvas("top", 5);
  AddImage("on top", {0, 0, 50, 50}, kBlue, &top);
  GameObject& bottom = AddCanvas("bottom", -1);
  AddImage("at the bottom", {0, 0, 50, 50}, kRed, &bottom);
  GameObject& sameAsMiddle = AddCanvas("same order, later", 0);
  AddImage("after middle", {0, 0, 50, 50}, kGrey, &sameAsMiddle);

  EXPECT_EQ(ColorsOf(Paint()), (std::vector<Rgba>{kRed, kGreen, kGrey, kBlue}));
}

// The group has no image and adds no quad, but its child is still drawn in the group's place. The
// next root widget waits until the panel's whole subtree is done.
TEST_F(UiPainterTest, WithinACanvasParentsDrawBeforeTheirChildrenDepthFirst) {
  Image& panel = AddImage("panel", {0, 0, 500, 500}, kRed);
  AddImage("child", {10, 10, 100, 100}, kGreen, &panel.gameObject());
  GameObject& group = ui_.AddRect("group without an image", {200, 0, 200, 200}, &panel.gameObject());
  AddImage("grandchild", {0, 0, 50, 50}, kGrey, &group);
  AddImage("next root widget", {600, 0, 100, 100}, kBlue);

  EXPECT_EQ(ColorsOf(Paint()), (std::vector<Rgba>{kRed, kGreen, kGrey, kBlue}));
}

// A nested canvas is taken out of its parent's pass and sorted with all the others. The underlay
// at -10 thus draws before the panel it is a child of, and the popup at 10 after the panel's later
// sibling.
TEST_F(UiPainterTest, ANestedCanvasDrawsByItsOwnOrder) {
  Image& panel = AddImage("panel", {0, 0, 500, 500}, kRed);
  GameObject& popup = ui_.scene.CreateObject("popup canvas", &panel.transform());
  popup.AddComponent<Canvas>().sortingOrder = 10;
  AddImage("popup image", {0, 0, 50, 50}, kBlue, &popup);
  GameObject& under = ui_.scene.CreateObject("underlay canvas", &panel.transform());
  under.AddComponent<Canvas>().sortingOrder = -10;
  AddImage("underlay image", {0, 0, 50, 50}, kGreen, &under);
  AddImage("sibling after", {0, 0, 50, 50}, kGrey);

  EXPECT_EQ(ColorsOf(Paint()), (std::vector<Rgba>{kGreen, kRed, kGrey, kBlue}));
}

struct SkipCase {
  const char* name;
  // Changes the scene: a red panel with a green child, and a blue widget.
  std::function<void(Image& panel, Image& child, Canvas& canvas)> change;
  // The colours expected after the change, in drawing order.
  std::vector<Rgba> drawn;
};

class UiPainterSkipTest : public UiPainterTest, public ::testing::WithParamInterface<SkipCase> {};

// The change comes after the tree is complete, and nothing steps the scene before the paint, so a
// deactivated or destroyed object has to be missing from the very next batch.
TEST_P(UiPainterSkipTest, DrawsOnlyLiveWidgets) {
  Image& panel = AddImage("panel", {0, 0, 500, 500}, kRed);
  Image& child = AddImage("child", {10, 10, 100, 100}, kGreen, &panel.gameObject());
  AddImage("other", {600, 0, 100, 100}, kBlue);
  GetParam().change(panel, child, ui_.canvas);
  EXPECT_EQ(ColorsOf(Paint()), GetParam().drawn);
}

// Deactivating or destroying an object takes its whole subtree away, while disabling its Image
// hides that image alone. A Canvas differs: disabling just the component already hides everything
// on it.
INSTANTIATE_TEST_SUITE_P(
    Cases, UiPainterSkipTest,
    ::testing::Values(
        SkipCase{"Everything", [](Image&, Image&, Canvas&) {}, {kRed, kGreen, kBlue}},
        SkipCase{"InactiveObjectAndItsChildren",
                 [](Image& p, Image&, Canvas&) { p.gameObject().SetActive(false); },
                 {kBlue}},
        SkipCase{
            "DisabledImageKeepsItsChildren", [](Image& p, Image&, Canvas&) { p.setEnabled(false); }, {kGreen, kBlue}},
        SkipCase{
            "InactiveChildOnly", [](Image&, Image& c, Canvas&) { c.gameObject().SetActive(false); }, {kRed, kBlue}},
        SkipCase{"DestroyedObject",
                 [](Image& p, Image&, Canvas&) { p.gameObject().scene().Destroy(p.gameObject()); },
                 {kBlue}},
        // Drawn at alpha 0 it would change no pixel: only its children show.
        SkipCase{
            "SeeThroughImageKeepsItsChildren", [](Image& p, Image&, Canvas&) { p.color.a = 0.0f; }, {kGreen, kBlue}},
        SkipCase{"DisabledCanvas", [](Image&, Image&, Canvas& canvas) { canvas.setEnabled(false); }, {}},
        SkipCase{"InactiveCanvas", [](Image&, Image&, Canvas& canvas) { canvas.gameObject().SetActive(false); }, {}}),
    testing::CaseName());

// The object has a rect on the screen even without a canvas, but the painter reaches widgets only
// through canvases.
TEST_F(UiPainterTest, AnObjectOutsideEveryCanvasIsNotDrawn) {
  GameObject& loose = ui_.scene.CreateObject("loose");
  loose.AddComponent<RectTransform>();
  loose.AddComponent<Image>();
  EXPECT_TRUE(Paint().quads.empty());
}

// shape squeezes the red parent, and childDrawn says whether its green child should survive that.
struct EmptyRectCase {
  const char* name;
  std::function<void(RectTransform&)> shape;
  // A child is laid out in the parent's units, so it has an area of its own
  // unless the parent's scale takes it away too.
  bool childDrawn = true;
};

class UiPainterEmptyRectTest : public UiPainterTest, public ::testing::WithParamInterface<EmptyRectCase> {};

// Negative sizes count as empty too; drawn as they are, their quads would have the corners
// swapped.
TEST_P(UiPainterEmptyRectTest, ARectWithNoAreaDrawsNothing) {
  Image& image = AddImage("shrunk", {100, 100, 200, 50}, kRed);
  AddImage("child", {0, 0, 20, 20}, kGreen, &image.gameObject());
  GetParam().shape(*image.gameObject().GetComponent<RectTransform>());
  EXPECT_EQ(ColorsOf(Paint()), GetParam().childDrawn ? std::vector<Rgba>{kGreen} : std::vector<Rgba>{});
}

INSTANTIATE_TEST_SUITE_P(Shapes, UiPainterEmptyRectTest,
                         ::testing::Values(EmptyRectCase{"ZeroWidth", [](RectTransform& r) { r.sizeDelta.x = 0.0f; }},
                                           EmptyRectCase{"ZeroHeight", [](RectTransform& r) { r.sizeDelta.y = 0.0f; }},
                                           EmptyRectCase{"NegativeWidth",
                                                         [](RectTransform& r) { r.sizeDelta.x = -40.0f; }},
                                           // A slider fill at value 0 with a margin: anchors 0..0, sizeDelta -8.
                                           EmptyRectCase{"StretchedFillShrunkPastNothing",
                                                         [](RectTransform& r) {
                                                           // Both anchors share x = 0, so the width is 0 +
                                                           // sizeDelta.x = -8, while the height still spans the
                                                           // canvas less 8.
                                                           r.anchorMin = {0.0f, 0.0f};
                                                           r.anchorMax = {0.0f, 1.0f};
                                                           r.sizeDelta = {-8.0f, -8.0f};
                                                         }},
                                           EmptyRectCase{"ScaledToZero",
                                                         [](RectTransform& r) {
                                                           // Scale is handed down, unlike size: the child's
                                                           // width becomes 20 * 0 = 0, so nothing at all is
                                                           // drawn.
                                                           r.transform().setLocalScale({0.0f, 1.0f, 1.0f});
                                                         },
                                                         /*childDrawn=*/false}),
                         testing::CaseName());

// Only red, green and blue are halved: (1, 0.6, 0.2) becomes (0.5, 0.3, 0.1) and alpha stays at
// 0.8. The tint follows targetGraphic, wherever that image sits in the tree.
TEST_F(UiPainterTest, ANonInteractableButtonShowsItsImageAtHalfBrightness) {
  const Rgba orange{1.0f, 0.6f, 0.2f, 0.8f};
  // AddButton needs a counter; the clicks are not checked here.
  int clicks = 0;
  Button& own = ui_.AddButton("own image", {0, 0, 100, 100}, &clicks);
  Image& ownImage = own.gameObject().AddComponent<Image>();
  ownImage.color = orange;
  own.targetGraphic = &ownImage;
  // A button may show an image on another object.
  Button& remote = ui_.AddButton("remote image", {200, 0, 100, 100}, &clicks);
  Image& remoteImage = AddImage("shown by remote", {400, 0, 100, 100}, orange);
  remote.targetGraphic = &remoteImage;
  AddImage("not a button's", {600, 0, 100, 100}, orange);

  EXPECT_EQ(ColorsOf(Paint()), (std::vector<Rgba>{orange, orange, orange})) << "interactable buttons are untinted";

  own.interactable = false;
  remote.interactable = false;
  const Rgba dimmed{0.5f, 0.3f, 0.1f, 0.8f};
  EXPECT_EQ(ColorsOf(Paint()), (std::vector<Rgba>{dimmed, dimmed, orange}));

  // The remote button is still non-interactable, so its image returning to full brightness comes
  // from the disabled component alone.
  remote.setEnabled(false);
  EXPECT_EQ(ColorsOf(Paint()), (std::vector<Rgba>{dimmed, orange, orange})) << "a disabled button tints nothing";
}

// Uses the fixture's painter, which has a null font. Two labels painted twice still log one error
// in total, so a missing font does not fill the log frame after frame.
TEST_F(UiPainterTest, WithNoFontTextIsSkippedWithOneErrorAndImagesStillDraw) {
  AddImage("background", {0, 0, 400, 100}, kRed);
  ui_.AddRect("title", {0, 0, 400, 100}).AddComponent<TextLabel>().setText("Level 1");
  ui_.AddRect("score", {0, 100, 400, 100}).AddComponent<TextLabel>().setText("120");
  LogCapture log;
  const UiBatch first = Paint();
  const UiBatch second = Paint();
  EXPECT_EQ(ColorsOf(first), std::vector<Rgba>{kRed});
  EXPECT_EQ(ColorsOf(second), std::vector<Rgba>{kRed});
  EXPECT_EQ(log.Count(LogLevel::Error), 1u);
}

// The painter with the real font, when the machine has it.
class UiPainterTextTest : public UiPainterTest {
 protected:
  // A missing font file skips the test, whereas a file that exists but fails to load is a failure.
  // In both cases GoogleTest does not run the test body, so the tests can use font_ and
  // textPainter_ without checking for null.
  void SetUp() override {
    if (!std::filesystem::exists(DefaultFontPath())) {
      GTEST_SKIP() << "no font at " << DefaultFontPath() << " (install fonts-dejavu-core or set FIRECREW_FONT)";
    }
    std::string error;
    font_ = FontAtlas::Load(DefaultFontPath(), device_, &error);
    ASSERT_NE(font_, nullptr) << error;
    textPainter_ = std::make_unique<UiPainter>(device_, font_.get());
  }

  // Declared before textPainter_, which holds a raw pointer to the atlas, so that the painter is
  // destroyed first.
  std::unique_ptr<FontAtlas> font_;
  std::unique_ptr<UiPainter> textPainter_;
};

// The space in "Wave 3" makes no quad, hence five. Only y is scaled, which shows that the font
// size follows the vertical scale; the label's rect comes to {50, 100, 300, 90} pixels.
TEST_F(UiPainterTextTest, ALabelSetsItsTextInItsRectAtTheScaledFontSize) {
  ui_.ui.SetScreenSize({540.0f, 960.0f});  // half a pixel per canvas unit
  GameObject& object = ui_.AddRect("title", {100, 200, 600, 120});
  object.transform().setLocalScale({1.0f, 1.5f, 1.0f});
  TextLabel& label = object.AddComponent<TextLabel>();
  label.setText("Wave 3");
  label.fontSize = 40.0f;
  label.color = kGreen;
  label.alignment = TextAlign::Left;

  const UiBatch batch = textPainter_->Paint(ui_.scene);
  ASSERT_EQ(batch.quads.size(), 5u) << "one quad per letter and digit";
  const Rect rect = ScreenRectOf(object);
  for (const UiQuad& q : batch.quads) {
    EXPECT_EQ(q.texture, font_->texture());
    EXPECT_EQ(q.color, kGreen);
    // Half a pixel of slack sideways, as a glyph's quad may stick out a little past the rect's
    // edge.
    EXPECT_GE(q.min.x, rect.x - 0.5f);
    EXPECT_LE(q.max.x, rect.xMax() + 0.5f);
    EXPECT_GE(q.min.y, rect.y);
    EXPECT_LE(q.max.y, rect.yMax());
  }
  // 40 units at 0.5 pixels per unit and a y scale of 1.5: 30 pixels.
  UiBatch expected;
  // Sets the same text straight through the atlas at the size worked out above, so the label has
  // to match it glyph by glyph in place and size.
  font_->AppendText(expected, "Wave 3", rect, 30.0f, TextAlign::Left, kGreen);
  ASSERT_EQ(expected.quads.size(), batch.quads.size());
  for (size_t i = 0; i < expected.quads.size(); ++i) {
    EXPECT_TRUE(NearRect(RectOf(batch.quads[i]), RectOf(expected.quads[i]))) << "glyph " << i;
  }
}

// Expected numbers: 8 * 2 + 2 = 18 quads, with the text's own two at 16 and 17. The rim's alpha is
// 0.8 * 0.5 * 0.5 = 0.2, and 4 units of outline at half a pixel each shift every copy by 2 pixels.
TEST_F(UiPainterTextTest, AnOutlinedLabelDrawsItsRimAroundTheTextFirst) {
  ui_.ui.SetScreenSize({540.0f, 960.0f});  // half a pixel per canvas unit
  GameObject& object = ui_.AddRect("stage", {100, 200, 600, 120});
  TextLabel& label = object.AddComponent<TextLabel>();
  label.setText("Go");
  label.color = Rgba{1.0f, 1.0f, 1.0f, 0.5f};
  label.outlineWidth = 4.0f;
  label.outlineColor = Rgba{0.0f, 0.0f, 0.0f, 0.8f};

  const UiBatch batch = textPainter_->Paint(ui_.scene);
  ASSERT_EQ(batch.quads.size(), 18u) << "eight rim copies and the text, two glyphs each";
  const UiQuad& text = batch.quads[16];
  EXPECT_EQ(text.color, label.color) << "the text itself comes last, on top";
  float furthest = 0.0f;
  // Steps over two quads at a time to take the first glyph of each rim copy, which is then
  // compared with the first glyph of the text.
  for (size_t i = 0; i < 16; i += 2) {
    const UiQuad& rim = batch.quads[i];
    EXPECT_EQ(rim.color, (Rgba{0.0f, 0.0f, 0.0f, 0.2f})) << "the rim fades with the square of the text's opacity";
    const float dx = rim.min.x - text.min.x;
    const float dy = rim.min.y - text.min.y;
    furthest = std::max(furthest, std::sqrt(dx * dx + dy * dy));
    EXPECT_NEAR(std::sqrt(dx * dx + dy * dy), 2.0f, 0.01f) << "4 units at half a pixel each, copy " << i / 2;
  }
  EXPECT_GT(furthest, 0.0f);
}

TEST_F(UiPainterTextTest, ALabelWithoutAnOutlineDrawsItsTextOnce) {
  GameObject& object = ui_.AddRect("stage", {100, 200, 600, 120});
  TextLabel& label = object.AddComponent<TextLabel>();
  label.setText("Go");
  // Negative and NaN widths count as no outline. NaN is false in every ordering comparison, so a
  // check that only rejects widths of zero or less would let it through.
  for (const float width : {0.0f, -3.0f, std::numeric_limits<float>::quiet_NaN()}) {
    label.outlineWidth = width;
    EXPECT_EQ(textPainter_->Paint(ui_.scene).quads.size(), 2u) << width;
  }
}

// One object can carry both an image and a label. Its image comes first, then its two glyphs, and
// only then the next widget, so a button's text is never hidden by its own background.
TEST_F(UiPainterTextTest, TextDrawsOverItsOwnObjectsImageAndUnderLaterWidgets) {
  GameObject& button = ui_.AddRect("button", {0, 0, 400, 100});
  button.AddComponent<Image>().color = kRed;
  button.AddComponent<TextLabel>().setText("Go");
  AddImage("later", {0, 200, 100, 100}, kBlue);

  const UiBatch batch = textPainter_->Paint(ui_.scene);
  ASSERT_EQ(batch.quads.size(), 4u);
  EXPECT_EQ(batch.quads[0].color, kRed);
  EXPECT_EQ(batch.quads[1].texture, font_->texture());
  EXPECT_EQ(batch.quads[2].texture, font_->texture());
  EXPECT_EQ(batch.quads[3].color, kBlue);
}

TEST_F(UiPainterTextTest, ADisabledOrEmptyLabelDrawsNoText) {
  TextLabel& hidden = ui_.AddRect("hidden", {0, 0, 400, 100}).AddComponent<TextLabel>();
  hidden.setText("secret");
  hidden.setEnabled(false);
  // No text is ever set on this label, so it is enabled but has nothing to draw.
  ui_.AddRect("empty", {0, 100, 400, 100}).AddComponent<TextLabel>();
  EXPECT_TRUE(textPainter_->Paint(ui_.scene).quads.empty());
}

// Only the label's own alpha decides, even though the outline has a width and a colour of its own.
// At 0.01 all of it returns: one image quad plus nine copies (eight for the rim, one for the text)
// of three glyphs, 28 in all.
TEST_F(UiPainterTextTest, ASeeThroughLabelDrawsNeitherTextNorRimButItsImage) {
  GameObject& object = ui_.AddRect("prompt", {0, 0, 400, 100});
  object.AddComponent<Image>().color = kBlue;
  TextLabel& label = object.AddComponent<TextLabel>();
  label.setText("Tap");
  label.outlineWidth = 4.0f;
  label.color.a = 0.0f;
  EXPECT_EQ(ColorsOf(textPainter_->Paint(ui_.scene)), std::vector<Rgba>{kBlue});
  label.color.a = 0.01f;
  EXPECT_EQ(textPainter_->Paint(ui_.scene).quads.size(), 1u + 9u * 3u) << "faint text still draws, rim and all";
}

// The joystick, drawn over the canvases while a finger is on it.
class UiPainterJoystickTest : public UiPainterTest {
 protected:
  // A root object with no canvas above it, so unlike widgets the joystick is drawn without one.
  FloatingJoystick& stick_ = ui_.scene.CreateObject("joystick").AddComponent<FloatingJoystick>();
};

Vec2 CentreOf(const UiQuad& q) { return {(q.min.x + q.max.x) * 0.5f, (q.min.y + q.max.y) * 0.5f}; }
// Measures across only, which gives the radius when the quad around a circle is square.
float HalfWidthOf(const UiQuad& q) { return (q.max.x - q.min.x) * 0.5f; }

// Covers both ways of having no finger: before any touch, and after a touch has ended.
TEST_F(UiPainterJoystickTest, NothingIsDrawnWithoutAFinger) {
  ui_.scene.Step(testing::kUiFrame);
  EXPECT_TRUE(Paint().quads.empty());
  ui_.Hold({300, 1200});
  ui_.Release();
  EXPECT_TRUE(Paint().quads.empty()) << "released";
}

// The second Hold moves the finger by (40, 30), 50 pixels in all and well inside the radius of
// 150, so the knob sits exactly under it. The base and its rim stay at the point of the first
// touch.
TEST_F(UiPainterJoystickTest, TheBaseSitsWhereTheTouchBeganAndTheKnobUnderTheFinger) {
  AddImage("hud", {0, 0, 100, 100}, kRed);
  stick_.radius = 150.0f;
  ui_.Hold({300, 1200});
  ui_.Hold({340, 1230});

  const UiBatch batch = Paint();
  ASSERT_EQ(batch.quads.size(), 4u);
  EXPECT_EQ(batch.quads[0].color, kRed) << "the joystick is drawn after the canvases";
  const UiQuad& base = batch.quads[1];
  const UiQuad& rim = batch.quads[2];
  const UiQuad& knob = batch.quads[3];
  EXPECT_EQ(CentreOf(base), Vec2(300, 1200));
  EXPECT_FLOAT_EQ(HalfWidthOf(base), 150.0f);
  EXPECT_EQ(CentreOf(rim), Vec2(300, 1200));
  EXPECT_FLOAT_EQ(HalfWidthOf(rim), 150.0f);
  EXPECT_EQ(rim.texture, painter_.ringTexture()) << "a ring marks the reach of the stick";
  EXPECT_EQ(CentreOf(knob), Vec2(340, 1230));
  EXPECT_LT(HalfWidthOf(knob), HalfWidthOf(base));
  EXPECT_GT(HalfWidthOf(knob), 0.0f);
  EXPECT_EQ(base.texture, painter_.roundTexture());
  EXPECT_EQ(knob.texture, painter_.roundTexture());
  EXPECT_LT(base.color.a, knob.color.a) << "the knob stands out from the base";
  EXPECT_GT(base.color.a, 0.0f);
  EXPECT_LT(base.color.a, 1.0f);
}

// The finger's offset (300, -400) is 500 long and is cut to 100 in the same direction, a factor of
// 0.2, which gives (60, -80). With no widgets in the scene the knob is the third quad, after the
// base and the rim.
TEST_F(UiPainterJoystickTest, TheKnobStopsAtTheRadius) {
  stick_.radius = 100.0f;
  ui_.Hold({300, 1200});
  ui_.Hold({300 + 300, 1200 - 400});  // 500 pixels away, up and to the right
  const UiBatch batch = Paint();
  ASSERT_EQ(batch.quads.size(), 3u);
  const Vec2 knob = CentreOf(batch.quads[2]);
  EXPECT_NEAR(knob.x, 300 + 60, 1e-3f);
  EXPECT_NEAR(knob.y, 1200 - 80, 1e-3f);
}

TEST_F(UiPainterJoystickTest, ADisabledOrInactiveJoystickIsNotDrawn) {
  ui_.Hold({300, 1200});
  stick_.setEnabled(false);
  EXPECT_TRUE(Paint().quads.empty());
  // Enabled again first, so that the second check depends on the inactive object and not on the
  // component.
  stick_.setEnabled(true);
  stick_.gameObject().SetActive(false);
  EXPECT_TRUE(Paint().quads.empty());
}

}  // namespace
}  // namespace fc
