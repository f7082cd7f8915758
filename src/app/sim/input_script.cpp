/*
 * Turns script text into time-ordered InputEvents and plays them into a scene's Input.
 * ParseInputScript cuts the text into lines, drops comments and hands each line's tokens to a
 * LineParser, from which ParseLine builds one event; a malformed line throws, so a script loads
 * whole or not at all. InputScriptPlayer then walks the sorted events with an index that only
 * moves forward, and ApplyInputEvent turns each event into calls on Input.
 */
#include "app/sim/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <sstream>

#include "app/data/data_error.h"
#include "app/data/text_file.h"
#include "platform/core/scene.h"
#include "platform/input/input.h"
#include "platform/input/key_codes.h"

namespace fc {

namespace {

// Tolerance for frame ends summed in floating point: an event at 1 s fires
// in the frame that ends at 0.99999... s.
constexpr double kTimeSlack = 1e-6;
// Pixels of a touch, or axis values (which Input clamps to -1..1).
constexpr double kValueLimit = 100000.0;

std::vector<std::string> Tokens(std::string_view line) {
  std::vector<std::string> tokens;
  std::istringstream in{std::string(line)};
  for (std::string token; in >> token;) tokens.push_back(token);
  return tokens;
}

// Reads one line's tokens by index and fails on a missing or malformed one. The file name is held
// by reference, so the caller's string must outlive the parser.
class LineParser {
 public:
  LineParser(const std::string& file, int line, std::vector<std::string> tokens)
      : file_(file), line_(line), tokens_(std::move(tokens)) {}

  [[noreturn]] void Fail(const std::string& rule) const {
    throw DataError(file_, "line " + std::to_string(line_), rule);
  }

  // A position or axis value: finite as a float and within kValueLimit, so
  // that differences and squares of positions stay finite too.
  float Value(size_t index, const char* what) const {
    const double value = Number(index, what);
    // Tested as a double, before the cast: 1e300 passes Number but does not fit a float.
    if (std::fabs(value) > kValueLimit) {
      Fail(std::string(what) + " must be in -100000..100000, not '" + tokens_[index] + "'");
    }
    return static_cast<float>(value);
  }

