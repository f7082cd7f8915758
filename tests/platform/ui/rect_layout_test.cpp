// Where RectTransforms land on the screen: anchors, pivot, offsets and size
// through nested rects, on two screens with different canvas scale factors.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui_test_scene.h"

namespace fc {
namespace {

using testing::NearRect;
using testing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by argument lookup
using testing::UiTestScene;

// The fields are in the order the brace lists below fill them. Anchors and pivot are fractions
// with (0, 0) at the top left and y growing downwards. sizeDelta is added to the span between the
// anchors, so it is the whole size when both anchors coincide.
struct RectLayout {
  Vec2 anchorMin;
  Vec2 anchorMax;
  Vec2 pivot;
  Vec2 anchoredPosition;
  Vec2 sizeDelta;
};

// Creates a child object of parent and copies the layout onto its RectTransform. The values are in
// canvas units, so the same call gives different pixels on the two screens.
RectTransform& AddLayout(UiTestScene& ui, const std::string& name, const RectLayout& layout, GameObject& parent) {
  RectTransform& rect = ui.scene.CreateObject(name, &parent.transform()).AddComponent<RectTransform>();
  rect.anchorMin = layout.anchorMin;
  rect.anchorMax = layout.anchorMax;
  rect.pivot = layout.pivot;
  rect.anchoredPosition = layout.anchoredPosition;
  rect.sizeDelta = layout.sizeDelta;
  return rect;
}

constexpr Vec2 kCentre{0.5f, 0.5f};
constexpr Vec2 kTopLeft{0.0f, 0.0f};
constexpr Vec2 kBottomRight{1.0f, 1.0f};

// The portrait reference screen (scale factor 1, canvas 1080 x 1920), and a
// half-width taller screen matched on width (scale factor 0.5, canvas 1080 x
// 2400), so both the scale and the canvas's aspect change.
struct Screen {
  Vec2 size;
  float match;
};
// Both screen-to-canvas ratios are 1 here, so the match weight has no influence on the scale.
constexpr Screen kReference{{1080.0f, 1920.0f}, 0.5f};
// The width ratio is 540 / 1080 = 0.5 and the height ratio 1200 / 1920 = 0.625. Match 0 takes the
// width ratio alone; any other weight would move every expected rect of this screen.
constexpr Screen kTallHalf{{540.0f, 1200.0f}, 0.0f};

// Size and match weight have to change together, as the scale factor comes from both. It may be
// called on a scene that already holds rects, which then have to land anew.
void Use(UiTestScene& ui, Screen screen) {
  ui.ui.SetScreenSize(screen.size);
  ui.canvas.matchWidthOrHeight = screen.match;
}

struct LayoutCase {
  const char* name;
  // Left empty, the measured rect hangs directly under the canvas.
  std::optional<RectLayout> parent;  // a rect between the canvas and the one measured
  RectLayout rect;
  Rect onReference;  // screen pixels
  Rect onTallHalf;
};

// Lands at {40, 40, 1000, 1840} on the reference screen: the size shrinks by 80 each way, half of
// it on each side because the pivot is central.
const RectLayout kMarginPanel{kTopLeft, kBottomRight, kCentre, {0, 0}, {-80, -80}};  // 40 units in from every edge
// Fixed to the top-left corner, so it stays at {100, 200, 400, 400} in canvas units however tall
// the canvas is.
const RectLayout kBoxPanel{kTopLeft, kTopLeft, kTopLeft, {100, 200}, {400, 400}};

// The size is the anchor span plus sizeDelta. The pivot point lies at the pivot's fraction of that
// span, moved by anchoredPosition, and the rect reaches back from it by pivot times size.
// PivotTopLeftMovedByAnchoredPosition: the canvas centre (540, 960) plus (10, 20) gives (550,
// 980). On the tall screen the centre is (540, 1200), so (550, 1220) times 0.5 gives (275, 610).
const std::vector<LayoutCase> kLayoutCases = {
    {"CentreAnchorsCentrePivot",
     {},
     {kCentre, kCentre, kCentre, {0, 0}, {200, 100}},
     {440, 910, 200, 100},
     {220, 575, 100, 50}},
    {"PivotTopLeftMovedByAnchoredPosition",
     {},
     {kCentre, kCentre, kTopLeft, {10, 20}, {200, 100}},
     {550, 980, 200, 100},
     {275, 610, 100, 50}},
    {"PivotBottomRight",
     {},
     {kCentre, kCentre, kBottomRight, {0, 0}, {200, 100}},
     {340, 860, 200, 100},
     {170, 550, 100, 50}},
    {"StretchedWithMargins",
     {},
     {kTopLeft, kBottomRight, kCentre, {0, 0}, {-40, -60}},
     {20, 30, 1040, 1860},
     {10, 15, 520, 1170}},
    {"StretchedAndMoved",
     {},
     {kTopLeft, kBottomRight, kCentre, {10, 0}, {0, 0}},
     {10, 0, 1080, 1920},
     {5, 0, 540, 1200}},
    {"StretchedNarrowerAboutALeftPivot",
     {},
     {kTopLeft, kBottomRight, kTopLeft, {0, 0}, {-100, 0}},
     {0, 0, 980, 1920},
     {0, 0, 490, 1200}},
    {"TopBarStretchedAcross", {}, {kTopLeft, {1, 0}, {0.5f, 0}, {0, 0}, {0, 150}}, {0, 0, 1080, 150}, {0, 0, 540, 75}},
    {"BottomRightCornerInset",
     {},
     {kBottomRight, kBottomRight, kBottomRight, {-20, -20}, {100, 100}},
     {960, 1800, 100, 100},
     {480, 1140, 50, 50}},
    {"ChildAtTheParentsTopLeft",
     kMarginPanel,
     {kTopLeft, kTopLeft, kTopLeft, {10, 10}, {100, 50}},
     {50, 50, 100, 50},
     {25, 25, 50, 25}},
    {"ChildStretchedOverTheParentsRightHalf",
     kMarginPanel,
     {{0.5f, 0}, kBottomRight, kCentre, {0, 0}, {0, 0}},
     {540, 40, 500, 1840},
     {270, 20, 250, 1160}},
    {"ChildCentredInAnOffsetParent",
     kBoxPanel,
     {kCentre, kCentre, kCentre, {0, 0}, {200, 100}},
     {200, 350, 200, 100},
     {100, 175, 100, 50}},
};

class RectLayoutTest : public ::testing::TestWithParam<LayoutCase> {};

// One scene is measured on both screens in turn, so a rect remembered from the first screen would
// fail the second check.
TEST_P(RectLayoutTest, ScreenRectOnBothScreens) {
  const LayoutCase& c = GetParam();
  UiTestScene ui;
  GameObject* parent = &ui.canvasObject;
  if (c.parent) parent = &AddLayout(ui, "parent", *c.parent, ui.canvasObject).gameObject();
  const RectTransform& rect = AddLayout(ui, "rect", c.rect, *parent);

  Use(ui, kReference);
  EXPECT_TRUE(NearRect(rect.ScreenRect(), c.onReference)) << "1080 x 1920";
  Use(ui, kTallHalf);
  EXPECT_TRUE(NearRect(rect.ScreenRect(), c.onTallHalf)) << "540 x 1200 matched on width";
}

INSTANTIATE_TEST_SUITE_P(Cases, RectLayoutTest, ::testing::ValuesIn(kLayoutCases), testing::CaseName{});

struct ScaleCase {
  const char* name;
  std::optional<RectLayout> parent;
  // Read only when parent is set.
  Vec3 parentScale;
  RectLayout rect;
  Vec3 scale;
  Rect expected;       // on the reference screen
  // Keeps the sign of a mirroring scale, whereas the expected rect has a positive width.
  Vec2 expectedScale;  // ScreenScaleOf
};

const RectLayout kCentred200x100{kCentre, kCentre, kCentre, {0, 0}, {200, 100}};
// Covers {340, 760, 400, 400} on the reference screen before any scale.
const RectLayout kCentredBox{kCentre, kCentre, kCentre, {0, 0}, {400, 400}};
const RectLayout kTopLeftSquare{kTopLeft, kTopLeft, kTopLeft, {0, 0}, {100, 100}};

// Scaling keeps the pivot point in place. ShrinksTowardsABottomRightPivot: the unscaled rect ends
// at (540, 960), so at half size it starts at (440, 910). ParentScaleCarriesTheChild: the box
// doubled about (540, 960) starts at (140, 560), and the 100-unit square in its corner becomes 200
// pixels wide.
const std::vector<ScaleCase> kScaleCases = {
    {"PulseAboutTheCentre", {}, Vec3::One(), kCentred200x100, {1.5f, 1.5f, 1}, {390, 885, 300, 150}, {1.5f, 1.5f}},
    {"GrowsAwayFromATopLeftPivot",
     {},
     Vec3::One(),
     {kCentre, kCentre, kTopLeft, {0, 0}, {200, 100}},
     {2, 2, 1},
     {540, 960, 400, 200},
     {2, 2}},
    {"ShrinksTowardsABottomRightPivot",
     {},
     Vec3::One(),
     {kCentre, kCentre, kBottomRight, {0, 0}, {200, 100}},
     {0.5f, 0.5f, 1},
     {440, 910, 100, 50},
     {0.5f, 0.5f}},
    {"NonUniform", {}, Vec3::One(), kCentred200x100, {2, 1, 1}, {340, 910, 400, 100}, {2, 1}},
    {"MirroredAboutATopLeftPivot",
     {},
     Vec3::One(),
     {kCentre, kCentre, kTopLeft, {0, 0}, {200, 100}},
     {-1, 1, 1},
     {340, 960, 200, 100},
     {-1, 1}},
    {"ParentScaleCarriesTheChild", kCentredBox, {2, 2, 1}, kTopLeftSquare, Vec3::One(), {140, 560, 200, 200}, {2, 2}},
    {"ParentAndChildScalesMultiply",
     kCentredBox,
     {2, 2, 1},
     kTopLeftSquare,
     {1.5f, 1.5f, 1},
     {140, 560, 300, 300},
     {3, 3}},
};

class RectScaleTest : public ::testing::TestWithParam<ScaleCase> {};

// The screen is left as UiTestScene sets it up, and the expected rects hold only while that gives
// one pixel per canvas unit.
TEST_P(RectScaleTest, LocalScaleScalesAboutThePivot) {
  const ScaleCase& c = GetParam();
  UiTestScene ui;
  GameObject* parent = &ui.canvasObject;
  if (c.parent) {
    parent = &AddLayout(ui, "parent", *c.parent, ui.canvasObject).gameObject();
    parent->transform().setLocalScale(c.parentScale);
  }
  RectTransform& rect = AddLayout(ui, "rect", c.rect, *parent);
  rect.transform().setLocalScale(c.scale);

  EXPECT_TRUE(NearRect(rect.ScreenRect(), c.expected));
  // Exact comparison works because the scales in the table and their products are exact in binary
  // floating point.
  EXPECT_EQ(ScreenScaleOf(rect.gameObject()), c.expectedScale);
}

INSTANTIATE_TEST_SUITE_P(Cases, RectScaleTest, ::testing::ValuesIn(kScaleCases), testing::CaseName{});

// The factors multiply to 0.5 * 1.5 = 0.75, so 200 x 100 units become 150 x 75 pixels around the
// screen centre (270, 600).
TEST(RectScale, TheLocalScaleMultipliesWithTheCanvasScaleFactor) {
  UiTestScene ui;
  Use(ui, kTallHalf);
  RectTransform& rect = AddLayout(ui, "label", kCentred200x100, ui.canvasObject);
  rect.transform().setLocalScale({1.5f, 1.5f, 1});
  EXPECT_TRUE(NearRect(rect.ScreenRect(), {195, 562.5f, 150, 75}));
  EXPECT_EQ(ScreenScaleOf(rect.gameObject()), (Vec2{0.75f, 0.75f}));
}

// Only the scale of the Transform counts for a rect; its place comes from the anchors, pivot and
// offset. The expected rect is the one the layout gives with an untouched Transform.
TEST(RectScale, PositionAndRotationOfTheTransformAreIgnored) {
  UiTestScene ui;
  RectTransform& rect = AddLayout(ui, "label", kCentred200x100, ui.canvasObject);
  rect.transform().setLocalPosition({300, 400, 5});
  rect.transform().setLocalEulerAngles({0, 0, 45});
  EXPECT_TRUE(NearRect(rect.ScreenRect(), {440, 910, 200, 100}));
}

// The group passes its parent's rect on unchanged, and the child's margins of 10 units are taken
// from that. If the group's scale of 3 counted, the child would be three times as large.
TEST(RectLayout, AnObjectWithoutARectTransformFillsItsParentsRectAndDoesNotScale) {
  UiTestScene ui;
  RectTransform& panel = AddLayout(ui, "panel", kBoxPanel, ui.canvasObject);
  GameObject& group = ui.scene.CreateObject("group", &panel.transform());
  group.transform().setLocalScale({3, 3, 1});
  RectTransform& child = AddLayout(ui, "child", {kTopLeft, kBottomRight, kCentre, {0, 0}, {-20, -20}}, group);

  EXPECT_TRUE(NearRect(ScreenRectOf(group), {100, 200, 400, 400}));
  EXPECT_TRUE(NearRect(child.ScreenRect(), {110, 210, 380, 380}));
}

TEST(RectLayout, TheCanvasFillsTheScreenWhateverItsOwnRectTransformSays) {
  UiTestScene ui;
  RectTransform& own = ui.canvasObject.AddComponent<RectTransform>();
  own.sizeDelta = {10, 10};
  ui.canvasObject.transform().setLocalScale({2, 2, 1});
  // Half the reference size in both directions, so the scale is 0.5 for any match weight.
  ui.ui.SetScreenSize({540, 960});

  EXPECT_TRUE(NearRect(own.ScreenRect(), {0, 0, 540, 960}));
  const RectTransform& child =
      AddLayout(ui, "child", {kTopLeft, kBottomRight, kCentre, {0, 0}, {0, 0}}, ui.canvasObject);
  EXPECT_TRUE(NearRect(child.ScreenRect(), {0, 0, 540, 960}));
}

// With no canvas there is no scale factor. The new RectTransform keeps its default anchors and
// pivot, and the expected rect shows them to be central: (270, 480) less half of 200 x 100 is
// (170, 430).
TEST(RectLayout, WithoutACanvasOneUnitIsOnePixelOfTheWholeScreen) {
  UiTestScene ui;
  ui.ui.SetScreenSize({540, 960});
  GameObject& loose = ui.scene.CreateObject("loose");
  RectTransform& rect = loose.AddComponent<RectTransform>();
  rect.sizeDelta = {200, 100};
  EXPECT_EQ(CanvasOf(loose), nullptr);
  EXPECT_TRUE(NearRect(rect.ScreenRect(), {170, 430, 200, 100}));
}

// Neither the panel's offset of (100, 200) nor the outer canvas's scale reaches the child. The
// inner reference of 540 x 960 on a 1080 x 1920 screen scales by 2, so offset 10 becomes 20 pixels
// and size 100 becomes 200.
TEST(RectLayout, ANestedCanvasStartsItsOwnScreenFillingTree) {
  UiTestScene ui;
  RectTransform& panel = AddLayout(ui, "panel", kBoxPanel, ui.canvasObject);
  Canvas& inner = ui.scene.CreateObject("inner", &panel.transform()).AddComponent<Canvas>();
  inner.referenceResolution = {540, 960};
  const RectTransform& child =
      AddLayout(ui, "child", {kTopLeft, kTopLeft, kTopLeft, {10, 10}, {100, 100}}, inner.gameObject());

  EXPECT_EQ(CanvasOf(child.gameObject()), &inner);
  EXPECT_TRUE(NearRect(child.ScreenRect(), {20, 20, 200, 200}))
      << "the inner canvas scales by 2 from the screen's corner";
}

}  // namespace
}  // namespace fc
