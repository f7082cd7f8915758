#pragma once
// A character-customisation slot: the parts to choose from, the buttons
// that step through them and the label that names the current one. A
// record of scene data; no code of the game steps through it.

#include <string>
#include <vector>

namespace fc {

class Button;
class GameObject;
class TextLabel;

struct BodyPart {
  std::string bodyName;
  std::vector<GameObject*> bodyParts;
  Button* nextBodyPart = nullptr;
  Button* previosBodyPart = nullptr;
  TextLabel* bodyNameDisplay = nullptr;
  int currentIndex = 0;
  bool visibleInSuit = false;
};

}  // namespace fc
