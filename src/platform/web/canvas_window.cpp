#include "platform/web/canvas_window.h"

#include <GLES3/gl3.h>
#include <emscripten/html5.h>

#include <cstring>

#include "platform/input/browser_keys.h"
#include "platform/input/input.h"

namespace fc {

namespace {

constexpr const char* kCanvas = "#canvas";

// Mouse buttons as the DOM numbers them.
constexpr unsigned short kLeftButton = 0;
constexpr unsigned short kRightButton = 2;

std::string ResultText(EMSCRIPTEN_RESULT result) {
  switch (result) {
    case EMSCRIPTEN_RESULT_NOT_SUPPORTED:
      return "not supported";
    case EMSCRIPTEN_RESULT_UNKNOWN_TARGET:
      return "the page has no canvas";
    case EMSCRIPTEN_RESULT_INVALID_PARAM:
      return "invalid parameter";
    default:
      return "error " + std::to_string(result);
  }
}

}  // namespace

// The page calls these with the window as user data.
struct CanvasCallbacks {
  static EM_BOOL Touch(int eventType, const EmscriptenTouchEvent* event, void* window) {
    return static_cast<CanvasWindow*>(window)->Touch(eventType, *event) ? EM_TRUE : EM_FALSE;
  }
  static EM_BOOL Mouse(int eventType, const EmscriptenMouseEvent* event, void* window) {
    return static_cast<CanvasWindow*>(window)->Mouse(eventType, *event) ? EM_TRUE : EM_FALSE;
  }
  static EM_BOOL Key(int eventType, const EmscriptenKeyboardEvent* event, void* window) {
    return static_cast<CanvasWindow*>(window)->Key(eventType, *event) ? EM_TRUE : EM_FALSE;
  }
  static EM_BOOL Visibility(int /*eventType*/, const EmscriptenVisibilityChangeEvent* event, void* window) {
    static_cast<CanvasWindow*>(window)->SetVisible(!event->hidden);
    return EM_FALSE;
  }
};

std::unique_ptr<CanvasWindow> CanvasWindow::Open(std::string* error) {
  EmscriptenWebGLContextAttributes attributes;
  emscripten_webgl_init_context_attributes(&attributes);
  attributes.majorVersion = 2;
  attributes.minorVersion = 0;
  attributes.alpha = EM_FALSE;
  attributes.depth = EM_TRUE;
  attributes.stencil = EM_FALSE;
  attributes.antialias = EM_FALSE;
  // Float colour targets and the like are extensions in WebGL 2.
  attributes.enableExtensionsByDefault = EM_TRUE;
  const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = emscripten_webgl_create_context(kCanvas, &attributes);
  if (context <= 0) {
    if (error != nullptr) *error = "cannot draw in this browser: it gives no WebGL 2 context";
    return nullptr;
  }
  if (const EMSCRIPTEN_RESULT result = emscripten_webgl_make_context_current(context);
      result != EMSCRIPTEN_RESULT_SUCCESS) {
    emscripten_webgl_destroy_context(context);
    if (error != nullptr)
      *error = "cannot draw in this browser: cannot use its WebGL 2 context (" + ResultText(result) + ")";
    return nullptr;
  }
  auto window = std::unique_ptr<CanvasWindow>(new CanvasWindow(static_cast<int>(context)));
  window->Listen();
  return window;
}

CanvasWindow::CanvasWindow(int context) : context_(context) { FollowCanvasSize(); }

CanvasWindow::~CanvasWindow() {
  StopListening();
  emscripten_webgl_destroy_context(context_);
}

void CanvasWindow::Listen() {
  // Touches and the first mouse press belong to the canvas; the mouse's
  // moves and release, and the keys, to the whole window, so that a drag
  // that leaves the canvas still ends.
  emscripten_set_touchstart_callback(kCanvas, this, EM_TRUE, &CanvasCallbacks::Touch);
  emscripten_set_touchmove_callback(kCanvas, this, EM_TRUE, &CanvasCallbacks::Touch);
  emscripten_set_touchend_callback(kCanvas, this, EM_TRUE, &CanvasCallbacks::Touch);
  emscripten_set_touchcancel_callback(kCanvas, this, EM_TRUE, &CanvasCallbacks::Touch);
  emscripten_set_mousedown_callback(kCanvas, this, EM_TRUE, &CanvasCallbacks::Mouse);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &CanvasCallbacks::Mouse);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &CanvasCallbacks::Mouse);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &CanvasCallbacks::Key);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, &CanvasCallbacks::Key);
  emscripten_set_visibilitychange_callback(this, EM_FALSE, &CanvasCallbacks::Visibility);
}

void CanvasWindow::StopListening() {
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_TRUE, nullptr);
  emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_TRUE, nullptr);
  emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, nullptr);
}

