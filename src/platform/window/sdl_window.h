#pragma once
// The game's window on desktops and phones: an SDL2 window with an OpenGL ES
// 3.1 context, and the translation of its events into Input.
//
// The left mouse button and touch are the one primary pointer (see
// PointerRouter); the right button and further fingers hold the secondary
// button. Every position is in drawable pixels, the pixels the renderer
// draws, whatever the screen's density. Keys reach Input by SDL key code,
// which for printable keys is the character's code ('a' = 97, space = 32).
// Game controllers are opened as they are plugged in: the left stick drives
// the raw axes and the A button holds the space bar (see game_pad.h).
//
// Scripted play and tests push events (Push*) into the same queue as real
// ones; PumpEvents translates both alike.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/vec.h"
#include "platform/window/pointer_router.h"
#include "platform/window/window_geometry.h"

struct SDL_Window;
union SDL_Event;

namespace fc {

class Input;

struct WindowSettings {
  std::string title = "firecrew";
  int width = 720;  // window coordinates; the drawable may be larger
  int height = 1280;
  bool resizable = true;
  bool vsync = true;
};

class SdlWindow {
 public:
  // Keys that ask to quit: Escape on a keyboard, Back on a phone.
  static constexpr int kKeyEscape = 27;
  static constexpr int kKeyBack = 0x4000010E;

  struct WindowEvents {
    bool quitRequested = false;  // close button, Escape, Back or a termination signal
    bool focusChanged = false;   // focus was lost or gained during the pump
    bool resized = false;        // the drawable size may have changed
  };

  // Opens the window with a double-buffered ES 3.1 context (24-bit depth)
  // and makes the context current on this thread. On failure returns null
  // and sets *error to "cannot open a window: <reason>".
  static std::unique_ptr<SdlWindow> Open(const WindowSettings& settings, std::string* error);

  // Whether a window could be opened here: a video driver that shows
  // windows initialises. On Linux that needs DISPLAY or WAYLAND_DISPLAY, or
  // SDL_VIDEODRIVER naming a driver; the fallback driver that shows nothing
  // does not count. Leaves SDL as it found it.
  static bool DisplayAvailable();

  SdlWindow(const SdlWindow&) = delete;
  SdlWindow& operator=(const SdlWindow&) = delete;
  ~SdlWindow();

  // Drains the event queue into Input; call once per frame, before the
  // frame's updates. Losing focus releases the pointer and the secondary
  // button, so that nothing goes on walking while the player is away.
  WindowEvents PumpEvents(Input& input);

  // A new window counts as focused until the system says otherwise.
  bool focused() const { return focused_; }
  int drawableWidth() const { return geometry_.drawableWidth; }
  int drawableHeight() const { return geometry_.drawableHeight; }
  // Drawable pixels per window unit (2 on a typical phone, 1 on most desktops).
  float pixelDensity() const { return geometry_.pixelDensity(); }

  // GL_VERSION of the window's context ("OpenGL ES 3.2 Mesa ..."); empty
  // when another context is current on this thread.
  std::string glVersion() const;

  void SwapBuffers();

  // Pointer events, as the left mouse button and its motion. The mouse
  // reports whole window coordinates, so on a high-density screen a
  // position lands on the nearest one.
  void PushPointer(bool down, Vec2 drawablePixels);
  void PushPointerMove(Vec2 drawablePixels);
  // The right mouse button.
  void PushSecondaryButton(bool down);
  // Touch events of one finger, at full precision.
  void PushTouch(bool down, std::int64_t finger, Vec2 drawablePixels);
  void PushTouchMove(std::int64_t finger, Vec2 drawablePixels);
  void PushKey(int keycode, bool down);
  void PushFocus(bool gained);
  void PushQuit();

 private:
  SdlWindow(SDL_Window* window, void* context);

  void RefreshGeometry();
  void Translate(const SDL_Event& event, Input& input, WindowEvents& events);
  void TranslateWindowEvent(const SDL_Event& event, Input& input, WindowEvents& events);
  void TranslateControllerEvent(const SDL_Event& event, Input& input);
  void SetFocused(bool focused, Input& input, WindowEvents& events);
  void PushMouseButton(int button, bool down, Vec2 windowPosition);

  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;  // SDL_GLContext
  WindowGeometry geometry_;
  PointerRouter pointer_;
  bool focused_ = true;
  bool controllersAvailable_ = false;
  // Each stick's raw x and y, kept between its axis events.
  std::int16_t stickX_ = 0;
  std::int16_t stickY_ = 0;
};

}  // namespace fc
