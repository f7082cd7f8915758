#pragma once
// Typed, validating reads from a JSON document. Every failure is a
// DataError naming the file and the full path of the field, so one line
// tells the user exactly what to fix. Objects reject keys nobody asked for:
// a misspelt field is an error, not a silently ignored value.
//
// A field, its place and its rule are one line:
//   object.Read("mass", body.mass, Range(0.01, 100000));   // optional
//   object.Require("count", walkers.count, Range(0, 64));  // must be given
// Read leaves the target as it is when the key is absent (its documented
// default), but a default that breaks the rule makes the key required.
// Targets are whole numbers, numbers, booleans, strings, Vec2 ([x, y]),
// Vec3 ([x, y, z]), Rgba ([r, g, b] or [r, g, b, a] in 0..1), settings
// structs (a nested object, read by the struct's ReadFields overload in
// namespace fc) and lists of settings structs (an array of objects, with
// Entries(min, max) as the rule).

#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "app/data/data_error.h"
#include "platform/core/color.h"
#include "platform/core/vec.h"

namespace fc {

// Rules a number (or each component of a vector) must keep. Text() is the
// rule as a message says it: "must be " + Text().

// The smallest and the largest value a field may take, both included.
struct NumberRange {
  double min;
  double max;
  bool Holds(double value) const { return value >= min && value <= max; }
  std::string Text() const;
};
constexpr NumberRange Range(double min, double max) { return {min, max}; }

// A smallest value, included.
struct LowerBound {
  double min;
  bool Holds(double value) const { return value >= min; }
  std::string Text() const;
};
constexpr LowerBound AtLeast(double min) { return {min}; }

// A value the field must exceed.
struct StrictLowerBound {
  double min;
  bool Holds(double value) const { return value > min; }
  std::string Text() const;
};
constexpr StrictLowerBound Above(double min) { return {min}; }

// No rule beyond the field's type.
struct AnyValue {
  bool Holds(double /*value*/) const { return true; }
};

// How many entries a list of settings may hold.
struct EntryCount {
  size_t min;
  size_t max;
};
constexpr EntryCount Entries(size_t min, size_t max = SIZE_MAX) { return {min, max}; }

// Reads and parses a whole file; a missing file, a file that is not a
// regular file or too large, a syntax error, a key given twice in one object
// and a number too large to hold are each a DataError. displayName is the
// name used in messages.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& displayName);

// The shortest text of a number in a message: whole numbers without a
// fraction, others in their float's shortest form where that reads back.
std::string NumberText(double value);

class JsonObject;

// Reads a whole file into a settings struct through its ReadFields; keys
// it does not read are errors.
template <typename Settings>
Settings ReadSettingsFile(const std::filesystem::path& file, const std::string& displayName);

// The value types read straight from one JSON value; anything else is a
// settings struct read by its ReadFields overload.
template <typename T>
inline constexpr bool kIsJsonValue =
    std::is_same_v<T, int> || std::is_same_v<T, float> || std::is_same_v<T, bool> || std::is_same_v<T, std::string> ||
    std::is_same_v<T, Vec2> || std::is_same_v<T, Vec3> || std::is_same_v<T, Rgba>;

// One JSON object at a known path in a known file.
class JsonObject {
 public:
  // Fails unless value is an object.
  JsonObject(const nlohmann::json& value, std::string file, std::string path);

  // An optional field: an absent key leaves target as it is, a present key
  // must be valid and keep the rule.
  template <typename T, typename Rule = AnyValue>
  void Read(std::string_view key, T& target, const Rule& rule = {}) {
    if (const nlohmann::json* member = FindMember(key)) {
      ReadValue(*member, key, target);
    } else if constexpr (!std::is_same_v<Rule, AnyValue>) {
      if (!Holds(target, rule)) Fail(key, "is required (" + std::string(Kind(target)) + " " + rule.Text() + ")");
    }
    Check(key, target, rule);
  }

  // A required field: absent, of the wrong type or breaking the rule is an
  // error.
  template <typename T, typename Rule = AnyValue>
  void Require(std::string_view key, T& target, const Rule& rule = {}) {
    ReadValue(Member(key), key, target);
    Check(key, target, rule);
  }

