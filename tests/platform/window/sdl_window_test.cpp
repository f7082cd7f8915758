// The SDL window: it opens with a current OpenGL ES 3.1+ context, pushed
// events travel SDL's queue into Input at drawable pixels (pointer, touch,
// secondary button, keys), Escape, Back and the close request ask to quit,
// losing focus lets go of the pointer, and the display check is false
// where no display exists. Runs on SDL's offscreen driver, so it needs no
// X server; where that driver cannot give a context, the tests are skipped.

#include "platform/window/sdl_window.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/scene.h"
#include "platform/input/input.h"

namespace fc {
namespace {

// Sets or unsets an environment variable for one scope.
class ScopedEnv {
 public:
  // A null value unsets the variable, which is not the same as setting it to an empty string.
  ScopedEnv(const char* name, const char* value) : name_(name) {
    // The old value is copied because the text getenv points to may be changed or replaced by the
    // setenv or unsetenv that follows.
    if (const char* old = std::getenv(name)) old_ = old;
    if (value != nullptr) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  // A copy would restore the variable a second time, possibly after a later scope had set it.
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;
  // Nested scopes on the same name must end in reverse order, as local variables do, for the first
  // value to come back.
  ~ScopedEnv() {
    if (old_) {
      setenv(name_, old_->c_str(), 1);
    } else {
      unsetenv(name_);
    }
  }

 private:
  // Kept as a bare pointer and used again in the destructor, so the name must outlive the object;
  // the tests pass string literals.
  const char* name_;
  // Empty when the variable was not set at all, so that the destructor unsets it rather than
  // leaving it set to "".
  std::optional<std::string> old_;
};

class SdlWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string error;
    window = SdlWindow::Open(WindowSettings{}, &error);
    // A skip in SetUp also keeps the test body from running, so the tests can use window without
    // checking it for null.
    if (!window) GTEST_SKIP() << error;
  }

  // Ends the previous frame and pumps the next one's events.
  SdlWindow::WindowEvents Frame() {
    // This has to come before the pump: pointerPressedThisFrame() and GetKeyDown() speak of one
    // frame, and ending the old one first makes them cover only the events pumped next.
    input.EndFrame(scene);
    return window->PumpEvents(input);
  }

