/*
 * Gathers the enabled canvases, sorts them by order and appends each one's tree to a single list,
 * parents first.
 */
#include "platform/ui/ui_draw_order.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/scene.h"
#include "platform/ui/canvas.h"

namespace fc {

namespace {

// One canvas's tree, stopping at inactive objects and at nested canvases.
void CollectTree(const GameObject& object, bool isRoot, std::vector<const GameObject*>& out) {
  if (!object.activeInHierarchy() || object.destroyPending()) return;
  // The root carries a Canvas itself, so it is exempt. A nested canvas gets its own walk below if
  // it is enabled; if not, its whole tree is left out.
  if (!isRoot && object.GetComponent<Canvas>() != nullptr) return;
  out.push_back(&object);
  for (const Transform* child : object.transform().children()) CollectTree(child->gameObject(), false, out);
}

}  // namespace

std::vector<const GameObject*> UiObjectsInDrawOrder(const Scene& scene) {
  std::vector<const Canvas*> canvases;
  for (const Canvas* canvas : scene.FindAll<Canvas>()) {
    if (canvas->enabled()) canvases.push_back(canvas);
  }
  // Stability keeps FindAll's sequence among equals: A, B and C with orders 1, 0 and 1 come out as
  // B, A, C.
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
  std::vector<const GameObject*> objects;
  for (const Canvas* canvas : canvases) CollectTree(canvas->gameObject(), true, objects);
  return objects;
}

}  // namespace fc
