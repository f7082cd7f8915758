// A panel slid by its Animator: it follows the animator's clock, so a panel
// whose animator updates unscaled slides while the game is paused.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/anim/animator.h"
#include "platform/core/log.h"
#include "platform/ui/slide_animation.h"
#include "ui_test_scene.h"

namespace fc {
namespace {

using testing::NearRect;
using testing::UiTestScene;

// Given as an offset from the resting place. With the panel 1920 tall, as the half-way rect in the
// first test shows, 2000 puts it wholly outside the area it covers at kShown.
constexpr Vec2 kHidden{0, 2000};
constexpr Vec2 kShown{0, 0};

// "Hidden" waits; the trigger "pauseIn" starts "PauseIn", a half-second
// slide that does not loop.
std::shared_ptr<const AnimatorController> PausePanelController() {
  AnimatorController c;
  c.name = "PausePanel";
  c.parameters = {{"pauseIn", AnimatorParameterType::Trigger}};
  AnimatorState hidden;
  hidden.name = "Hidden";
  AnimatorState in;
  in.name = "PauseIn";
  in.clip.length = 0.5f;
  in.clip.loop = false;
  // States are found by name: "PauseIn" here must match the transition, the slide entry in
  // PausePanel and the Play calls below, or no slide would run.
  c.states = {hidden, in};
  c.defaultState = "Hidden";
  c.transitions = {{"Hidden", "PauseIn", {{"pauseIn", AnimatorCondition::Mode::Trigger}}}};
  return std::make_shared<const AnimatorController>(std::move(c));
}

struct PausePanel {
  // The object is a child of the canvas and belongs to the test scene, so declare the UiTestScene
  // before the panel and let it outlive it.
  explicit PausePanel(UiTestScene& ui) : object(ui.scene.CreateObject("PausePanel", &ui.canvasObject.transform())) {
    rect = &object.AddComponent<RectTransform>();
    // Anchors at opposite corners of the parent with no extra size make the panel exactly as large
    // as the canvas, which leaves anchoredPosition as a pure offset from it.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {1, 1};
    rect->sizeDelta = {0, 0};
    // Set by hand because "Hidden" has no entry in slides, so no slide would put the panel here
    // before the trigger.
    rect->anchoredPosition = kHidden;
    animator = &object.AddComponent<Animator>();
    animator->controller = PausePanelController();
    slide = &object.AddComponent<SlideAnimation>();
    slide->slides = {{"PauseIn", kHidden, kShown, Ease::Linear}};
  }
  GameObject& object;
  RectTransform* rect = nullptr;
  Animator* animator = nullptr;
  SlideAnimation* slide = nullptr;
};

TEST(UiPanelSlide, AnUnscaledPanelSlidesInWhileTheTimeScaleIsZero) {
  UiTestScene ui;
  PausePanel panel(ui);
  panel.animator->updateUnscaled = true;
  ui.scene.time().setTimeScale(0.0f);

  panel.animator->SetTrigger("pauseIn");
  ui.scene.Step(0.1f);  // the transition is taken; the slide starts at its beginning
  EXPECT_EQ(panel.animator->currentStateName(), "PauseIn");
  EXPECT_EQ(panel.rect->anchoredPosition, kHidden);

  // The step that took the transition added nothing to the clip, so this one alone counts: 0.25 of
  // 0.5 seconds is half, and linear easing from 2000 to 0 gives 1000.
  ui.scene.Step(0.25f);
  EXPECT_NEAR(panel.rect->anchoredPosition.y, 1000.0f, 1e-2f) << "half way after half the clip";
  EXPECT_TRUE(NearRect(panel.rect->ScreenRect(), {0, 1000, 1080, 1920}));

  // Five more steps bring the total to 0.75 seconds, past the 0.5 second clip. As the clip does
  // not loop, the panel must stop exactly at kShown and neither overshoot nor start again.
  for (int i = 0; i < 5; ++i) ui.scene.Step(0.1f);
  EXPECT_EQ(panel.rect->anchoredPosition, kShown) << "rests where the clip ended";
}

TEST(UiPanelSlide, AScaledPanelStandsStillWhileTheTimeScaleIsZero) {
  UiTestScene ui;
  PausePanel panel(ui);
  ui.scene.time().setTimeScale(0.0f);
  panel.animator->SetTrigger("pauseIn");
  // One second of steps is twice the clip, so a panel that ignored the time scale would have
  // reached kShown by now.
  for (int i = 0; i < 10; ++i) ui.scene.Step(0.1f);
  EXPECT_EQ(panel.rect->anchoredPosition, kHidden);
}

TEST(UiPanelSlide, TheSlideSeesTheAnimatorsFrameWhateverTheComponentOrder) {
  UiTestScene ui;
  GameObject& object = ui.scene.CreateObject("panel", &ui.canvasObject.transform());
  RectTransform& rect = object.AddComponent<RectTransform>();
  SlideAnimation& slide = object.AddComponent<SlideAnimation>();  // before the animator
  slide.slides = {{"PauseIn", kHidden, kShown, Ease::Linear}};
  Animator& animator = object.AddComponent<Animator>();
  animator.controller = PausePanelController();
  // Play enters the state without the trigger, so the first step already advances the clip. A
  // slide that read the animator before its update would still be at 2000 after that step instead
  // of 1000.
  animator.Play("PauseIn");

  ui.scene.Step(0.25f);
  EXPECT_NEAR(rect.anchoredPosition.y, 1000.0f, 1e-2f);
}

TEST(UiPanelSlide, StatesThatAreNotListedLeaveThePositionAlone) {
  UiTestScene ui;
  PausePanel panel(ui);
  // Neither end of the slide, so a write of kHidden or kShown would show.
  panel.rect->anchoredPosition = {30, 40};
  for (int i = 0; i < 3; ++i) ui.scene.Step(0.1f);
  EXPECT_EQ(panel.animator->currentStateName(), "Hidden");
  EXPECT_EQ(panel.rect->anchoredPosition, (Vec2{30, 40}));
}

TEST(UiPanelSlide, AnInactivePanelIsNotMoved) {
  UiTestScene ui;
  PausePanel panel(ui);
  panel.animator->Play("PauseIn");
  // Deactivated after Play, so the state to slide in is already chosen and only the inactive
  // object holds the panel back.
  panel.object.SetActive(false);
  for (int i = 0; i < 10; ++i) ui.scene.Step(0.1f);
  EXPECT_EQ(panel.rect->anchoredPosition, kHidden);
}

TEST(UiPanelSlide, WithoutAUiSystemTheProblemIsLogged) {
  Scene scene;
  // The capture has to exist before the component is added: no frame is stepped here, so the line
  // is logged by adding it.
  LogCapture log;
  scene.CreateObject("panel").AddComponent<SlideAnimation>();
  EXPECT_EQ(log.Count("SlideAnimation \"panel\": the scene has no UiSystem"), 1u);
}

TEST(UiPanelSlide, AMissingAnimatorIsLoggedOnce) {
  UiTestScene ui;
  LogCapture log;
  // AddRect supplies the RectTransform, so only the Animator is missing. Three frames then show
  // that the complaint is not repeated each frame.
  ui.AddRect("panel", {0, 0, 10, 10}).AddComponent<SlideAnimation>();
  for (int i = 0; i < 3; ++i) ui.scene.Step(0.1f);
  EXPECT_EQ(log.Count("needs an Animator and a RectTransform"), 1u);
}

}  // namespace
}  // namespace fc
