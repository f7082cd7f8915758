#pragma once
// What a press at a screen point lands on.
//
// Canvases that are active and enabled are looked at from the highest
// sortingOrder down (of equal orders, the one created later first). Within
// a canvas, widgets are drawn in depth-first order (a parent before its
// children, children in order), so the one drawn last is the top-most.
// Objects that are inactive or being destroyed, and everything below them,
// are skipped; so are disabled components. Rects do not clip their
// children.

#include "platform/core/vec.h"

namespace fc {

class Button;
class Scene;
class Slider;

struct UiHit {
  // The top-most interactable Button or interactable Slider whose rect
  // contains the point; at most one of the two is set. Widgets that are not
  // interactable, and images, do not hide the widgets below them.
  Button* button = nullptr;
  Slider* slider = nullptr;
  // Whether the point is on any Button, Slider or Image with raycastTarget
  // set, interactable or not.
  bool overUi = false;
};

UiHit RaycastUi(const Scene& scene, Vec2 screenPoint);

}  // namespace fc