  // Lists of settings structs: each entry starts from the struct's defaults.
  template <typename T>
  void Read(std::string_view key, std::vector<T>& target, EntryCount count) {
    if (FindMember(key) != nullptr) Require(key, target, count);
  }
  template <typename T>
  void Require(std::string_view key, std::vector<T>& target, EntryCount count) {
    std::vector<T> entries;
    for (JsonObject& entry : Objects(key, count.min, count.max)) {
      T settings{};
      entry.ReadAll(settings);
      entries.push_back(std::move(settings));
    }
    target = std::move(entries);
  }

  // A word naming one of a few values, e.g. {{"alpha", Blend::Alpha},
  // {"additive", Blend::Additive}}; an absent key leaves the target as it is.
  // Any other word fails with the names allowed and the word given.
  template <typename T>
  void ReadChoice(std::string_view key, T& target, std::initializer_list<std::pair<const char*, T>> choices) {
    if (FindMember(key) != nullptr) RequireChoice(key, target, choices);
  }
  // The same for a word that must be given.
  template <typename T>
  void RequireChoice(std::string_view key, T& target, std::initializer_list<std::pair<const char*, T>> choices) {
    std::string word;
    Require(key, word);
    std::string rule = "must be ";
    size_t index = 0;
    for (const auto& [name, value] : choices) {
      if (word == name) {
        target = value;
        return;
      }
      if (index > 0) rule += index + 1 == choices.size() ? " or " : ", ";
      rule += name;
      ++index;
    }
    rule += " (is \"";
    rule += word;
    rule += "\")";
    Fail(key, rule);
  }

  // A required value returned rather than stored.
  template <typename T, typename Rule = AnyValue>
  T Get(std::string_view key, const Rule& rule = {}) {
    T value{};
    Require(key, value, rule);
    return value;
  }
  int Int(std::string_view key) { return Get<int>(key); }
  int Int(std::string_view key, NumberRange range) { return Get<int>(key, range); }
  float Float(std::string_view key) { return Get<float>(key); }
  float Float(std::string_view key, NumberRange range) { return Get<float>(key, range); }
  bool Bool(std::string_view key) { return Get<bool>(key); }
  std::string String(std::string_view key) { return Get<std::string>(key); }
  Vec2 Vector2(std::string_view key) { return Get<Vec2>(key); }
  Vec3 Vector3(std::string_view key) { return Get<Vec3>(key); }
  Vec3 Vector3(std::string_view key, NumberRange range) { return Get<Vec3>(key, range); }
  Rgba Color(std::string_view key) { return Get<Rgba>(key); }
  JsonObject Object(std::string_view key);
  // An array of objects with minCount..maxCount entries.
  std::vector<JsonObject> Objects(std::string_view key, size_t minCount = 0, size_t maxCount = SIZE_MAX);
  std::vector<Vec2> Vector2List(std::string_view key);
  // An array of minCount..maxCount [x, y, z] points, each component within
  // the range.
  std::vector<Vec3> Vector3List(std::string_view key, NumberRange range, size_t minCount, size_t maxCount);
  // An array of at most maxCount whole numbers, each within the range.
  std::vector<int> IntList(std::string_view key, NumberRange range, size_t maxCount = SIZE_MAX);
  // An array of at most maxCount strings.
  std::vector<std::string> StringList(std::string_view key, size_t maxCount = SIZE_MAX);

  // Reads a settings struct from this object's own fields and rejects the
  // keys it did not read.
  template <typename Settings>
  void ReadAll(Settings& settings) {
    ReadFields(*this, settings);
    RejectUnknownKeys();
  }

  bool Has(std::string_view key) const;
  // True when the key holds an array (for fields that take a number or a range).
  bool IsArray(std::string_view key) const;
  // Marks an optional key as known and tells whether it is present; for
  // optional sections read with Object / Objects.
  bool Optional(std::string_view key);

  // The keys of the object, for maps keyed by name.
  std::vector<std::string> Keys() const;

  // Rules on a value already read, reported against the field.
  template <typename Rule>
  void RequireRule(std::string_view key, double value, const Rule& rule) const {
    if (!rule.Holds(value)) Fail(key, "must be " + rule.Text() + " (is " + NumberText(value) + ")");
  }
  void RequireRange(std::string_view key, int value, int min, int max) const {
    RequireRule(key, value, Range(min, max));
  }
  void RequireAtLeast(std::string_view key, double value, double min) const { RequireRule(key, value, AtLeast(min)); }
  void RequirePositive(std::string_view key, double value) const { RequireRule(key, value, Above(0)); }
  void RequireInRange(std::string_view key, double value, NumberRange range) const { RequireRule(key, value, range); }

