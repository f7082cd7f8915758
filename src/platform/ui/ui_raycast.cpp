#include "platform/ui/ui_raycast.h"

#include <algorithm>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"

namespace fc {

namespace {

template <typename T>
T* LiveComponent(const GameObject& object) {
  T* found = object.GetComponent<T>();
  return found != nullptr && found->enabled() ? found : nullptr;
}

// The objects of one canvas's tree in drawing order, stopping at inactive
// objects and at nested canvases (which are trees of their own).
void CollectDrawOrder(const GameObject& object, bool isRoot, std::vector<const GameObject*>& out) {
  if (!object.activeInHierarchy() || object.destroyPending()) return;
  if (!isRoot && object.GetComponent<Canvas>() != nullptr) return;
  out.push_back(&object);
  for (const Transform* child : object.transform().children()) CollectDrawOrder(child->gameObject(), false, out);
}

// Canvases from the top-most down.
std::vector<const Canvas*> CanvasesTopFirst(const Scene& scene) {
  std::vector<const Canvas*> canvases;
  for (const Canvas* canvas : scene.FindAll<Canvas>()) {
    if (canvas->enabled()) canvases.push_back(canvas);
  }
  std::reverse(canvases.begin(), canvases.end());
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder > b->sortingOrder; });
  return canvases;
}

}  // namespace

UiHit RaycastUi(const Scene& scene, Vec2 screenPoint) {
  UiHit hit;
  std::vector<const GameObject*> drawOrder;
  for (const Canvas* canvas : CanvasesTopFirst(scene)) {
    drawOrder.clear();
    CollectDrawOrder(canvas->gameObject(), true, drawOrder);
    for (auto it = drawOrder.rbegin(); it != drawOrder.rend(); ++it) {
      const GameObject& object = **it;
      Button* button = LiveComponent<Button>(object);
      Slider* slider = LiveComponent<Slider>(object);
      const Image* image = LiveComponent<Image>(object);
      const bool blocksGame = button != nullptr || slider != nullptr || (image != nullptr && image->raycastTarget);
      if (!blocksGame || !ScreenRectOf(object).Contains(screenPoint)) continue;
      hit.overUi = true;
      if (button != nullptr && button->interactable) {
        hit.button = button;
        return hit;
      }
      if (slider != nullptr && slider->interactable) {
        hit.slider = slider;
        return hit;
      }
    }
  }
  return hit;
}

}  // namespace fc
