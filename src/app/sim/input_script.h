#pragma once
// Input scripts: timed input events for headless runs and tests, one per
// line as "SECONDS ACTION ARGS", "#" starting a comment:
//   0.5 touch down 640 360     primary pointer pressed (optional X Y pixels)
//   0.6 touch move 700 360     the held pointer moves to X Y pixels
//   0.7 touch up
//   1   touch2 down|up         secondary button
//   1   stick 0.5 -1           on-screen joystick axes
//   1   axis 1 0               raw "Horizontal" and "Vertical" axes
//   2   key 32 down|up         a key by code, or by name: space, lshift,
//                              w, a, s, d, up, down, left, right, escape
//   2   button Jump down|up    a named button
// An event is applied at the start of the first frame whose end reaches its
// time, through the same Input interface a window drives.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/scene_system.h"
#include "platform/core/vec.h"

namespace fc {

struct InputEvent {
  enum class Kind { Touch, TouchMove, Touch2, Stick, Axis, Key, Button };

  double time = 0.0;
  Kind kind = Kind::Touch;
  bool down = false;         // touch, touch2, key, button
  bool hasPosition = false;  // touch with X Y
  Vec2 value;                // touch position, stick or axis values
  int code = 0;              // key
  std::string name;          // button
  int line = 0;              // source line, for messages
};

// Events in time order (events with equal times keep their line order).
// Throws DataError naming the file and the line; a file that is not a
// regular file or is too large is refused before anything is read.
std::vector<InputEvent> ParseInputScript(std::string_view text, const std::string& fileName);
std::vector<InputEvent> LoadInputScript(const std::filesystem::path& file);

class Input;

// Applies one event to the input, as a window's event would.
void ApplyInputEvent(const InputEvent& event, Input& input);

// Feeds a script into the scene's Input. Add it to the scene before the
// systems that read input.
class InputScriptPlayer : public SceneSystem {
 public:
  explicit InputScriptPlayer(std::vector<InputEvent> events) : events_(std::move(events)) {}

  void BeginFrame(Scene& scene) override;
  size_t applied() const { return next_; }

 private:
  std::vector<InputEvent> events_;
  size_t next_ = 0;
};

}  // namespace fc
