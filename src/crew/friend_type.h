#pragma once
// The kinds of civilian, and of the crew member each becomes.

namespace fc {

class CharacterCollison;

enum class FriendType { female = 0, kids = 1, male = 2 };

// A crew member's body for one kind.
struct FriendObject {
  FriendType friendType = FriendType::female;
  CharacterCollison* friendObjectTemplate = nullptr;
};

}  // namespace fc
