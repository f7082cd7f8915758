#pragma once
// Key codes as the window reports them: printable keys by their character
// ('a' = 97, space = 32), the others with bit 30 set over their scan code.
// Input scripts may name the keys below instead of giving their codes.

#include <optional>
#include <string_view>

namespace fc {

namespace key {
inline constexpr int kSpace = 32;
inline constexpr int kEscape = 27;
inline constexpr int kA = 'a';
inline constexpr int kD = 'd';
inline constexpr int kS = 's';
inline constexpr int kW = 'w';
inline constexpr int kRight = 0x4000004F;
inline constexpr int kLeft = 0x40000050;
inline constexpr int kDown = 0x40000051;
inline constexpr int kUp = 0x40000052;
inline constexpr int kLeftShift = 0x400000E1;
}  // namespace key

// The code of a key name: "space", "lshift", "w", "a", "s", "d", "up",
// "down", "left", "right", "escape"; none for any other text.
std::optional<int> KeyCodeByName(std::string_view name);

}  // namespace fc
