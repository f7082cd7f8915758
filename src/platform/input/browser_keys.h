#pragma once
// Browser keyboard events as the key codes the window reports (key_codes.h),
// so that a key means the same in the page as on the desktop. A printable
// key comes by its character, lower case ("W" with Shift held is 'w'); the
// others by their physical code ("ArrowUp", "ShiftLeft", "Escape").

#include <optional>
#include <string_view>

namespace fc {

// key and code: the DOM event's `key` and `code` texts. None for a key the
// game has no code for (a dead key, a function key, an empty event).
std::optional<int> KeyCodeOfBrowserKey(std::string_view key, std::string_view code);

}  // namespace fc
