#include "platform/input/browser_keys.h"

#include <array>
#include <utility>

#include "platform/input/key_codes.h"

namespace fc {

namespace {

// The window's codes for keys that have no character; bit 30 set over the
// key's scan code, as the desktop window reports them.
constexpr int kScanCodeBit = 1 << 30;

}  // namespace

std::optional<int> KeyCodeOfBrowserKey(std::string_view key, std::string_view code) {
  static constexpr std::array<std::pair<std::string_view, int>, 14> kByCode{{
      {"ArrowRight", key::kRight},
      {"ArrowLeft", key::kLeft},
      {"ArrowDown", key::kDown},
      {"ArrowUp", key::kUp},
      {"ShiftLeft", key::kLeftShift},
      {"ShiftRight", kScanCodeBit | 0xE5},
      {"ControlLeft", kScanCodeBit | 0xE0},
      {"ControlRight", kScanCodeBit | 0xE4},
      {"AltLeft", kScanCodeBit | 0xE2},
      {"AltRight", kScanCodeBit | 0xE6},
      {"Escape", key::kEscape},
      {"Enter", '\r'},
      {"Backspace", '\b'},
      {"Tab", '\t'},
  }};
  for (const auto& [name, value] : kByCode) {
    if (name == code) return value;
  }
  if (key == "Escape") return key::kEscape;
  // One printable ASCII character; other characters have no code here.
  if (key.size() == 1 && key[0] >= ' ' && key[0] <= '~') {
    const char c = key[0];
    return c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c;
  }
  return std::nullopt;
}

}  // namespace fc
