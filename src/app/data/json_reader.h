#pragma once
// Typed, validating reads from a JSON document. Every failure is a
// DataError naming the file and the full path of the field, so one line
// tells the user exactly what to fix. Objects reject keys nobody asked for:
// a misspelt field is an error, not a silently ignored value.

#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "app/data/data_error.h"
#include "platform/core/color.h"
#include "platform/core/vec.h"

namespace fc {

// The smallest and the largest value a field may take, both included.
struct NumberRange {
  double min;
  double max;
};
constexpr NumberRange Range(double min, double max) { return {min, max}; }

// Reads and parses a whole file; a missing file, a file that is not a
// regular file or too large, a syntax error, a key given twice in one object
// and a number too large to hold are each a DataError. displayName is the
// name used in messages.
nlohmann::json ReadJsonFile(const std::filesystem::path& file, const std::string& displayName);

// One JSON object at a known path in a known file.
class JsonObject {
 public:
  // Fails unless value is an object.
  JsonObject(const nlohmann::json& value, std::string file, std::string path);

  // Required fields: absent or of the wrong type is an error.
  int Int(std::string_view key);
  float Float(std::string_view key);
  bool Bool(std::string_view key);
  std::string String(std::string_view key);
  Vec2 Vector2(std::string_view key);
  Vec3 Vector3(std::string_view key);
  Rgba Color(std::string_view key);
  JsonObject Object(std::string_view key);
  // Required numbers within a range.
  int Int(std::string_view key, NumberRange range);
  float Float(std::string_view key, NumberRange range);
  Vec3 Vector3(std::string_view key, NumberRange range);
  // An array of objects with minCount..maxCount entries.
  std::vector<JsonObject> Objects(std::string_view key, size_t minCount = 0, size_t maxCount = SIZE_MAX);
  std::vector<Vec2> Vector2List(std::string_view key);
  // An array of at most maxCount whole numbers, each within the range.
  std::vector<int> IntList(std::string_view key, NumberRange range, size_t maxCount = SIZE_MAX);

  // Optional fields: an absent key leaves target as it is (its documented
  // default); a present key must be valid.
  void Read(std::string_view key, int& target);
  void Read(std::string_view key, float& target);
  void Read(std::string_view key, bool& target);
  void Read(std::string_view key, std::string& target);
  void Read(std::string_view key, Vec3& target);
  void Read(std::string_view key, Rgba& target);
  // Optional numbers within a range: the value read, or the default when the
  // key is absent, must lie in the range (a default outside it makes the key
  // required). For a vector every component must.
  void Read(std::string_view key, int& target, NumberRange range);
  void Read(std::string_view key, float& target, NumberRange range);
  void Read(std::string_view key, Vec3& target, NumberRange range);
  bool Has(std::string_view key) const;
  // True when the key holds an array (for fields that take a number or a range).
  bool IsArray(std::string_view key) const;
  // Marks an optional key as known and tells whether it is present; for
  // optional sections read with Object / Objects.
  bool Optional(std::string_view key);

  // The keys of the object, for maps keyed by name.
  std::vector<std::string> Keys() const;

  // Range rules on a value already read, reported against the field.
  void RequireRange(std::string_view key, int value, int min, int max) const;
  void RequireAtLeast(std::string_view key, int value, int min) const;
  void RequireAtLeast(std::string_view key, float value, float min) const;
  void RequirePositive(std::string_view key, float value) const;
  void RequireInRange(std::string_view key, float value, NumberRange range) const;
  void RequireInRange(std::string_view key, int value, NumberRange range) const;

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
  void RequireComponentsInRange(std::string_view key, Vec3 value, NumberRange range) const;

  const nlohmann::json* value_;
  std::string file_;
  std::string path_;
  std::vector<std::string> readKeys_;
};

}  // namespace fc