  // Fails on the first key that no read above touched.
  void RejectUnknownKeys() const;

  [[noreturn]] void Fail(std::string_view key, const std::string& rule) const;
  const std::string& file() const { return file_; }
  const std::string& path() const { return path_; }
  std::string FieldPath(std::string_view key) const;

 private:
  const nlohmann::json& Member(std::string_view key);
  const nlohmann::json* FindMember(std::string_view key);
  float NumberAt(const nlohmann::json& value, const std::string& path) const;

  // One JSON value into one target of each value type.
  void Parse(const nlohmann::json& value, std::string_view key, int& target) const;
  void Parse(const nlohmann::json& value, std::string_view key, float& target) const;
  void Parse(const nlohmann::json& value, std::string_view key, bool& target) const;
  void Parse(const nlohmann::json& value, std::string_view key, std::string& target) const;
  void Parse(const nlohmann::json& value, std::string_view key, Vec2& target) const;
  void Parse(const nlohmann::json& value, std::string_view key, Vec3& target) const;
  void Parse(const nlohmann::json& value, std::string_view key, Rgba& target) const;

  template <typename T>
  void ReadValue(const nlohmann::json& value, std::string_view key, T& target) const {
    if constexpr (kIsJsonValue<T>) {
      Parse(value, key, target);
    } else {
      JsonObject(value, file_, FieldPath(key)).ReadAll(target);
    }
  }

  // How a message names a value of the type, before its rule.
  static const char* Kind(int /*value*/) { return "a whole number"; }
  static const char* Kind(float /*value*/) { return "a number"; }
  static const char* Kind(Vec2 /*value*/) { return "[x, y]"; }
  static const char* Kind(Vec3 /*value*/) { return "[x, y, z]"; }

  template <typename Rule>
  static bool Holds(int value, const Rule& rule) {
    return rule.Holds(value);
  }
  template <typename Rule>
  static bool Holds(float value, const Rule& rule) {
    return rule.Holds(static_cast<double>(value));
  }
  template <typename Rule>
  static bool Holds(Vec2 value, const Rule& rule) {
    return Holds(value.x, rule) && Holds(value.y, rule);
  }
  template <typename Rule>
  static bool Holds(Vec3 value, const Rule& rule) {
    return Holds(value.x, rule) && Holds(value.y, rule) && Holds(value.z, rule);
  }

  // The rule on a value read or kept; a vector's components are named one
  // by one.
  template <typename T, typename Rule>
  void Check(std::string_view key, const T& value, const Rule& rule) const {
    if constexpr (std::is_same_v<Rule, AnyValue>) {
      return;
    } else if constexpr (std::is_same_v<T, Vec2>) {
      const float components[] = {value.x, value.y};
      CheckComponents(key, components, rule);
    } else if constexpr (std::is_same_v<T, Vec3>) {
      const float components[] = {value.x, value.y, value.z};
      CheckComponents(key, components, rule);
    } else {
      static_assert(std::is_same_v<T, int> || std::is_same_v<T, float>, "only numbers and vectors take a rule");
      RequireRule(key, static_cast<double>(value), rule);
    }
  }

  template <size_t N, typename Rule>
  void CheckComponents(std::string_view key, const float (&components)[N], const Rule& rule) const {
    for (size_t i = 0; i < N; ++i) {
      const auto component = static_cast<double>(components[i]);
      if (rule.Holds(component)) continue;
      throw DataError(file_, FieldPath(key) + "[" + std::to_string(i) + "]",
                      "must be " + rule.Text() + " (is " + NumberText(component) + ")");
    }
  }

  const nlohmann::json* value_;
  std::string file_;
  std::string path_;
  std::vector<std::string> readKeys_;
};

template <typename Settings>
Settings ReadSettingsFile(const std::filesystem::path& file, const std::string& displayName) {
  const nlohmann::json document = ReadJsonFile(file, displayName);
  JsonObject root(document, displayName, "");
  Settings settings{};
  root.ReadAll(settings);
  return settings;
}

}  // namespace fc