  double Number(size_t index, const char* what) const {
    if (index >= tokens_.size()) Fail(std::string("missing ") + what);
    const std::string& text = tokens_[index];
    double value = 0.0;
    size_t used = 0;
    try {
      value = std::stod(text, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    // stod accepts a numeric prefix, so the characters used must match the token's length: "1.5x"
    // reads 1.5 with 3 of 4 used, and fails. A throw leaves 0, which matches no token, since
    // tokens are never empty. The finite test turns away "inf" and "nan", which stod reads.
    if (used != text.size() || !std::isfinite(value)) Fail(std::string(what) + " must be a number, not '" + text + "'");
    return value;
  }

  int Code(size_t index) const {
    if (index >= tokens_.size()) Fail("missing key code");
    const std::string& text = tokens_[index];
    if (const std::optional<int> named = KeyCodeByName(text)) return *named;
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole token must be one integer: "3x" stops before the end, "-1" is negative, and a
    // number too large for an int sets the error.
    if (error != std::errc{} || end != text.data() + text.size() || value < 0) {
      Fail(
          "key must be a whole number of 0 or more or one of space, lshift, w, a, s, d, up, down, left, right, "
          "escape, not '" +
          text + "'");
    }
    return value;
  }

  bool DownUp(size_t index) const {
    if (index >= tokens_.size()) Fail("missing down or up");
    if (tokens_[index] == "down") return true;
    if (tokens_[index] == "up") return false;
    Fail("expected down or up, not '" + tokens_[index] + "'");
  }

  // Rejects surplus tokens only; a missing one is reported by the method that tries to read it.
  void RequireCount(size_t count) const {
    if (tokens_.size() > count) Fail("unexpected '" + tokens_[count] + "'");
  }

  const std::vector<std::string>& tokens() const { return tokens_; }

 private:
  const std::string& file_;
  int line_;
  std::vector<std::string> tokens_;
};

InputEvent ParseLine(const LineParser& p, int lineNumber) {
  InputEvent event;
  event.line = lineNumber;
  event.time = p.Number(0, "time");
  if (event.time < 0.0) p.Fail("time must not be negative");
  if (p.tokens().size() < 2) p.Fail("missing action");
  const std::string& action = p.tokens()[1];
  // "move" is tested before the plain touch, whose DownUp would reject it.
  if (action == "touch" && p.tokens().size() > 2 && p.tokens()[2] == "move") {
    event.kind = InputEvent::Kind::TouchMove;
    event.hasPosition = true;
    event.value = {p.Value(3, "X"), p.Value(4, "Y")};
    p.RequireCount(5);
  } else if (action == "touch") {
    event.kind = InputEvent::Kind::Touch;
    event.down = p.DownUp(2);
    // The position is optional but comes as a pair: "0.5 touch down 640" has four tokens, so X is
    // read and Y is reported missing.
    if (p.tokens().size() > 3) {
      event.hasPosition = true;
      event.value = {p.Value(3, "X"), p.Value(4, "Y")};
      p.RequireCount(5);
    }
  } else if (action == "touch2") {
    event.kind = InputEvent::Kind::Touch2;
    event.down = p.DownUp(2);
    p.RequireCount(3);
  } else if (action == "stick" || action == "axis") {
    event.kind = action == "stick" ? InputEvent::Kind::Stick : InputEvent::Kind::Axis;
    event.value = {p.Value(2, "X"), p.Value(3, "Y")};
    p.RequireCount(4);
  } else if (action == "key") {
    event.kind = InputEvent::Kind::Key;
    event.code = p.Code(2);
    event.down = p.DownUp(3);
    p.RequireCount(4);
  } else if (action == "button") {
    event.kind = InputEvent::Kind::Button;
    if (p.tokens().size() < 3) p.Fail("missing button name");
    event.name = p.tokens()[2];
    event.down = p.DownUp(3);
    p.RequireCount(4);
  } else {
    p.Fail("unknown action '" + action + "' (touch, touch2, stick, axis, key, button)");
  }
  return event;
}

}  // namespace

std::vector<InputEvent> ParseInputScript(std::string_view text, const std::string& fileName) {
  std::vector<InputEvent> events;
  int lineNumber = 0;
  size_t start = 0;
  // Without a final newline, end becomes the text's size and start passes it, which ends the loop.
  // With one, a last empty line is visited and yields no event.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    ++lineNumber;
    if (const size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
    std::vector<std::string> tokens = Tokens(line);
    if (!tokens.empty()) {
      const LineParser parser(fileName, lineNumber, std::move(tokens));
      events.push_back(ParseLine(parser, lineNumber));
    }
    start = end + 1;
  }
  // The script's lines may stand in any order, but the player stops at the first event that is not
  // yet due, so a later line with an earlier time would be held up without this sort.
  std::stable_sort(events.begin(), events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
  return events;
}

std::vector<InputEvent> LoadInputScript(const std::filesystem::path& file) {
  return ParseInputScript(ReadTextFile(file, file.string()), file.string());
}

void InputScriptPlayer::BeginFrame(Scene& scene) {
  Input* input = scene.system<Input>();
  // Without an Input the index stays put, so the events wait rather than being lost.
  if (input == nullptr) return;
  const double frameEnd = scene.time().unscaledTime();
  // Every event that is due goes in, in order: with a frame ending at 0.52 s, events at 0.50 and
  // 0.51 are both applied in it. A press and a release can therefore fall into the same frame.
  while (next_ < events_.size() && events_[next_].time <= frameEnd + kTimeSlack)
    ApplyInputEvent(events_[next_++], *input);
}

void ApplyInputEvent(const InputEvent& event, Input& input) {
  switch (event.kind) {
    case InputEvent::Kind::Touch:
      if (event.hasPosition)
        input.SetPointer(event.down, event.value);
      else
        input.SetPointer(event.down);
      break;
    case InputEvent::Kind::TouchMove:
      // Only a held pointer is dragged: a finger cannot hover.
      if (input.pointerHeld()) input.MovePointer(event.value);
      break;
    case InputEvent::Kind::Touch2:
      input.SetSecondary(event.down);
      break;
    case InputEvent::Kind::Stick:
      input.SetStick(event.value);
      break;
    case InputEvent::Kind::Axis:
      input.SetAxis("Horizontal", event.value.x);
      input.SetAxis("Vertical", event.value.y);
      break;
    case InputEvent::Kind::Key:
      input.SetKey(event.code, event.down);
      break;
    case InputEvent::Kind::Button:
      input.SetButton(event.name, event.down);
      break;
  }
}

}  // namespace fc
