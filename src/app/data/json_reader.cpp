/*
 * Parses a JSON file and hands out its values with strict type checks, so that each error names
 * the file, the field and the rule that was broken. ReadJsonFile builds the document while a
 * FieldTracker follows the parser to know which field it is in. A JsonObject then wraps one object
 * of that document: its reads go through FindMember, which records the key, and the Parse
 * overloads convert the value. RejectUnknownKeys compares the record with the keys present, so it
 * belongs after the last read. A JsonObject points into the document, which must outlive it.
 */
#include "app/data/json_reader.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

#include "app/data/text_file.h"
#include "platform/core/log.h"

namespace fc {

namespace {

using nlohmann::json;

// Far deeper than any file of the game; stops a hostile file from nesting
// until the parse or the destruction of the document runs out of stack.
constexpr int kMaxJsonDepth = 64;

// Words for error messages, with the article included, so that they fit after "not". Both integer
// kinds of the library read the same to a user.
const char* TypeName(const json& value) {
  switch (value.type()) {
    case json::value_t::null:
      return "null";
    case json::value_t::boolean:
      return "a boolean";
    case json::value_t::string:
      return "a string";
    case json::value_t::array:
      return "an array";
    case json::value_t::object:
      return "an object";
    case json::value_t::number_float:
      return "a fractional number";
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
      return "a whole number";
    default:
      return "an unknown value";
  }
}

// nlohmann's messages start with an id in brackets that says nothing to a
// user, and may span lines.
std::string OneLine(std::string what) {
  const auto end = what.find("] ");
  if (what.rfind("[json.exception.", 0) == 0 && end != std::string::npos) what = what.substr(end + 2);
  std::replace(what.begin(), what.end(), '\n', ' ');
  return what;
}

// Follows the parser through the document so that an error found while
// parsing (a key given twice, a number too large to hold, nesting too deep)
// can name the field it belongs to.
class FieldTracker {
 public:
  explicit FieldTracker(const std::string& file) : file_(file) {}

  // Called by the parser for each event. Its scopes mirror the objects and arrays that are open at
  // the moment: a start pushes one, an end pops it.
  bool OnEvent(int depth, json::parse_event_t event, const json& parsed) {
    switch (event) {
      case json::parse_event_t::object_start:
      case json::parse_event_t::array_start:
        // Checked before the new scope is pushed, so the path in the error is that of the value
        // that would nest too deep.
        if (depth > kMaxJsonDepth) {
          throw DataError(file_, Path(), "nests deeper than " + std::to_string(kMaxJsonDepth) + " levels");
        }
        scopes_.push_back(Scope{event == json::parse_event_t::object_start, {}, {}, 0});
        break;
      case json::parse_event_t::key: {
        Scope& scope = scopes_.back();
        scope.key = parsed.get<std::string>();
        // The key is stored before the test, so Path already ends in the repeated name. The set
        // belongs to one object, so the same key in two sibling objects is fine.
        if (!scope.keys.insert(scope.key).second) throw DataError(file_, Path(), "is given twice");
        break;
      }
      case json::parse_event_t::object_end:
      case json::parse_event_t::array_end:
        scopes_.pop_back();
        // The pop comes first: the finished object or array counts as one element of the array
        // around it, not of itself.
        ElementDone();
        break;
      case json::parse_event_t::value:
        ElementDone();
        break;
    }
    // False would make the parser drop the value from the document.
    return true;
  }

  // The field being parsed: "a.b[2].c", or "(document)" at the top.
  std::string Path() const {
    std::string path;
    for (const Scope& scope : scopes_) {
      if (scope.isObject) {
        // An object whose first key has not been read adds nothing to the path. Both tests are
        // needed, as an empty string is a legal key in JSON.
        if (scope.key.empty() && scope.keys.empty()) continue;
        path += (path.empty() ? "" : ".") + scope.key;
      } else {
        path += "[" + std::to_string(scope.index) + "]";
      }
    }
    return path.empty() ? "(document)" : path;
  }

 private:
  struct Scope {
    bool isObject;
    std::set<std::string> keys;
    std::string key;   // the member being read, in an object
    size_t index = 0;  // the element being read, in an array
  };

