#pragma once
// What the page's address asks of the browser build:
//   index.html?scene=vacuum&autoplay=1&seed=7
// scene (firefighting or vacuum) skips the start page, autoplay=1 makes the
// scene play itself, seed=N seeds it. Unknown parameters are ignored, as
// pages ignore what they do not read; a bad value is reported in one line
// and left out, so the page still starts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

struct PageQuery {
  std::optional<std::string> scene;  // "firefighting" or "vacuum"
  bool autoplay = false;
  std::optional<std::uint32_t> seed;
  // One line per bad value ("page address: seed 'abc' is not a whole number
  // from 0 to 4294967295; it is left out").
  std::vector<std::string> problems;
};

// search: the address's query, with or without its leading '?'; values may
// be percent-encoded, '+' standing for a space.
PageQuery ParsePageQuery(std::string_view search);

}  // namespace fc
