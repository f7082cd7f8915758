// A slider's value: clamped to 0..1, shown by its fill, and dragged by the
// pointer only when the slider is interactable.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "ui_test_scene.h"

namespace fc {
namespace {

using testing::NearRect;
using testing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by argument lookup
using testing::UiTestScene;

// A 400 x 40 bar at (100, 500) with a fill that spans what the value covers.
struct SliderBar {
  // Everything is created in the scene and only referred to here, so the UiTestScene has to
  // outlive the bar.
  explicit SliderBar(UiTestScene& ui) : slider(ui.AddRect("bar", {100, 500, 400, 40}).AddComponent<Slider>()) {
    GameObject& fillObject = ui.scene.CreateObject("fill", &slider.transform());
    fill = &fillObject.AddComponent<RectTransform>();
    // Stretched over the whole bar with no margin, so the width seen in the tests is the slider's
    // doing: 400 times the value.
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    fill->sizeDelta = {0, 0};
    // Not wired to the slider here; one test uses it as fillImage in place of fillRect.
    image = &fillObject.AddComponent<Image>();
    slider.fillRect = fill;
  }
  Slider& slider;
  RectTransform* fill = nullptr;
  Image* image = nullptr;
};

struct ClampCase {
  const char* name;
  float set;
  float expected;
};

// Infinities clamp like other values outside the range. NaN is not in this table because it is
// refused, not clamped.
const std::vector<ClampCase> kClampCases = {
    {"BelowZero", -0.5f, 0.0f},       {"Zero", 0.0f, 0.0f},
    {"Inside", 0.25f, 0.25f},         {"One", 1.0f, 1.0f},
    {"AboveOne", 1.7f, 1.0f},         {"MinusInfinity", -INFINITY, 0.0f},
    {"PlusInfinity", INFINITY, 1.0f},
};

class SliderClampTest : public ::testing::TestWithParam<ClampCase> {};

// The fill is checked along with the value: 0.25 gives a width of 100 pixels, and 0 leaves a rect
// of no width at the bar's left end.
TEST_P(SliderClampTest, TheValueStaysInZeroToOneAndTheFillFollows) {
  const ClampCase& c = GetParam();
  UiTestScene ui;
  SliderBar bar(ui);
  bar.slider.setValue(c.set);
  EXPECT_EQ(bar.slider.value(), c.expected);
  EXPECT_TRUE(NearRect(bar.fill->ScreenRect(), {100, 500, 400 * c.expected, 40}));
}

INSTANTIATE_TEST_SUITE_P(Cases, SliderClampTest, ::testing::ValuesIn(kClampCases), testing::CaseName{});

// NaN compares false with both bounds, so a plain clamp would let it through into the value and
// the fill's width.
TEST(Slider, NaNIsRefusedWithALoggedErrorAndTheValueStays) {
  UiTestScene ui;
  SliderBar bar(ui);
  bar.slider.setValue(0.4f);
  LogCapture log;
  bar.slider.setValue(NAN);
  EXPECT_FLOAT_EQ(bar.slider.value(), 0.4f);
  EXPECT_EQ(log.Count("Slider \"bar\": value NaN refused"), 1u);
}

TEST(Slider, WithoutAFillRectTheFillImagesRectIsFilled) {
  UiTestScene ui;
  SliderBar bar(ui);
  // The constructor wired fillRect, so it is cleared first to leave fillImage as the only way to
  // the fill.
  bar.slider.fillRect = nullptr;
  bar.slider.fillImage = bar.image;
  bar.slider.setValue(0.5f);
  EXPECT_TRUE(NearRect(bar.fill->ScreenRect(), {100, 500, 200, 40}));
}

// The value is set while no fill is wired, so it has to be applied later. The fill is measured
// only after the build scope has closed: 0.75 * 400 = 300.
TEST(Slider, AFillWiredDuringABuildShowsTheValueSetBeforeIt) {
  UiTestScene ui;
  Slider* slider = nullptr;
  RectTransform* fill = nullptr;
  {
    Scene::BuildScope build(ui.scene);
    slider = &ui.AddRect("bar", {100, 500, 400, 40}).AddComponent<Slider>();
    slider->setValue(0.75f);
    fill = &ui.scene.CreateObject("fill", &slider->transform()).AddComponent<RectTransform>();
    fill->anchorMin = {0, 0};
    fill->anchorMax = {1, 1};
    fill->sizeDelta = {0, 0};
    slider->fillRect = fill;
  }
  EXPECT_TRUE(NearRect(fill->ScreenRect(), {100, 500, 300, 40}));
}

// The value is the pointer's x along the bar: (200 - 100) / 400 = 0.25 and (400 - 100) / 400 =
// 0.75. Height matters only for the press that starts the drag.
TEST(Slider, AnInteractableSliderFollowsThePointerFromAPressOnItUntilRelease) {
  UiTestScene ui;
  SliderBar bar(ui);
  bar.slider.interactable = true;

  ui.Hold({200, 520});
  EXPECT_FLOAT_EQ(bar.slider.value(), 0.25f);
  ui.Hold({400, 530});
  EXPECT_FLOAT_EQ(bar.slider.value(), 0.75f);
  ui.Hold({650, 900});
  EXPECT_FLOAT_EQ(bar.slider.value(), 1.0f) << "off the bar the value is clamped, and the drag goes on";
  ui.Hold({0, 900});
  EXPECT_FLOAT_EQ(bar.slider.value(), 0.0f);
  ui.Release();
  // On the bar this x would give 0.5, so a drag left over from before the release would show.
  ui.Hold({300, 900});
  EXPECT_FLOAT_EQ(bar.slider.value(), 0.0f) << "a press beside the bar moves nothing";
}

// Relies on interactable being off by default. The two positions would give 0.125 and 0.875 if the
// pointer counted.
TEST(Slider, ADisplayOnlySliderIgnoresThePointer) {
  UiTestScene ui;
  SliderBar bar(ui);
  bar.slider.setValue(0.5f);
  ui.Hold({150, 520});
  EXPECT_TRUE(ui.ui.pointerOverUi()) << "it is still UI under the finger";
  ui.Hold({450, 520});
  EXPECT_FLOAT_EQ(bar.slider.value(), 0.5f);
}

// The finger stays down throughout. Being active again does not resume the drag: x = 450 lies on
// the bar and would give 0.875, but a new press is needed.
TEST(Slider, DeactivatingTheSliderEndsTheDrag) {
  UiTestScene ui;
  SliderBar bar(ui);
  bar.slider.interactable = true;
  ui.Hold({200, 520});
  bar.slider.gameObject().SetActive(false);
  ui.Hold({400, 520});
  bar.slider.gameObject().SetActive(true);
  ui.Hold({450, 520});
  EXPECT_FLOAT_EQ(bar.slider.value(), 0.25f);
}

TEST(Slider, DestroyingTheSliderMidDragIsSafe) {
  UiTestScene ui;
  SliderBar bar(ui);
  bar.slider.interactable = true;
  ui.Hold({200, 520});
  // The bar is destroyed while the pointer is still held on it, so the next Hold and the Release
  // have to cope with a drag whose slider is gone. After this line the test no longer touches bar
  // and looks the object up by name.
  ui.scene.Destroy(bar.slider.gameObject());
  ui.Hold({400, 520});
  ui.Release();
  EXPECT_EQ(ui.scene.FindObject("bar"), nullptr);
}

}  // namespace
}  // namespace fc