  // Moves on only inside arrays; in an object the next key event does that. In {"a": [1, 2,
  // 1e400]} two elements are done when the third fails, so the path reads a[2].
  void ElementDone() {
    if (!scopes_.empty() && !scopes_.back().isObject) ++scopes_.back().index;
  }

  const std::string& file_;
  std::vector<Scope> scopes_;
};

}  // namespace

// Prints whole values without a fraction, so a limit of 10000.0 reads "10000". The size test keeps
// the cast to long long within its range.
std::string NumberText(double value) {
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15) {
    return FormatInt(static_cast<long long>(value));
  }
  // A float field's value reads best in the float's own shortest form.
  const auto asFloat = static_cast<float>(value);
  // The float 0.05 widened to double is not the double 0.05. If the value survives the trip
  // through float it came from one and is printed as such; otherwise it is printed as a double.
  return static_cast<double>(asFloat) == value ? FormatFloat(asFloat) : FormatFloat(value);
}

std::string NumberRange::Text() const { return "in " + NumberText(min) + ".." + NumberText(max); }
std::string LowerBound::Text() const { return "at least " + NumberText(min); }
std::string StrictLowerBound::Text() const { return "greater than " + NumberText(min); }

json ReadJsonFile(const std::filesystem::path& file, const std::string& displayName) {
  const std::string text = ReadTextFile(file, displayName);
  FieldTracker tracker(displayName);
  try {
    // The callback holds the tracker by reference, so the tracker is declared outside the try
    // block, where the handler below can still ask it for the path.
    return json::parse(text, [&tracker](int depth, json::parse_event_t event, json& parsed) {
      return tracker.OnEvent(depth, event, parsed);
    });
  } catch (const json::parse_error& e) {
    // This handler must stand first, because parse_error derives from json::exception and the
    // general one would catch it too.
    throw DataError(displayName, "(document)", "is not valid JSON: " + OneLine(e.what()));
  } catch (const json::exception& e) {
    // A number beyond what a double holds, such as 1e400.
    throw DataError(displayName, tracker.Path(), "cannot be read: " + OneLine(e.what()));
  }
}

// Stores the address of the value, not a copy. An empty path stands for the top of the document.
JsonObject::JsonObject(const json& value, std::string file, std::string path)
    : value_(&value), file_(std::move(file)), path_(std::move(path)) {
  if (!value.is_object()) {
    throw DataError(file_, path_.empty() ? "(document)" : path_,
                    std::string("must be an object, not ") + TypeName(value));
  }
}

std::string JsonObject::FieldPath(std::string_view key) const {
  return path_.empty() ? std::string(key) : path_ + "." + std::string(key);
}

// Does not return. Callers rely on this and go straight on to use the value after a failed test.
void JsonObject::Fail(std::string_view key, const std::string& rule) const {
  throw DataError(file_, FieldPath(key), rule);
}

// Does not record the key, unlike Optional: a key that is only looked at through this still counts
// as unknown.
bool JsonObject::Has(std::string_view key) const { return value_->contains(std::string(key)); }

bool JsonObject::IsArray(std::string_view key) const {
  auto it = value_->find(std::string(key));
  return it != value_->end() && it->is_array();
}

bool JsonObject::Optional(std::string_view key) { return FindMember(key) != nullptr; }

// Records the key whether or not it is present, once each, so an optional field counts as known
// from the first question about it. Returns null for an absent key.
const json* JsonObject::FindMember(std::string_view key) {
  const std::string name(key);
  if (std::find(readKeys_.begin(), readKeys_.end(), name) == readKeys_.end()) readKeys_.push_back(name);
  auto it = value_->find(name);
  return it == value_->end() ? nullptr : &*it;
}

const json& JsonObject::Member(std::string_view key) {
  const json* member = FindMember(key);
  if (member == nullptr) Fail(key, "is required");
  return *member;
}

// Lists the keys in sorted order, not that of the file, because the library keeps objects in a
// sorted map. The keys are not recorded as read.
std::vector<std::string> JsonObject::Keys() const {
  std::vector<std::string> keys;
  for (auto it = value_->begin(); it != value_->end(); ++it) keys.push_back(it.key());
  return keys;
}

