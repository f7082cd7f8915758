/*
 * Turns the frame's pointer state into slider values and button clicks, carrying the drag and the
 * press from frame to frame in two pointers. BeginFrame follows a running drag first, then handles
 * a release, then a new press through RaycastUi. ReleaseSlider and ReleaseButton clear those
 * pointers, and EndFrame applies the registered slides.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/slide_animation.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_raycast.h"

namespace fc {

namespace {

// A NaN fails the comparison; infinity needs the second test.
bool PositiveFinite(float v) { return v > 0.0f && std::isfinite(v); }

}  // namespace

void UiSystem::SetScreenSize(Vec2 pixels) {
  if (!PositiveFinite(pixels.x) || !PositiveFinite(pixels.y)) {
    LogError("UiSystem: screen size " + FormatFloat(pixels.x) + " x " + FormatFloat(pixels.y) +
             " is not positive and finite; it stays " + FormatFloat(screenSize_.x) + " x " +
             FormatFloat(screenSize_.y));
    return;
  }
  screenSize_ = pixels;
}

void UiSystem::BeginFrame(Scene& scene) {
  pointerOverUi_ = false;
  const Input* input = scene.system<Input>();
  if (input == nullptr) return;

  if (dragged_ != nullptr) {
    if (input->pointerHeld() && dragged_->interactable) {
      dragged_->setValue(dragged_->ValueAt(input->pointerPosition()));
    } else {
      dragged_ = nullptr;
    }
  }
  if (input->pointerReleasedThisFrame()) {
    Button* pressed = pressed_;
    // Cleared before the handler runs, so a release uses up the press whether or not it clicks.
    pressed_ = nullptr;
    // Still there, still interactable, and still the button on top where
    // the finger came up.
    if (pressed != nullptr && pressed->interactable && RaycastUi(scene, input->pointerPosition()).button == pressed) {
      pressed->onClick().Invoke();
    }
    return;
  }
  if (!input->pointerPressedThisFrame()) return;

  const UiHit hit = RaycastUi(scene, input->pointerPosition());
  pointerOverUi_ = hit.overUi;
  if (hit.slider != nullptr) {
    dragged_ = hit.slider;
    dragged_->setValue(dragged_->ValueAt(input->pointerPosition()));
  }
  // Null unless an interactable button was hit, in which case the later release clicks nothing.
  pressed_ = hit.button;
}

void UiSystem::EndFrame(Scene& /*scene*/) {
  // Apply must not register or unregister slides: that would change the vector during this loop.
  for (SlideAnimation* slide : slides_) slide->Apply();
}

void UiSystem::ReleaseSlider(const Slider& slider) {
  if (dragged_ == &slider) dragged_ = nullptr;
}

void UiSystem::ReleaseButton(const Button& button) {
  if (pressed_ == &button) pressed_ = nullptr;
}

void UiSystem::Register(SlideAnimation& slide) {
  if (std::find(slides_.begin(), slides_.end(), &slide) == slides_.end()) slides_.push_back(&slide);
}

void UiSystem::Unregister(SlideAnimation& slide) { std::erase(slides_, &slide); }

}  // namespace fc
