#pragma once
// The order the UI is drawn in, shared by the painter and the press
// raycast (which walks it backwards, top-most first).
//
// Canvases that are enabled, on objects active in the hierarchy, are drawn
// from the lowest sortingOrder up; of equal orders, the one created first is
// drawn first. Within a canvas, objects are drawn depth first: a parent
// before its children, children in order. Objects that are inactive or
// being destroyed, and everything below them, are left out. A canvas below
// another canvas starts a tree of its own, drawn by its own sortingOrder.

#include <vector>

namespace fc {

class GameObject;
class Scene;

std::vector<const GameObject*> UiObjectsInDrawOrder(const Scene& scene);

}  // namespace fc