float JsonObject::NumberAt(const json& value, const std::string& path) const {
  if (!value.is_number()) throw DataError(file_, path, std::string("must be a number, not ") + TypeName(value));
  const double number = value.get<double>();
  // Tested before the narrowing, since a double beyond the range of float has no defined result
  // there: 1e39 fits a double but is refused here. The caller passes a full path so that single
  // elements can be named.
  if (!std::isfinite(number) || std::fabs(number) > static_cast<double>(std::numeric_limits<float>::max())) {
    throw DataError(file_, path, "must be a finite number");
  }
  return static_cast<float>(number);
}

void JsonObject::Parse(const json& value, std::string_view key, int& target) const {
  // Goes by how the number is written: 3 is accepted, 3.0 is a fractional number and is refused.
  if (!value.is_number_integer()) Fail(key, std::string("must be a whole number, not ") + TypeName(value));
  // Unsigned values are compared as unsigned, as the largest of them would not fit a signed 64-bit
  // number. 3000000000 is therefore refused and not wrapped to a negative int.
  if (value.is_number_unsigned()) {
    if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
      Fail(key, "is too large");
    }
    target = static_cast<int>(value.get<std::uint64_t>());
    return;
  }
  const auto number = value.get<std::int64_t>();
  if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
    Fail(key, "is out of range");
  target = static_cast<int>(number);
}

void JsonObject::Parse(const json& value, std::string_view key, float& target) const {
  target = NumberAt(value, FieldPath(key));
}

void JsonObject::Parse(const json& value, std::string_view key, bool& target) const {
  if (!value.is_boolean()) Fail(key, std::string("must be true or false, not ") + TypeName(value));
  target = value.get<bool>();
}

void JsonObject::Parse(const json& value, std::string_view key, std::string& target) const {
  if (!value.is_string()) Fail(key, std::string("must be a string, not ") + TypeName(value));
  target = value.get<std::string>();
}

// Exactly two elements are needed; a longer array is refused, not cut short. The index in each
// path lets an error name the element.
void JsonObject::Parse(const json& value, std::string_view key, Vec2& target) const {
  if (!value.is_array() || value.size() != 2) Fail(key, "must be an array of 2 numbers [x, y]");
  const std::string path = FieldPath(key);
  target = {NumberAt(value[0], path + "[0]"), NumberAt(value[1], path + "[1]")};
}

void JsonObject::Parse(const json& value, std::string_view key, Vec3& target) const {
  if (!value.is_array() || value.size() != 3) Fail(key, "must be an array of 3 numbers [x, y, z]");
  const std::string path = FieldPath(key);
  target = {NumberAt(value[0], path + "[0]"), NumberAt(value[1], path + "[1]"), NumberAt(value[2], path + "[2]")};
}

void JsonObject::Parse(const json& value, std::string_view key, Rgba& target) const {
  if (!value.is_array() || (value.size() != 3 && value.size() != 4)) {
    Fail(key, "must be an array [r, g, b] or [r, g, b, a] of numbers in 0..1");
  }
  const std::string path = FieldPath(key);
  // Alpha starts at 1, so a colour of three numbers such as [1, 0, 0] is opaque. Channels outside
  // 0..1 are refused, not clamped.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  for (size_t i = 0; i < value.size(); ++i) {
    const std::string channelPath = path + "[" + std::to_string(i) + "]";
    channels[i] = NumberAt(value[i], channelPath);
    if (channels[i] < 0.0f || channels[i] > 1.0f) throw DataError(file_, channelPath, "must be in 0..1");
  }
  target = {channels[0], channels[1], channels[2], channels[3]};
}

// The child has its own empty record of read keys, so it needs its own RejectUnknownKeys; the
// parent only notes that this key was read.
JsonObject JsonObject::Object(std::string_view key) { return JsonObject(Member(key), file_, FieldPath(key)); }

