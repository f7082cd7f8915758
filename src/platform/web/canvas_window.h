#pragma once
// The game's window in a browser: the page's canvas (id "canvas") with a
// WebGL 2 context (GL ES 3.0), and the translation of the page's events into
// Input, as the desktop window does it (see platform/window/sdl_window.h).
//
// Each finger is a pointer: the first one down holds the primary pointer
// (which drives the floating joystick), further fingers hold the secondary
// button. The left mouse button is the primary pointer too, the right one
// the secondary button (see PointerRouter). Keys reach Input by the desktop
// window's codes (see browser_keys.h). Every position is in drawable pixels:
// the canvas is drawn at its CSS size times the device's pixel ratio.
//
// Events arrive between frames and are queued; PumpEvents applies them at
// the start of a frame. The page being hidden counts as losing focus: the
// pointer, the secondary button and held keys are let go.

#include <functional>
#include <memory>
#include <set>
#include <string>

#include "platform/window/input_event_queue.h"
#include "platform/window/pointer_router.h"
#include "platform/window/window_geometry.h"

struct EmscriptenKeyboardEvent;
struct EmscriptenMouseEvent;
struct EmscriptenTouchEvent;

namespace fc {

class Input;

class CanvasWindow {
 public:
  struct WindowEvents {
    bool focusChanged = false;  // the page was hidden or shown again
    bool resized = false;       // the drawable size changed
  };

  // Makes a WebGL 2 context on the canvas (no alpha, a depth buffer and no
  // multisampling, as the desktop window's), makes it current and starts
  // listening to the page. On failure returns null and sets *error to
  // "cannot draw in this browser: <reason>".
  static std::unique_ptr<CanvasWindow> Open(std::string* error);

  CanvasWindow(const CanvasWindow&) = delete;
  CanvasWindow& operator=(const CanvasWindow&) = delete;
  ~CanvasWindow();

  // Applies the queued events to Input and follows the canvas's size; call
  // once per frame, before the frame's updates.
  WindowEvents PumpEvents(Input& input);

  bool focused() const { return focused_; }
  int drawableWidth() const { return geometry_.drawableWidth; }
  int drawableHeight() const { return geometry_.drawableHeight; }
  float pixelDensity() const { return geometry_.pixelDensity(); }
  // GL_VERSION of the context ("OpenGL ES 3.0 (WebGL 2.0 ...)").
  std::string glVersion() const;

  // Called once, from inside the first touch, click or key press on the
  // page: the moment browsers allow sound to start.
  void OnFirstGesture(std::function<void()> callback) { firstGesture_ = std::move(callback); }
  // Called as the page is hidden (false) or shown again (true), at once:
  // no frames come while the page is hidden, so what must stop (the sound)
  // cannot wait for the next one.
  void OnVisibilityChange(std::function<void(bool visible)> callback) { visibilityChange_ = std::move(callback); }

 private:
  explicit CanvasWindow(int context);

  void Listen();
  void StopListening();
  void FollowCanvasSize();
  void Gesture();
  void SetVisible(bool visible);

  // From the page's callbacks (canvas_window.cpp); each returns whether
  // the browser's own handling of the event is to be prevented.
  friend struct CanvasCallbacks;
  bool Touch(int eventType, const EmscriptenTouchEvent& event);
  bool Mouse(int eventType, const EmscriptenMouseEvent& event);
  bool Key(int eventType, const EmscriptenKeyboardEvent& event);

  int context_ = 0;  // EMSCRIPTEN_WEBGL_CONTEXT_HANDLE
  WindowGeometry geometry_;
  PointerRouter pointer_;
  InputEventQueue queue_;
  std::set<int> keysHeld_;
  bool focused_ = true;
  bool visibilityChanged_ = false;
  // The page was hidden: the next pump lets go of everything held, even if
  // the page is shown again by then.
  bool letGoPending_ = false;
  bool resized_ = false;
  std::function<void()> firstGesture_;
  std::function<void(bool)> visibilityChange_;
};

}  // namespace fc
