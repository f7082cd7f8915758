#pragma once
// A scene with Input, a UiSystem and one canvas, and builders that place
// widgets by their rect in canvas units, so a test reads as "put a button
// here, press there, count the clicks".

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "platform/core/rect.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace fc::testing {

inline constexpr float kUiFrame = 1.0f / 60.0f;

// Prints both rects on failure: EXPECT_TRUE(NearRect(actual, expected)).
inline ::testing::AssertionResult NearRect(Rect actual, Rect expected, float tolerance = 1e-3f) {
  const bool near = std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
                    std::fabs(actual.width - expected.width) <= tolerance &&
                    std::fabs(actual.height - expected.height) <= tolerance;
  if (near) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                       << actual.height << ") is not near (" << expected.x << ", " << expected.y << ", "
                                       << expected.width << ", " << expected.height << ")";
}

// Names each case of a table test after its `name` field.
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& caseInfo) const {
    return caseInfo.param.name;
  }
};

// Prints a table case by its name in failure messages. Test files bring it
// into their own namespace (using testing::PrintTo) so that GoogleTest
// finds it for their case types.
template <typename Case>
requires requires(const Case& c) { std::string(c.name); }
void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class UiTestScene {
 public:
  Scene scene;
  Input& input = scene.AddSystem<Input>();
  UiSystem& ui = scene.AddSystem<UiSystem>();
  GameObject& canvasObject = scene.CreateObject("Canvas");
  Canvas& canvas = canvasObject.AddComponent<Canvas>();

  // An object whose rect is `area` (left, top, width, height in canvas
  // units) inside the parent's rect: anchored and pivoted at the top left.
  GameObject& AddRect(const std::string& name, Rect area, GameObject* parent = nullptr) {
    GameObject& object = scene.CreateObject(name, &(parent != nullptr ? *parent : canvasObject).transform());
    RectTransform& rect = object.AddComponent<RectTransform>();
    rect.anchorMin = rect.anchorMax = rect.pivot = Vec2{0.0f, 0.0f};
    rect.anchoredPosition = {area.x, area.y};
    rect.sizeDelta = {area.width, area.height};
    return object;
  }

  // A button whose clicks add one to *clicks.
  Button& AddButton(const std::string& name, Rect area, int* clicks, GameObject* parent = nullptr) {
    Button& button = AddRect(name, area, parent).AddComponent<Button>();
    button.onClick().AddListener([clicks] { ++*clicks; });
    return button;
  }

  // One frame with the pointer held at point (a press when it was up).
  void Hold(Vec2 point) {
    input.SetPointer(true, point);
    scene.Step(kUiFrame);
  }
  void Release() {
    input.SetPointer(false);
    scene.Step(kUiFrame);
  }
  // A press and its release, two frames.
  void Tap(Vec2 point) {
    Hold(point);
    Release();
  }
};

}  // namespace fc::testing