// Both limits on the count are included and are tested before any reader is built. Each entry must
// itself be an object, or its constructor throws with the index in the path.
std::vector<JsonObject> JsonObject::Objects(std::string_view key, size_t minCount, size_t maxCount) {
  const json& value = Member(key);
  if (!value.is_array()) Fail(key, std::string("must be an array, not ") + TypeName(value));
  if (value.size() < minCount) {
    Fail(key, "must hold at least " + std::to_string(minCount) + (minCount == 1 ? " entry" : " entries"));
  }
  if (value.size() > maxCount) {
    Fail(key, "must hold at most " + std::to_string(maxCount) + (maxCount == 1 ? " entry" : " entries") + " (holds " +
                  std::to_string(value.size()) + ")");
  }
  std::vector<JsonObject> out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i)
    out.emplace_back(value[i], file_, FieldPath(key) + "[" + std::to_string(i) + "]");
  return out;
}

// Sets no limits on count or size of the numbers beyond what a float holds; callers that need them
// test the result.
std::vector<Vec2> JsonObject::Vector2List(std::string_view key) {
  const json& value = Member(key);
  if (!value.is_array()) Fail(key, "must be an array of [x, y] pairs");
  std::vector<Vec2> out;
  for (size_t i = 0; i < value.size(); ++i) {
    const std::string path = FieldPath(key) + "[" + std::to_string(i) + "]";
    const json& pair = value[i];
    if (!pair.is_array() || pair.size() != 2) throw DataError(file_, path, "must be an array of 2 numbers [x, y]");
    out.push_back({NumberAt(pair[0], path + "[0]"), NumberAt(pair[1], path + "[1]")});
  }
  return out;
}

std::vector<Vec3> JsonObject::Vector3List(std::string_view key, NumberRange range, size_t minCount, size_t maxCount) {
  const json& value = Member(key);
  if (!value.is_array()) Fail(key, "must be an array of [x, y, z] points");
  if (value.size() < minCount || value.size() > maxCount) {
    std::string rule = "must have ";
    rule += std::to_string(minCount);
    rule += "..";
    rule += std::to_string(maxCount);
    rule += " points (has ";
    rule += std::to_string(value.size());
    rule += ")";
    Fail(key, rule);
  }
  std::vector<Vec3> out(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    // The entry name, such as "points[2]", is passed in place of a key, so that Parse and Check
    // put the path of this object in front of it.
    std::string entry(key);
    entry += '[';
    entry += std::to_string(i);
    entry += ']';
    Parse(value[i], entry, out[i]);
    Check(entry, out[i], range);
  }
  return out;
}

std::vector<std::string> JsonObject::StringList(std::string_view key, size_t maxCount) {
  const json& value = Member(key);
  if (!value.is_array()) Fail(key, "must be an array of strings");
  // Only the upper limit is tested; an empty list is valid.
  if (value.size() > maxCount) Fail(key, "must have at most " + std::to_string(maxCount) + " entries");
  std::vector<std::string> out(value.size());
  for (size_t i = 0; i < value.size(); ++i) Parse(value[i], std::string(key) + "[" + std::to_string(i) + "]", out[i]);
  return out;
}

std::vector<int> JsonObject::IntList(std::string_view key, NumberRange range, size_t maxCount) {
  const json& value = Member(key);
  if (!value.is_array()) Fail(key, "must be an array of whole numbers");
  if (value.size() > maxCount) Fail(key, "must have at most " + std::to_string(maxCount) + " entries");
  std::vector<int> out;
  for (size_t i = 0; i < value.size(); ++i) {
    const std::string index = std::string(key) + "[" + std::to_string(i) + "]";
    int number = 0;
    Parse(value[i], index, number);
    // Follows the parse, which has already refused fractions and values too large for an int, so
    // the range sees a proper whole number.
    Check(index, number, range);
    out.push_back(number);
  }
  return out;
}

// Fails on the first key that no read has asked for, which turns a misspelt optional field into an
// error where its default would otherwise hide it. It looks at this object's own keys and not
// inside their values.
void JsonObject::RejectUnknownKeys() const {
  for (auto it = value_->begin(); it != value_->end(); ++it) {
    if (std::find(readKeys_.begin(), readKeys_.end(), it.key()) == readKeys_.end())
      Fail(it.key(), "is not a known field");
  }
}

}  // namespace fc
