#pragma once
// A named suit of character parts. A record of scene data.

#include <string>

namespace fc {

class GameObject;

struct BodySuit {
  std::string suitName;
  GameObject* suitParts = nullptr;
};

}  // namespace fc
