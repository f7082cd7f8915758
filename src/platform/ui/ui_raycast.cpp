/*
 * Finds what a screen point lands on by walking the draw order from the last object drawn to the
 * first. Objects that take no presses or lie elsewhere are passed over. The walk stops at the
 * first interactable button or slider; without one, overUi alone tells that something was there.
 */
#include "platform/ui/ui_raycast.h"

#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_draw_order.h"

namespace fc {

namespace {

template <typename T>
T* LiveComponent(const GameObject& object) {
  T* found = object.GetComponent<T>();
  return found != nullptr && found->enabled() ? found : nullptr;
}

}  // namespace

UiHit RaycastUi(const Scene& scene, Vec2 screenPoint) {
  UiHit hit;
  // The last one drawn is the top-most, so the walk runs backwards.
  const std::vector<const GameObject*> drawOrder = UiObjectsInDrawOrder(scene);
  for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
    const GameObject& object = **it;
    Button* button = LiveComponent<Button>(object);
    Slider* slider = LiveComponent<Slider>(object);
    const Image* image = LiveComponent<Image>(object);
    const bool blocksGame = button != nullptr || slider != nullptr || (image != nullptr && image->raycastTarget);
    if (!blocksGame || !ScreenRectOf(object).Contains(screenPoint)) continue;
    // A non-interactable button alone under the point gives overUi true and both pointers null.
    hit.overUi = true;
    // The button is tested first, so it wins on an object that carries both.
    if (button != nullptr && button->interactable) {
      hit.button = button;
      return hit;
    }
    if (slider != nullptr && slider->interactable) {
      hit.slider = slider;
      return hit;
    }
  }
  return hit;
}

}  // namespace fc
