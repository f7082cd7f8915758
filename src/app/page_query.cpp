/*
 * Turns a page address's query into a PageQuery in one pass. Each pair is cut out at '&' and '='
 * first and decoded afterwards, so an encoded "%26" inside a value does not split it. A bad value
 * adds a line to problems and leaves the field as it was, and when a name is repeated the last
 * good value wins.
 */
#include "app/page_query.h"

#include <charconv>
#include <limits>

namespace fc {

namespace {

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Percent-decoding as forms encode; a '%' not followed by two hex digits
// stays as it is.
std::string Decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      // The length test comes first so that both digits exist before they are read: "%41" becomes
      // 4 * 16 + 1 = 65, 'A', while a trailing "%4" is copied unchanged.
      out += ' ';
    } else if (c == '%' && i + 2 < text.size() && HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
      out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::string Problem(std::string_view name, const std::string& value, std::string_view rule) {
  std::string line = "page address: ";
  line += name;
  line += " '";
  // Quoted text from the address stays on the report's one line.
  for (const char c : value) line += (c == '\n' || c == '\r') ? ' ' : c;
  line += "' ";
  line += rule;
  line += "; it is left out";
  return line;
}

std::optional<std::uint32_t> WholeNumber(const std::string& text) {
  std::uint64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [last, error] = std::from_chars(text.data(), end, value);
  // Parsing into 64 bits lets 4294967296 be read and then refused by the range test instead of
  // wrapping to 0. Comparing last with end refuses trailing text such as "7x"; a minus sign fails
  // because the type is unsigned.
  if (text.empty() || error != std::errc() || last != end || value > std::numeric_limits<std::uint32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

}  // namespace

PageQuery ParsePageQuery(std::string_view search) {
  PageQuery query;
  if (!search.empty() && search.front() == '?') search.remove_prefix(1);
  while (!search.empty()) {
    const std::size_t amp = search.find('&');
    const std::string_view pair = search.substr(0, amp);
    // Without another '&' the rest becomes empty, which ends the loop.
    search = amp == std::string_view::npos ? std::string_view() : search.substr(amp + 1);
    if (pair.empty()) continue;
    const std::size_t eq = pair.find('=');
    const std::string name = Decoded(pair.substr(0, eq));
    const std::string value = eq == std::string_view::npos ? std::string() : Decoded(pair.substr(eq + 1));
    if (name == "scene") {
      if (value == "firefighting" || value == "vacuum") {
        query.scene = value;
      } else {
        query.problems.push_back(Problem("scene", value, "is not firefighting or vacuum"));
      }
    } else if (name == "autoplay") {
      // An empty value counts as on, so a bare "autoplay" is enough.
      if (value == "1" || value == "true" || value.empty()) {
        query.autoplay = true;
      } else if (value == "0" || value == "false") {
        query.autoplay = false;
      } else {
        query.problems.push_back(Problem("autoplay", value, "is not 1 or 0"));
      }
    } else if (name == "seed") {
      if (const auto seed = WholeNumber(value)) {
        query.seed = seed;
      } else {
        query.problems.push_back(Problem("seed", value, "is not a whole number from 0 to 4294967295"));
      }
    }
  }
  return query;
}

}  // namespace fc
