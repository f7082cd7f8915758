// Which button a press clicks: a press and its release, at most one click,
// on the top-most active interactable button the press began on, when the
// pointer is let go over it.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/ui_raycast.h"
#include "ui_test_scene.h"

namespace fc {
namespace {

using testing::PrintTo;  // NOLINT(misc-unused-using-decls): GoogleTest finds it by argument lookup
using testing::UiTestScene;

// Drives a simulated pointer over a canvas and counts which buttons click. Tests lay out buttons
// and rects, mostly through UiTestScene, move the pointer with Hold, Release and Tap, and compare
// the counters that the click listeners raise. Several tables hold a function that builds or
// changes the scene at a fixed point of the gesture, so a new situation is a new row. The later
// tests cover whether a press landed on the UI and a scene without input.
constexpr Rect kButtonArea{100, 100, 200, 100};
constexpr Vec2 kInside{150, 150};

class ButtonClickTest : public ::testing::Test {
 protected:
  UiTestScene ui_;
  int clicks_ = 0;
  // Built from ui_ and given the address of clicks_, so both have to be declared above it.
  Button& button_ = ui_.AddButton("button", kButtonArea, &clicks_);
};

struct SinglePressCase {
  const char* name;
  // Runs on the finished button before the tap, so it sets the state the press will meet.
  std::function<void(Button&)> prepare;
  Vec2 press;
  int expectedClicks;
};

// The area spans x from 100 up to 300 and y from 100 up to 200. The left and top edges belong to
// it, so {100, 100} clicks, while x = 300 is already outside.
const std::vector<SinglePressCase> kSinglePressCases = {
    {"InsideClicks", [](Button&) {}, kInside, 1},
    {"OnTheTopLeftEdgeClicks", [](Button&) {}, {100, 100}, 1},
    {"OnTheRightEdgeDoesNothing", [](Button&) {}, {300, 150}, 0},
    {"OutsideDoesNothing", [](Button&) {}, {600, 900}, 0},
    {"InactiveButtonDoesNotClick", [](Button& b) { b.gameObject().SetActive(false); }, kInside, 0},
    {"InactiveCanvasDoesNotClick", [](Button& b) { b.transform().parent()->gameObject().SetActive(false); }, kInside,
     0},
    {"NotInteractableDoesNotClick", [](Button& b) { b.interactable = false; }, kInside, 0},
    {"DisabledComponentDoesNotClick", [](Button& b) { b.setEnabled(false); }, kInside, 0},
    {"DisabledCanvasDoesNotClick",
     [](Button& b) { b.transform().parent()->gameObject().GetComponent<Canvas>()->setEnabled(false); }, kInside, 0},
    {"ScaledUpButtonClicksWhereItHasGrown",
     [](Button& b) {
       // Doubled, the button covers x from 100 to 500 and y from 100 to 300, as it grows from its
       // top left corner. The press at {450, 250} lies outside the unscaled area and so hits only
       // if the scale is taken into account.
       b.transform().setLocalScale({2, 2, 1});
     },
     {450, 250},
     1},
};

class ButtonSinglePressTest : public ::testing::TestWithParam<SinglePressCase> {};

TEST_P(ButtonSinglePressTest, ClicksOnlyAnActiveInteractableButtonUnderThePointer) {
  const SinglePressCase& c = GetParam();
  UiTestScene ui;
  int clicks = 0;
  Button& button = ui.AddButton("button", kButtonArea, &clicks);
  c.prepare(button);
  ui.Tap(c.press);
  EXPECT_EQ(clicks, c.expectedClicks);
}

// The last argument generates the test names. GoogleTest needs them to be unique within a suite,
// so no two rows may yield the same one.
INSTANTIATE_TEST_SUITE_P(Cases, ButtonSinglePressTest, ::testing::ValuesIn(kSinglePressCases), testing::CaseName{});

TEST_F(ButtonClickTest, HoldingAcrossFramesClicksOnce) {
  // Repeated Hold calls are one press that lasts ten frames, not ten presses.
  for (int frame = 0; frame < 10; ++frame) ui_.Hold(kInside);
  ui_.Release();
  // A second release has no press to end and must not click again.
  ui_.Release();
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ButtonClickTest, AReleaseAndAnotherPressClickAgain) {
  ui_.Tap(kInside);
  ui_.Tap(kInside);
  ui_.Tap(kInside);
  EXPECT_EQ(clicks_, 3);
}

TEST_F(ButtonClickTest, APressBesideTheButtonThenSlidingOntoItDoesNotClick) {
  ui_.Hold({600, 900});
  // The pointer was already down outside the button, so arriving here is no new press.
  ui_.Hold(kInside);
  ui_.Release();
  EXPECT_EQ(clicks_, 0);
}

TEST_F(ButtonClickTest, ClicksInTheFrameOfTheReleaseNotOfThePress) {
  ui_.Hold(kInside);
  EXPECT_EQ(clicks_, 0) << "a press alone clicks nothing";
  ui_.Hold(kInside);
  EXPECT_EQ(clicks_, 0) << "nor does holding";
  ui_.Release();
  EXPECT_EQ(clicks_, 1);
}

// A press on the button, then something between the press and the release.
struct ReleaseCase {
  const char* name;
  // Runs after the frame of the press and before the pointer moves to releaseAt.
  std::function<void(testing::UiTestScene&, Button&)> meanwhile;
  Vec2 releaseAt;
  int expectedClicks;
};

const std::vector<ReleaseCase> kReleaseCases = {
    {"ReleasedOverItClicks", [](testing::UiTestScene&, Button&) {}, kInside, 1},
    {"SlidOffAndBackClicks",
     [](testing::UiTestScene& ui, Button&) {
       // The pointer spends one frame off the button; the test itself then brings it back to
       // releaseAt before letting go. Leaving the button does not cancel the press.
       ui.Hold({600, 900});
     },
     kInside, 1},
    {"ReleasedBesideItDoesNothing", [](testing::UiTestScene&, Button&) {}, {600, 900}, 0},
    {"DeactivatedMeanwhileDoesNothing",
     [](testing::UiTestScene&, Button& b) {
       // The button is active again by the time of the release and still does not click, so going
       // inactive ends the press for good.
       b.gameObject().SetActive(false);
       b.gameObject().SetActive(true);
     },
     kInside, 0},
    {"MadeNonInteractableMeanwhileDoesNothing", [](testing::UiTestScene&, Button& b) { b.interactable = false; },
     kInside, 0},
    {"CoveredByAnotherButtonMeanwhileClicksNeither",
     [](testing::UiTestScene& ui, Button&) { ui.AddRect("cover", kButtonArea).AddComponent<Button>(); }, kInside, 0},
    {"DestroyedMeanwhileDoesNothing",
     [](testing::UiTestScene& ui, Button& b) {
       ui.scene.Destroy(b.gameObject());
       // One more held frame runs after the destruction, so the pointer stays down beyond the life
       // of the button the press began on.
       ui.Hold(kInside);
     },
     kInside, 0},
};

class ButtonReleaseTest : public ::testing::TestWithParam<ReleaseCase> {};

TEST_P(ButtonReleaseTest, ClicksOnlyWhenReleasedOverTheButtonThePressBeganOn) {
  const ReleaseCase& c = GetParam();
  testing::UiTestScene ui;
  int clicks = 0;
  Button& button = ui.AddButton("button", kButtonArea, &clicks);
  ui.Hold(kInside);
  c.meanwhile(ui, button);
  // Release takes no position, so the pointer has to be brought to its last point in a frame of
  // its own first.
  ui.Hold(c.releaseAt);
  ui.Release();
  EXPECT_EQ(clicks, c.expectedClicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonReleaseTest, ::testing::ValuesIn(kReleaseCases), testing::CaseName{});

// The upgrade panel's case: a button that arrives under a finger already
// held (a panel sliding in, a screen switched on) is never clicked by that
// touch; the next tap clicks it.
TEST(ButtonPress, APressThatBeganBeforeTheButtonAppearedNeverClicksIt) {
  testing::UiTestScene ui;
  int clicks = 0;
  Button& button = ui.AddButton("button", kButtonArea, &clicks);
  // Inactive during the first Hold, so the press begins on nothing. The button is switched on only
  // while the pointer is already down.
  button.gameObject().SetActive(false);
  ui.Hold(kInside);
  button.gameObject().SetActive(true);
  ui.Hold(kInside);
  ui.Release();
  EXPECT_EQ(clicks, 0);
  ui.Tap(kInside);
  EXPECT_EQ(clicks, 1);
}

TEST(ButtonPress, AButtonMovedUnderAHeldPressIsNotClicked) {
  testing::UiTestScene ui;
  int clicks = 0;
  // At y = 1500 the button is far from the press at {150, 150}, so the press begins beside it.
  Button& button = ui.AddButton("button", {100, 1500, 200, 100}, &clicks);
  ui.Hold(kInside);
  // This puts the button on the usual area, right under the held pointer. The release is then over
  // it, yet the click also needs the press to have begun there.
  button.gameObject().GetComponent<RectTransform>()->anchoredPosition = {100, 100};
  ui.Hold(kInside);
  ui.Release();
  EXPECT_EQ(clicks, 0);
}

TEST_F(ButtonClickTest, AButtonActivatedAgainClicksAgain) {
  button_.gameObject().SetActive(false);
  // This tap meets an inactive button and counts nothing, so the single click comes from the
  // second tap.
  ui_.Tap(kInside);
  button_.gameObject().SetActive(true);
  ui_.Tap(kInside);
  EXPECT_EQ(clicks_, 1);
}

// Two buttons over the same point; which one is on top.
struct OverlapCase {
  const char* name;
  // Fills the scene and attaches the two counters, which belong to the test and outlive the tap. A
  // row without an upper button leaves the second pointer unused.
  std::function<void(UiTestScene&, int* lowerClicks, int* upperClicks)> build;
  int lowerClicks;
  int upperClicks;
};

const std::vector<OverlapCase> kOverlapCases = {
    {"LaterSiblingIsOnTop",
     [](UiTestScene& ui, int* lower, int* upper) {
       ui.AddButton("lower", kButtonArea, lower);
       ui.AddButton("upper", kButtonArea, upper);
     },
     0, 1},
    {"ChildIsAboveItsParent",
     [](UiTestScene& ui, int* lower, int* upper) {
       Button& parent = ui.AddButton("lower", kButtonArea, lower);
       // A child's rect is relative to its parent, so {0, 0, 200, 100} covers the same place as
       // the parent button.
       ui.AddButton("upper", {0, 0, 200, 100}, upper, &parent.gameObject());
     },
     0, 1},
    {"LaterPanelsChildrenAreAboveAnEarlierPanelsDeepChild",
     [](UiTestScene& ui, int* lower, int* upper) {
       GameObject& first = ui.AddRect("first", {0, 0, 1080, 1920});
       GameObject& inner = ui.AddRect("inner", {0, 0, 1080, 1920}, &first);
       // This button sits two levels deep and the other only one, yet the other wins because its
       // panel is the later sibling. Depth counts only within the same branch.
       ui.AddButton("lower", kButtonArea, lower, &inner);
       GameObject& second = ui.AddRect("second", {0, 0, 1080, 1920});
       ui.AddButton("upper", kButtonArea, upper, &second);
     },
     0, 1},
    {"HigherSortingOrderCanvasIsOnTopThoughCreatedFirst",
     [](UiTestScene& ui, int* lower, int* upper) {
       // 5 beats the 1 of the canvas created afterwards. Creation order alone would put the other
       // canvas on top.
       ui.canvas.sortingOrder = 5;
       ui.AddButton("upper", kButtonArea, upper);
       GameObject& other = ui.scene.CreateObject("OtherCanvas");
       other.AddComponent<Canvas>().sortingOrder = 1;
       ui.AddButton("lower", kButtonArea, lower, &other);
     },
     0, 1},
    {"OfEqualSortingOrdersTheLaterCanvasIsOnTop",
     [](UiTestScene& ui, int* lower, int* upper) {
       ui.AddButton("lower", kButtonArea, lower);
       GameObject& other = ui.scene.CreateObject("OtherCanvas");
       // The sorting order stays at its default, as on the first canvas, so the order of creation
       // decides.
       other.AddComponent<Canvas>();
       ui.AddButton("upper", kButtonArea, upper, &other);
     },
     0, 1},
    {"ANonInteractableButtonOnTopLetsThePressThrough",
     [](UiTestScene& ui, int* lower, int* upper) {
       ui.AddButton("lower", kButtonArea, lower);
       // The press goes on to the button beneath, although a non-interactable button still counts
       // as UI for pointerOverUi, as the PressOnANonInteractableButton row shows.
       ui.AddButton("upper", kButtonArea, upper).interactable = false;
     },
     1, 0},
    {"AnImageOnTopLetsThePressThrough",
     [](UiTestScene& ui, int* lower, int*) {
       ui.AddButton("lower", kButtonArea, lower);
       // An image counts as UI for pointerOverUi too, yet it does not keep the click from the
       // button beneath.
       ui.AddRect("overlay", {0, 0, 1080, 1920}).AddComponent<Image>().color = Rgba::Clear();
     },
     1, 0},
    {"AnInteractableSliderOnTopTakesThePress",
     [](UiTestScene& ui, int* lower, int*) {
       ui.AddButton("lower", kButtonArea, lower);
       // The slider takes the press without being a button, so neither counter moves.
       ui.AddRect("slider", kButtonArea).AddComponent<Slider>().interactable = true;
     },
     0, 0},
    {"ADisplayOnlySliderOnTopLetsThePressThrough",
     [](UiTestScene& ui, int* lower, int*) {
       ui.AddButton("lower", kButtonArea, lower);
       // Left at its default, interactable is off, and the slider only displays a value.
       ui.AddRect("slider", kButtonArea).AddComponent<Slider>();
     },
     1, 0},
};

class ButtonOverlapTest : public ::testing::TestWithParam<OverlapCase> {};

TEST_P(ButtonOverlapTest, OnlyTheTopMostButtonIsClicked) {
  const OverlapCase& c = GetParam();
  UiTestScene ui;
  int lower = 0;
  int upper = 0;
  c.build(ui, &lower, &upper);
  ui.Tap(kInside);
  EXPECT_EQ(lower, c.lowerClicks);
  EXPECT_EQ(upper, c.upperClicks);
}

INSTANTIATE_TEST_SUITE_P(Cases, ButtonOverlapTest, ::testing::ValuesIn(kOverlapCases), testing::CaseName{});

TEST(ButtonPress, AListenerThatDeactivatesItsPanelDoesNotLetThePressClickAnotherButton) {
  UiTestScene ui;
  int below = 0;
  ui.AddButton("below", kButtonArea, &below);
  GameObject& panel = ui.AddRect("panel", {0, 0, 1080, 1920});
  int sibling = 0;
  ui.AddButton("sibling", kButtonArea, &sibling, &panel);
  int closes = 0;
  Button& close = ui.AddButton("close", kButtonArea, &closes, &panel);
  // All three buttons share one area, and close is on top as the last one added. Hiding the panel
  // in the middle of the click uncovers the button below, which must not receive the same press.
  close.onClick().AddListener([&panel] { panel.SetActive(false); });

  ui.Tap(kInside);
  EXPECT_EQ(closes, 1);
  EXPECT_FALSE(panel.activeSelf());
  EXPECT_EQ(sibling, 0);
  EXPECT_EQ(below, 0) << "one press, one click, even once the panel is gone";

  ui.Tap(kInside);
  EXPECT_EQ(below, 1) << "the next press reaches the button that is now on top";
}

TEST(ButtonPress, AListenerMayDestroyItsOwnButton) {
  UiTestScene ui;
  int clicks = 0;
  Button& button = ui.AddButton("button", kButtonArea, &clicks);
  GameObject& object = button.gameObject();
  // Destroys the button while its click is still being delivered. The listener added next must run
  // all the same: the counter gives 1 and that one 10, which makes 11. A second click would bring
  // it to 22.
  button.onClick().AddListener([&ui, &object] { ui.scene.Destroy(object); });
  button.onClick().AddListener([&clicks] { clicks += 10; });
  ui.Tap(kInside);
  ui.Tap(kInside);
  EXPECT_EQ(clicks, 11) << "the press's listeners all ran; the button was gone by the next press";
  EXPECT_EQ(ui.scene.FindObject("button"), nullptr);
}

struct OverUiCase {
  const char* name;
  std::function<void(UiTestScene&)> build;
  bool pressed;  // false: the pointer was already held
  bool expected;
};

const std::vector<OverUiCase> kOverUiCases = {
    {"PressOnAButton", [](UiTestScene& ui) { ui.AddRect("b", kButtonArea).AddComponent<Button>(); }, true, true},
    {"PressOnANonInteractableButton",
     [](UiTestScene& ui) { ui.AddRect("b", kButtonArea).AddComponent<Button>().interactable = false; }, true, true},
    {"PressOnAnImage", [](UiTestScene& ui) { ui.AddRect("i", kButtonArea).AddComponent<Image>(); }, true, true},
    {"PressOnAnImageThatIsNoRaycastTarget",
     [](UiTestScene& ui) { ui.AddRect("i", kButtonArea).AddComponent<Image>().raycastTarget = false; }, true, false},
    {"PressOnAnInactiveImage",
     [](UiTestScene& ui) { ui.AddRect("i", kButtonArea).AddComponent<Image>().gameObject().SetActive(false); }, true,
     false},
    {"PressOnATextOnlyRect", [](UiTestScene& ui) { ui.AddRect("t", kButtonArea); }, true, false},
    {"PressBesideTheUi",
     [](UiTestScene& ui) {
       // The button covers only 500 to 510 on both axes, well away from the press at {150, 150}.
       ui.AddRect("b", {500, 500, 10, 10}).AddComponent<Button>();
     },
     true, false},
    {"HeldWithoutAPress", [](UiTestScene& ui) { ui.AddRect("b", kButtonArea).AddComponent<Button>(); }, false, false},
};

class UiPointerOverTest : public ::testing::TestWithParam<OverUiCase> {};

TEST_P(UiPointerOverTest, RecordsWhetherThisFramesPressLandedOnTheUi) {
  const OverUiCase& c = GetParam();
  UiTestScene ui;
  c.build(ui);
  // Starts the press off the UI, so that the Hold after it only continues a press and
  // pointerOverUi stays false even over a button.
  if (!c.pressed) ui.Hold({600, 900});
  ui.Hold(kInside);
  EXPECT_EQ(ui.ui.pointerOverUi(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, UiPointerOverTest, ::testing::ValuesIn(kOverUiCases), testing::CaseName{});

TEST(UiPointerOver, IsClearedTheFrameAfterThePress) {
  UiTestScene ui;
  ui.AddRect("b", kButtonArea).AddComponent<Button>();
  ui.Hold(kInside);
  // Stops the test if the flag was never set, since the check after the second Hold would then
  // pass without showing that anything was cleared.
  ASSERT_TRUE(ui.ui.pointerOverUi());
  ui.Hold(kInside);
  EXPECT_FALSE(ui.ui.pointerOverUi());
}

TEST(UiPointerOver, RaycastUiAnswersForAnyPoint) {
  UiTestScene ui;
  int clicks = 0;
  Button& button = ui.AddButton("b", kButtonArea, &clicks);
  // The query takes a scene and a point and needs neither a pointer nor a frame, so it can be
  // asked at any position.
  const UiHit on = RaycastUi(ui.scene, kInside);
  EXPECT_EQ(on.button, &button);
  EXPECT_TRUE(on.overUi);
  const UiHit off = RaycastUi(ui.scene, {600, 900});
  EXPECT_EQ(off.button, nullptr);
  EXPECT_FALSE(off.overUi);
  EXPECT_EQ(clicks, 0) << "asking clicks nothing";
}

TEST(UiPointerOver, NoInputSystemMeansNoClicks) {
  Scene scene;
  // The scene is put together by hand and UiSystem is the only system added to it, so its step has
  // no pointer to read and must cope with that.
  UiSystem& ui = scene.AddSystem<UiSystem>();
  GameObject& canvas = scene.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  int clicks = 0;
  scene.CreateObject("b", &canvas.transform()).AddComponent<Button>().onClick().AddListener([&clicks] { ++clicks; });
  scene.Step(testing::kUiFrame);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(ui.pointerOverUi());
}

}  // namespace
}  // namespace fc
