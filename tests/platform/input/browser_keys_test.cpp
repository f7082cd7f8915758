// Browser keys reach the game with the codes the desktop window gives them:
// letters by their lower-case character whatever Shift does, the keys with
// no character by their physical code, and keys the game has no code for
// not at all.

#include "platform/input/browser_keys.h"

#include <gtest/gtest.h>

#include "platform/input/key_codes.h"

namespace fc {
namespace {

TEST(BrowserKeysTest, KeysGetTheDesktopWindowsCodes) {
  const struct {
    const char* key;
    const char* code;
    int expected;
  } cases[] = {
      {" ", "Space", key::kSpace},
      {"w", "KeyW", key::kW},
      {"W", "KeyW", key::kW},  // Shift held or Caps Lock on
      {"a", "KeyA", key::kA},
      {"s", "KeyS", key::kS},
      {"d", "KeyD", key::kD},
      {"ArrowUp", "ArrowUp", key::kUp},
      {"ArrowDown", "ArrowDown", key::kDown},
      {"ArrowLeft", "ArrowLeft", key::kLeft},
      {"ArrowRight", "ArrowRight", key::kRight},
      {"Shift", "ShiftLeft", key::kLeftShift},
      {"Escape", "Escape", key::kEscape},
      {"Escape", "", key::kEscape},  // some virtual keyboards leave the code empty
      {"7", "Digit7", '7'},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " / " + c.code);
    EXPECT_EQ(KeyCodeOfBrowserKey(c.key, c.code), c.expected);
  }
}

TEST(BrowserKeysTest, TheRightShiftIsNotTheLeftOne) {
  // The vacuum scene dashes on the left shift only, as on the desktop.
  const auto right = KeyCodeOfBrowserKey("Shift", "ShiftRight");
  ASSERT_TRUE(right.has_value());
  EXPECT_NE(*right, key::kLeftShift);
}

TEST(BrowserKeysTest, KeysWithNoCodeGiveNone) {
  const struct {
    const char* key;
    const char* code;
  } cases[] = {{"", ""}, {"Dead", "Quote"}, {"F5", "F5"}, {"\xc3\xa9", "Digit2"}, {"Unidentified", ""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " / " + c.code);
    EXPECT_EQ(KeyCodeOfBrowserKey(c.key, c.code), std::nullopt);
  }
}

}  // namespace
}  // namespace fc