  // Set up before SetUp opens the window, since SDL reads the variable when it chooses its driver.
  // As the first member it is also destroyed last, after the window has closed.
  ScopedEnv driver{"SDL_VIDEODRIVER", "offscreen"};
  Scene scene;
  Input input;
  std::unique_ptr<SdlWindow> window;
};

TEST_F(SdlWindowTest, OpensACurrentEs31ContextAtTheRequestedSize) {
  const std::string version = window->glVersion();
  // rfind with position 0 can match only at the start, so this is a test for the prefix.
  ASSERT_EQ(version.rfind("OpenGL ES 3", 0), 0u) << version;
  int major = 0;
  int minor = 0;
  ASSERT_EQ(std::sscanf(version.c_str(), "OpenGL ES %d.%d", &major, &minor), 2) << version;
  // The prefix check has already settled the major version as 3, so the minor one is enough to
  // decide.
  EXPECT_GE(minor, 1) << "compute programs need ES 3.1: " << version;

  // The settings were left at their defaults, so these are the default width and height. At a
  // density of 1 the drawable has as many pixels as the window has units.
  EXPECT_EQ(window->drawableWidth(), 720);
  EXPECT_EQ(window->drawableHeight(), 1280);
  EXPECT_EQ(window->pixelDensity(), 1.0f);
  EXPECT_TRUE(window->focused());
}

TEST_F(SdlWindowTest, OpensAWindowOfAnotherSizeBesideTheFirst) {
  std::string error;
  // The fixture's window stays open meanwhile, so this also shows that two windows can exist at
  // once, each with its own size.
  const auto small = SdlWindow::Open({.title = "small", .width = 320, .height = 480, .resizable = false}, &error);
  ASSERT_NE(small, nullptr) << error;
  EXPECT_EQ(small->drawableWidth(), 320);
  EXPECT_EQ(small->drawableHeight(), 480);
  EXPECT_EQ(small->glVersion().rfind("OpenGL ES 3", 0), 0u) << "the newest window's context is current";
}

TEST_F(SdlWindowTest, RefusesASizeThatIsNotPositiveWithOneLine) {
  const struct {
    int width;
    int height;
    const char* error;
  } cases[] = {
      {0, 1280, "cannot open a window: size 0 x 1280 is not positive"},
      {720, -5, "cannot open a window: size 720 x -5 is not positive"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(SdlWindow::Open({.width = c.width, .height = c.height}, &error), nullptr);
    EXPECT_EQ(error, c.error);
  }
  // Passing null for the error must be accepted on the failing path too, where there is a message
  // to write.
  EXPECT_EQ(SdlWindow::Open({.width = 0}, nullptr), nullptr) << "no error text is asked for";
}

TEST_F(SdlWindowTest, PushedPointerEventsReachInputAtDrawablePixels) {
  enum class Push { Nothing, Down, Move, Up };
  const struct {
    // Each step pushes at most one event, so no event is deferred and every expectation holds in
    // the very frame that follows the push.
    Push push;
    // Both the place that is pushed and the position expected afterwards. The step that pushes
    // nothing repeats the last place, because the pointer stays where it was.
    Vec2 at;
    bool held;
    bool pressedThisFrame;
  } steps[] = {
      {Push::Move, {50, 60}, false, false},  // hovering moves the pointer without holding it
      {Push::Down, {100, 200}, true, true},
      {Push::Nothing, {100, 200}, true, false},  // still held, no longer a fresh press
      {Push::Move, {150, 260}, true, false},
      {Push::Up, {150, 260}, false, false},
      {Push::Down, {719, 1279}, true, true},  // the far corner of the drawable
      {Push::Up, {719, 1279}, false, false},
  };
  int stepIndex = 0;
  for (const auto& step : steps) {
    SCOPED_TRACE(stepIndex++);
    if (step.push == Push::Down) window->PushPointer(true, step.at);
    if (step.push == Push::Up) window->PushPointer(false, step.at);
    if (step.push == Push::Move) window->PushPointerMove(step.at);
    Frame();
    EXPECT_EQ(input.pointerHeld(), step.held);
    EXPECT_EQ(input.pointerPressedThisFrame(), step.pressedThisFrame);
    EXPECT_EQ(input.pointerPosition(), step.at);
  }
}

TEST_F(SdlWindowTest, TapsShorterThanAFrameAreEachHeldForAFrame) {
  window->PushPointer(true, {10, 20});
  window->PushPointer(false, {10, 20});
  window->PushPointer(true, {30, 40});
  window->PushPointer(false, {30, 40});
  // Pushed last, so it has to wait behind all four pointer events and arrives together with the
  // second release.
  window->PushKey('a', true);

  const struct {
    bool held;
    bool pressedThisFrame;
    // Four pointer changes at one per frame take four frames: press at (10, 20), its release,
    // press at (30, 40), its release.
    Vec2 at;
  } frames[] = {{true, true, {10, 20}}, {false, false, {10, 20}}, {true, true, {30, 40}}, {false, false, {30, 40}}};
  int frameIndex = 0;
  for (const auto& expected : frames) {
    SCOPED_TRACE(frameIndex++);
    Frame();
    EXPECT_EQ(input.pointerHeld(), expected.held);
    EXPECT_EQ(input.pointerPressedThisFrame(), expected.pressedThisFrame);
    EXPECT_EQ(input.pointerPosition(), expected.at);
    // The trace above has already raised frameIndex, so it counts from 1 here, and 4 is the last
    // frame.
    EXPECT_EQ(input.GetKey('a'), frameIndex == 4) << "events after a deferred one keep their order";
  }
}

TEST_F(SdlWindowTest, TouchesReachInputAtDrawablePixelsAndFurtherFingersHoldTheSecondaryButton) {
  window->PushTouch(true, 3, {360.5f, 640.25f});
  Frame();
  EXPECT_TRUE(input.pointerHeld());
  EXPECT_TRUE(input.pointerPressedThisFrame());
  // SDL carries touch positions as fractions of the window, so turning them back into pixels may
  // round. That is why touches are compared with a tolerance and the mouse exactly.
  EXPECT_NEAR(input.pointerPosition().x, 360.5f, 1e-3f);
  EXPECT_NEAR(input.pointerPosition().y, 640.25f, 1e-3f);

  window->PushTouch(true, 8, {10, 10});
  window->PushTouchMove(8, {20, 20});
  // One pump takes all three events: a second finger's press and the moves are not pointer
  // changes, so none of them waits for another frame.
  window->PushTouchMove(3, {400.75f, 700.5f});
  Frame();
  EXPECT_TRUE(input.secondaryHeld());
  EXPECT_NEAR(input.pointerPosition().x, 400.75f, 1e-3f) << "only the first finger moves the pointer";
  EXPECT_NEAR(input.pointerPosition().y, 700.5f, 1e-3f);

  // The first finger lifts while the second stays down. The pointer is let go, but the secondary
  // button remains held until finger 8 lifts too.
  window->PushTouch(false, 3, {400.75f, 700.5f});
  Frame();
  EXPECT_FALSE(input.pointerHeld());
  EXPECT_TRUE(input.secondaryHeld());

  window->PushTouch(false, 8, {20, 20});
  Frame();
  EXPECT_FALSE(input.secondaryHeld());
}

TEST_F(SdlWindowTest, TheRightButtonHoldsTheSecondaryButtonOnly) {
  window->PushSecondaryButton(true);
  Frame();
  EXPECT_TRUE(input.secondaryHeld());
  EXPECT_FALSE(input.pointerHeld());
  window->PushSecondaryButton(false);
  Frame();
  EXPECT_FALSE(input.secondaryHeld());
}

TEST_F(SdlWindowTest, EscapeBackAndTheCloseRequestAskToQuit) {
  const struct {
    const char* name;
    void (*push)(SdlWindow&);
    bool quit;
  } cases[] = {
      {"Escape pressed", [](SdlWindow& w) { w.PushKey(SdlWindow::kKeyEscape, true); }, true},
      {"Back pressed", [](SdlWindow& w) { w.PushKey(SdlWindow::kKeyBack, true); }, true},
      {"close request", [](SdlWindow& w) { w.PushQuit(); }, true},
      {"Escape released", [](SdlWindow& w) { w.PushKey(SdlWindow::kKeyEscape, false); }, false},
      {"a letter", [](SdlWindow& w) { w.PushKey('q', true); }, false},
      {"a touch",
       [](SdlWindow& w) {
         w.PushTouch(true, 1, {5, 5});
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.push(*window);
    // Rows share one window and input, so a key or touch pushed by one row is still down in the
    // next. Only the quit request is compared, and a key asks for it when pressed, not while held
    // or on release.
    EXPECT_EQ(Frame().quitRequested, c.quit);
    EXPECT_FALSE(Frame().quitRequested) << "a request belongs to the pump that saw it";
  }
}

TEST_F(SdlWindowTest, KeysReachInputBySdlKeyCode) {
  for (const int key : {int{'a'}, int{'z'}, Input::kSpace}) {
    SCOPED_TRACE(key);
    window->PushKey(key, true);
    Frame();
    EXPECT_TRUE(input.GetKey(key));
    // GetKeyDown is true only in the frame of the press, while GetKey lasts until the release. The
    // second Frame pumps no event and shows the two apart.
    EXPECT_TRUE(input.GetKeyDown(key));
    Frame();
    EXPECT_TRUE(input.GetKey(key));
    EXPECT_FALSE(input.GetKeyDown(key));
    window->PushKey(key, false);
    Frame();
    EXPECT_FALSE(input.GetKey(key));
  }
}

TEST_F(SdlWindowTest, LosingFocusLetsGoOfThePointerAndGainingItRestoresFocus) {
  const struct {
    const char* name;
    void (*press)(SdlWindow&);
    void (*release)(SdlWindow&);
  } holds[] = {
      {"mouse",
       [](SdlWindow& w) {
         w.PushPointer(true, {100, 100});
       },
       [](SdlWindow& w) {
         w.PushPointer(false, {100, 100});
       }},
      {"finger",
       [](SdlWindow& w) {
         w.PushTouch(true, 2, {100, 100});
       },
       [](SdlWindow& w) {
         w.PushTouch(false, 2, {100, 100});
       }},
  };
  for (const auto& hold : holds) {
    SCOPED_TRACE(hold.name);
    hold.press(*window);
    // Held as well so that the loss of focus has both buttons to let go of. No release is ever
    // pushed for it; losing focus is what ends it, in each round.
    window->PushSecondaryButton(true);
    Frame();
    ASSERT_TRUE(input.pointerHeld());

    window->PushFocus(false);
    SdlWindow::WindowEvents events = Frame();
    EXPECT_TRUE(events.focusChanged);
    EXPECT_FALSE(window->focused());
    EXPECT_FALSE(input.pointerHeld()) << "nothing walks on while the player is away";
    EXPECT_FALSE(input.secondaryHeld());

    // focusChanged reports a change, not the arrival of an event, so hearing the same news twice
    // counts once.
    window->PushFocus(false);
    EXPECT_FALSE(Frame().focusChanged) << "already unfocused";

    // The release that arrives after focus came back changes nothing.
    window->PushFocus(true);
    // Pushed behind the focus event and pumped with it. The holder was forgotten when focus was
    // lost, so this release matches nothing, and the next round starts with a free pointer and a
    // focused window.
    hold.release(*window);
    events = Frame();
    EXPECT_TRUE(events.focusChanged);
    EXPECT_TRUE(window->focused());
    EXPECT_FALSE(input.pointerHeld());
    EXPECT_FALSE(Frame().focusChanged);
  }
}

TEST_F(SdlWindowTest, CheckingForADisplayLeavesAnOpenWindowWorking) {
  EXPECT_TRUE(SdlWindow::DisplayAvailable()) << "the offscreen driver was asked for by name";
  EXPECT_EQ(window->glVersion().rfind("OpenGL ES 3", 0), 0u);
  // The version string shows that the context outlived the check, and this press shows that events
  // still travel through SDL's queue.
  window->PushPointer(true, {70, 80});
  Frame();
  EXPECT_TRUE(input.pointerHeld());
}

// Stands outside the fixture, which would name the offscreen driver and open a window before the
// first row.
TEST(SdlWindowDisplayTest, ADisplayIsAvailableOnlyWhereOneIsNamed) {
  const struct {
    const char* name;
    // In all three columns null leaves the variable unset and "" sets it to nothing; the first two
    // rows expect the same answer for both. A name alone is not enough either, as the rows with an
    // absent server and an unknown driver show.
    const char* display;
    const char* waylandDisplay;
    const char* driver;
    bool available;
  } cases[] = {
      {"nothing named", nullptr, nullptr, nullptr, false},
      {"empty names", "", "", "", false},
      {"a display server that is not there", ":7391", nullptr, nullptr, false},
      {"the driver that shows nothing", nullptr, nullptr, "dummy", false},
      {"an unknown driver", nullptr, nullptr, "no-such-driver", false},
      {"the offscreen driver by name", nullptr, nullptr, "offscreen", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Every row fixes all three variables, so the display of the machine running the tests cannot
    // leak into the result. The guards are named locals because they must live until the check
    // below, and they undo their changes before the next row.
    const ScopedEnv display("DISPLAY", c.display);
    const ScopedEnv waylandDisplay("WAYLAND_DISPLAY", c.waylandDisplay);
    const ScopedEnv driver("SDL_VIDEODRIVER", c.driver);
    EXPECT_EQ(SdlWindow::DisplayAvailable(), c.available);
  }
}

}  // namespace
}  // namespace fc
