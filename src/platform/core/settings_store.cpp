/*
 * Holds integer and float settings in two in-memory tables and mirrors them to a single JSON
 * document through a medium. Load replaces both tables with the stored document, the getters read
 * only memory, and each setter changes a table and then writes the whole document through Save.
 * The constructors do not read anything, so Load has to come before the first setter, or the
 * document written would lack the stored values. When an unusable document could not be put aside,
 * Load blocks writing and later changes live in memory only.
 */
#include "platform/core/settings_store.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/core/log.h"
#include "platform/core/settings_file.h"

namespace fc {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr const char* kIntMember = "int";
constexpr const char* kFloatMember = "float";

// Built with fmt rather than `"'" + std::string`: g++ 12 at -O3 raises a false
// -Wrestrict on that concatenation where it inlines it.
std::string Quoted(const fs::path& path) { return fmt::format("'{}'", path.string()); }

// nlohmann's messages start with an id in brackets that says nothing to a user.
std::string WithoutExceptionId(const std::string& message) {
  // Turns "[json.exception.parse_error.101] parse error at ..." into "parse error at ...". Text
  // without both the opening tag and the closing bracket passes through unchanged.
  const auto end = message.find("] ");
  return message.rfind("[json.exception.", 0) == 0 && end != std::string::npos ? message.substr(end + 2) : message;
}

const char* EnvOrNull(const char* name) {
  const char* value = std::getenv(name);
  // A variable set to an empty string counts as unset, so DefaultPath moves on to its next choice.
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// Checks the shape of the document and fills the tables; returns the first
// problem found, or nullopt when the document is usable.
std::optional<std::string> ReadTables(const Json& document, std::map<std::string, int, std::less<>>& ints,
                                      std::map<std::string, float, std::less<>>& floats) {
  if (!document.is_object()) return std::string("the top level is not an object");
  for (const auto& [name, member] : document.items()) {
    // One unknown member makes the whole document unusable, not just that member.
    if (name != kIntMember && name != kFloatMember) return "unknown member \"" + name + "\"";
    if (!member.is_object()) return "\"" + name + "\" is not an object";
  }
  if (const auto it = document.find(kIntMember); it != document.end()) {
    for (const auto& [key, value] : it->items()) {
      if (!value.is_number_integer()) return "\"int\" value \"" + key + "\" is not an integer";
      // The unsigned case is compared unsigned, because 18446744073709551615 read as a signed
      // 64-bit value would become -1 and pass. 2147483647 fits, 2147483648 does not.
      const bool fits = value.is_number_unsigned()
                            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                            : value.get<std::int64_t>() >= std::numeric_limits<int>::min() &&
                                  value.get<std::int64_t>() <= std::numeric_limits<int>::max();
      if (!fits) return "\"int\" value \"" + key + "\" is out of range";
      ints[key] = static_cast<int>(value.get<std::int64_t>());
    }
  }
  if (const auto it = document.find(kFloatMember); it != document.end()) {
    for (const auto& [key, value] : it->items()) {
      if (!value.is_number()) return "\"float\" value \"" + key + "\" is not a number";
      // Whole numbers such as 1 are accepted too. A value like 1e39 is a finite double but
      // infinite as a float, so the finite check follows the narrowing.
      const auto number = static_cast<float>(value.get<double>());
      if (!std::isfinite(number)) return "\"float\" value \"" + key + "\" is out of range";
      floats[key] = number;
    }
  }
  return std::nullopt;
}

// The double whose shortest text equals the float's shortest text, so the
// file says 0.4 rather than 0.4000000059604645 and still reads back exactly.
double ShortDouble(float value) { return std::strtod(FormatFloat(value).c_str(), nullptr); }

}  // namespace

SettingsStore::SettingsStore(fs::path file) : SettingsStore(std::make_unique<SettingsFile>(std::move(file))) {}

SettingsStore::SettingsStore(std::unique_ptr<SettingsMedium> medium) : medium_(std::move(medium)) {}

// Nothing needs saving here, since every setter has already called Save.
SettingsStore::~SettingsStore() = default;

void SettingsStore::Load() {
  ints_.clear();
  floats_.clear();
  writesBlocked_ = false;

  SettingsMedium::Stored stored = medium_->Read();
  // No document yet is a normal start: empty tables, writing allowed and no error logged.
  if (stored.state == SettingsMedium::Stored::State::Missing) return;
  std::string reason = std::move(stored.reason);
  if (stored.state == SettingsMedium::Stored::State::Read) {
    try {
      const Json document = Json::parse(stored.text);
      if (const auto problem = ReadTables(document, ints_, floats_)) {
        reason = *problem;
      } else {
        return;
      }
    } catch (const std::exception& e) {
      reason = WithoutExceptionId(e.what());
    }
  }
  // ReadTables fills the tables as it checks, so entries ahead of the bad one may already be in
  // them.
  ints_.clear();
  floats_.clear();
  // Keys and bytes quoted from the document stay on the one line of the report.
  reason = OneLineText(reason);

  // Must precede the log line, which ends with the report returned here.
  const SettingsMedium::SetAside setAside = medium_->PutAsideUnusable();
  writesBlocked_ = !setAside.writesAllowed;
  LogError(medium_->Describe() + " is unreadable (" + reason + ")" + setAside.report);
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
  const auto it = ints_.find(key);
  return it != ints_.end() ? it->second : fallback;
}

// The tables are not converted into each other: a key held as an integer gives the fallback here.
float SettingsStore::GetFloat(std::string_view key, float fallback) const {
  const auto it = floats_.find(key);
  return it != floats_.end() ? it->second : fallback;
}

bool SettingsStore::HasKey(std::string_view key) const {
  return ints_.find(key) != ints_.end() || floats_.find(key) != floats_.end();
}

void SettingsStore::SetInt(std::string_view key, int value) {
  // The last type set wins, so the key leaves the other table.
  if (const auto it = floats_.find(key); it != floats_.end()) floats_.erase(it);
  ints_.insert_or_assign(std::string(key), value);
  Save();
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  if (const auto it = ints_.find(key); it != ints_.end()) ints_.erase(it);
  floats_.insert_or_assign(std::string(key), value);
  if (!std::isfinite(value)) {
    LogError("setting \"" + std::string(key) + "\" is " + FormatFloat(value) + ", which " + Quoted(path()) +
             " cannot hold; it is kept for this session only");
  }
  Save();
}

void SettingsStore::Save() const {
  if (writesBlocked_) return;
  std::string failure;
  try {
    Json document = {{kIntMember, Json::object()}, {kFloatMember, Json::object()}};
    for (const auto& [key, value] : ints_) document[kIntMember][key] = value;
    for (const auto& [key, value] : floats_) {
      // JSON has no infinity or NaN. The library would write null, which ReadTables refuses,
      // costing the whole document at the next Load.
      if (std::isfinite(value)) document[kFloatMember][key] = ShortDouble(value);
    }
    // Invalid UTF-8 in a key is written as a replacement character instead of throwing, so one bad
    // key does not stop the others from being saved.
    failure = medium_->Replace(document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (failure.empty()) {
    // A successful write re-arms the report, so a run of failures logs one error.
    saveFailureReported_ = false;
  } else if (!saveFailureReported_) {
    saveFailureReported_ = true;
    LogError("could not save settings to " + Quoted(path()) + ": " + failure +
             "; the values are kept for this session, and later failures are not reported again");
  }
}

fs::path SettingsStore::DefaultPath() {
  if (const char* explicitFile = EnvOrNull("FIRECREW_PREFS")) return explicitFile;
  if (const char* config = EnvOrNull("XDG_CONFIG_HOME")) return fs::path(config) / "firecrew" / "prefs.json";
  if (const char* home = EnvOrNull("HOME")) return fs::path(home) / ".config" / "firecrew" / "prefs.json";
  return fs::path(".") / "firecrew-prefs.json";
}

}  // namespace fc
