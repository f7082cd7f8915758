/*
 * Registers with the scene's UiSystem while enabled, and on Apply turns the animator's current
 * state and clip time into the panel's anchored position. Nothing is integrated from frame to
 * frame: each position follows from the animator alone, so calling Apply twice does no harm.
 */
#include "platform/ui/slide_animation.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_system.h"

namespace fc {

void SlideAnimation::OnEnable() {
  system_ = scene().system<UiSystem>();
  if (system_ == nullptr) {
    LogError("SlideAnimation \"" + gameObject().name() + "\": the scene has no UiSystem; the panel will not move");
    return;
  }
  system_->Register(*this);
}

// Leaves the system that OnEnable joined, which is null when the scene had none.
void SlideAnimation::OnDisable() {
  if (system_ != nullptr) system_->Unregister(*this);
  system_ = nullptr;
}

void SlideAnimation::Apply() {
  const Animator* animator = gameObject().GetComponent<Animator>();
  RectTransform* rect = gameObject().GetComponent<RectTransform>();
  if (animator == nullptr || rect == nullptr) {
    if (!reportedMissingParts_) {
      reportedMissingParts_ = true;
      LogError("SlideAnimation \"" + gameObject().name() + "\": needs an Animator and a RectTransform on its object");
    }
    return;
  }
  if (animator->controller == nullptr) return;
  const std::string& stateName = animator->currentStateName();
  // If two slides name the same state, the first one is used.
  const auto slide = std::find_if(slides.begin(), slides.end(), [&](const Slide& s) { return s.state == stateName; });
  const int stateIndex = animator->controller->FindState(stateName);
  // The index must be checked before the lookup below, where a negative one would become a huge
  // size_t.
  if (slide == slides.end() || stateIndex < 0) return;

  // The animator plays clips shorter than this as this long.
  constexpr float kShortestClip = 0.0001f;
  const float length =
      std::max(animator->controller->states[static_cast<size_t>(stateIndex)].clip.length, kShortestClip);
  // The floor on length keeps this from dividing by zero. At 0.25 s of a 0.5 s clip the phase is
  // 0.5; OutQuad makes that 0.75, so a slide from x 0 to 100 stands at 75.
  const float progress = EvaluateEase(slide->ease, animator->clipTime() / length);
  // Unclamped, so that an overshooting ease overshoots.
  rect->anchoredPosition = slide->from + (slide->to - slide->from) * progress;
}

}  // namespace fc
