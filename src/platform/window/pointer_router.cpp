/*
 * Decides which mouse or finger events move or press the single primary pointer and which count
 * towards the secondary button. BeginFrame opens a frame, then the caller asks Defers before each
 * Apply, which itself does not check the once-per-frame limit.
 */
#include "platform/window/pointer_router.h"

#include <algorithm>

#include "platform/input/input.h"

namespace fc {

namespace {
// A mouse event matches whatever the finger id, so callers also test HeldBy to keep it from
// matching a finger's hold.
bool SameFinger(const PointerEvent& event, std::int64_t finger) {
  return event.source == PointerSource::Mouse || event.finger == finger;
}
}  // namespace

// Must agree with the conditions in Apply, since Defers relies on it to foresee a change of
// holder. A second finger's press changes nothing here, so it is not deferred.
bool PointerRouter::ChangesHeld(const PointerEvent& event) const {
  switch (event.kind) {
    case PointerEvent::Kind::Press:
      return !holder_.has_value();
    case PointerEvent::Kind::Release:
      return HeldBy(event.source) && SameFinger(event, holdingFinger_);
    case PointerEvent::Kind::Move:
      return false;
  }
  return false;
}

void PointerRouter::Apply(const PointerEvent& event, Input& input) {
  const bool holdsPointer = HeldBy(event.source) && SameFinger(event, holdingFinger_);
  switch (event.kind) {
    case PointerEvent::Kind::Press:
      if (!holder_) {
        holder_ = event.source;
        holdingFinger_ = event.finger;
        changedThisFrame_ = true;
        input.SetPointer(true, event.position);
      } else if (event.source == PointerSource::Finger && HeldBy(PointerSource::Finger) && !holdsPointer &&
                 std::find(otherFingers_.begin(), otherFingers_.end(), event.finger) == otherFingers_.end()) {
        otherFingers_.push_back(event.finger);
        PublishSecondary(input);
      }
      break;
    case PointerEvent::Kind::Release:
      // If the holding finger lifts while another is down, the other stays in otherFingers_: it
      // keeps the secondary button held and does not take over the pointer.
      if (holdsPointer) {
        holder_.reset();
        changedThisFrame_ = true;
        input.SetPointer(false, event.position);
      } else if (event.source == PointerSource::Finger) {
        std::erase(otherFingers_, event.finger);
        PublishSecondary(input);
      }
      break;
    case PointerEvent::Kind::Move: {
      const bool hovering = !holder_ && event.source == PointerSource::Mouse;
      if (holdsPointer || hovering) input.MovePointer(event.position);
      break;
    }
  }
}

void PointerRouter::SetSecondaryButton(bool held, Input& input) {
  secondaryButton_ = held;
  PublishSecondary(input);
}

void PointerRouter::ReleaseAll(Input& input) {
  holder_.reset();
  otherFingers_.clear();
  secondaryButton_ = false;
  input.SetPointer(false);
  input.SetSecondary(false);
}

void PointerRouter::PublishSecondary(Input& input) const {
  // Either source is enough: letting go of the right button while an extra finger is down leaves
  // the secondary held.
  input.SetSecondary(secondaryButton_ || !otherFingers_.empty());
}

}  // namespace fc
