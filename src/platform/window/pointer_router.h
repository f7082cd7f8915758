#pragma once
// Mouse and fingers as the one primary pointer of Input.
//
// Whichever source presses first holds the pointer until it lets go; the
// other source is ignored meanwhile, so a stray finger cannot drag a pointer
// the mouse holds, nor the mouse one a finger holds. A hovering mouse moves
// the pointer without holding it. Fingers that touch while another finger
// holds the pointer, and the right mouse button, hold the secondary button.
//
// The primary pointer changes state at most once per frame: a press and its
// release that arrive within one frame (a quick tap) would otherwise cancel
// out before anything reads Input. The caller asks Defers() and keeps such an
// event, and everything after it, for the next frame.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/core/vec.h"

namespace fc {

class Input;

enum class PointerSource { Mouse, Finger };

struct PointerEvent {
  enum class Kind { Press, Release, Move };

  Kind kind = Kind::Move;
  PointerSource source = PointerSource::Mouse;
  std::int64_t finger = 0;  // which finger, for touch events
  Vec2 position;            // drawable pixels
};

class PointerRouter {
 public:
  // Starts a frame: the primary pointer may change state once again.
  void BeginFrame() { changedThisFrame_ = false; }

  // True when applying the event now would press or release the primary
  // pointer a second time in this frame.
  bool Defers(const PointerEvent& event) const { return changedThisFrame_ && ChangesHeld(event); }

  void Apply(const PointerEvent& event, Input& input);
  void SetSecondaryButton(bool held, Input& input);

  // Lets go of everything, as when the window loses focus: the pointer and
  // the secondary button are released and fingers still down are forgotten,
  // so their later moves and releases change nothing.
  void ReleaseAll(Input& input);

 private:
  bool ChangesHeld(const PointerEvent& event) const;
  bool HeldBy(PointerSource source) const { return holder_ == source; }
  void PublishSecondary(Input& input) const;

  std::optional<PointerSource> holder_;
  std::int64_t holdingFinger_ = 0;
  std::vector<std::int64_t> otherFingers_;
  bool secondaryButton_ = false;
  bool changedThisFrame_ = false;
};

}  // namespace fc