CanvasWindow::WindowEvents CanvasWindow::PumpEvents(Input& input) {
  WindowEvents events;
  // The size is looked at every frame rather than on resize events only:
  // turning a phone, zooming the page or moving it to another screen all
  // change the CSS size or the pixel ratio, and not all of them say so.
  FollowCanvasSize();
  events.resized = resized_;
  resized_ = false;
  events.focusChanged = visibilityChanged_;
  visibilityChanged_ = false;
  if (letGoPending_) {
    // A finger or key held as the page went away may never be reported
    // released.
    letGoPending_ = false;
    pointer_.ReleaseAll(input);
    for (const int key : keysHeld_) input.SetKey(key, false);
    keysHeld_.clear();
  }
  if (focused_) queue_.Drain(pointer_, input);
  return events;
}

std::string CanvasWindow::glVersion() const {
  if (emscripten_webgl_get_current_context() != context_) return {};
  const GLubyte* version = glGetString(GL_VERSION);
  return version != nullptr ? reinterpret_cast<const char*>(version) : std::string();
}

void CanvasWindow::FollowCanvasSize() {
  double cssWidth = 0.0;
  double cssHeight = 0.0;
  emscripten_get_element_css_size(kCanvas, &cssWidth, &cssHeight);
  const WindowGeometry next = WindowGeometry::OfCanvas(cssWidth, cssHeight, emscripten_get_device_pixel_ratio());
  const bool drawableChanged =
      next.drawableWidth != geometry_.drawableWidth || next.drawableHeight != geometry_.drawableHeight;
  geometry_ = next;
  if (!drawableChanged) return;
  emscripten_set_canvas_element_size(kCanvas, geometry_.drawableWidth, geometry_.drawableHeight);
  resized_ = true;
}

void CanvasWindow::Gesture() {
  if (!firstGesture_) return;
  // Taken first: the callback may set another.
  std::function<void()> callback = std::move(firstGesture_);
  firstGesture_ = nullptr;
  callback();
}

void CanvasWindow::SetVisible(bool visible) {
  if (visible == focused_) return;
  focused_ = visible;
  visibilityChanged_ = true;
  if (!visible) {
    // What was queued before the page went away is dropped with the rest.
    queue_.Clear();
    letGoPending_ = true;
  }
  if (visibilityChange_) visibilityChange_(visible);
}

bool CanvasWindow::Touch(int eventType, const EmscriptenTouchEvent& event) {
  if (!focused_) return true;
  PointerEvent::Kind kind = PointerEvent::Kind::Move;
  if (eventType == EMSCRIPTEN_EVENT_TOUCHSTART) kind = PointerEvent::Kind::Press;
  if (eventType == EMSCRIPTEN_EVENT_TOUCHEND || eventType == EMSCRIPTEN_EVENT_TOUCHCANCEL) {
    kind = PointerEvent::Kind::Release;
  }
  for (int i = 0; i < event.numTouches; ++i) {
    const EmscriptenTouchPoint& touch = event.touches[i];
    if (!touch.isChanged) continue;
    const Vec2 css{static_cast<float>(touch.targetX), static_cast<float>(touch.targetY)};
    queue_.PushPointer(
        {kind, PointerSource::Finger, static_cast<std::int64_t>(touch.identifier), geometry_.WindowToDrawable(css)});
  }
  // Browsers let sound start when a touch ends, not when it begins.
  if (eventType == EMSCRIPTEN_EVENT_TOUCHEND) Gesture();
  // No scrolling, no zooming and no mouse events made up from the touch.
  return true;
}

bool CanvasWindow::Mouse(int eventType, const EmscriptenMouseEvent& event) {
  // The canvas fills the page from its top left corner, so page
  // coordinates are canvas coordinates.
  const Vec2 position =
      geometry_.WindowToDrawable({static_cast<float>(event.clientX), static_cast<float>(event.clientY)});
  switch (eventType) {
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      Gesture();
      if (event.button == kLeftButton)
        queue_.PushPointer({PointerEvent::Kind::Press, PointerSource::Mouse, 0, position});
      if (event.button == kRightButton) queue_.PushSecondaryButton(true);
      return true;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      if (event.button == kLeftButton) {
        queue_.PushPointer({PointerEvent::Kind::Release, PointerSource::Mouse, 0, position});
      }
      if (event.button == kRightButton) queue_.PushSecondaryButton(false);
      return false;
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      queue_.PushPointer({PointerEvent::Kind::Move, PointerSource::Mouse, 0, position});
      return false;
    default:
      return false;
  }
}

bool CanvasWindow::Key(int eventType, const EmscriptenKeyboardEvent& event) {
  const std::optional<int> code = KeyCodeOfBrowserKey(event.key, event.code);
  if (eventType == EMSCRIPTEN_EVENT_KEYDOWN) Gesture();
  if (!code) return false;
  const bool down = eventType == EMSCRIPTEN_EVENT_KEYDOWN;
  if (down) {
    keysHeld_.insert(*code);
  } else {
    keysHeld_.erase(*code);
  }
  queue_.PushKey(*code, down);
  // Space and the arrows would scroll the page; the game's keys stay with
  // the game.
  return true;
}

}  // namespace fc
