#include "platform/core/settings_store.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <sstream>
#include <system_error>

#include "platform/core/log.h"

namespace fc {

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

constexpr const char* kIntMember = "int";
constexpr const char* kFloatMember = "float";

// Built with fmt rather than `"'" + std::string`: g++ 12 at -O3 raises a false
// -Wrestrict on that concatenation where it inlines it.
std::string Quoted(const fs::path& path) { return fmt::format("'{}'", path.string()); }

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

// nlohmann's messages start with an id in brackets that says nothing to a user.
std::string WithoutExceptionId(const std::string& message) {
  const auto end = message.find("] ");
  return message.rfind("[json.exception.", 0) == 0 && end != std::string::npos ? message.substr(end + 2) : message;
}

const char* EnvOrNull(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// Reads the whole file; on failure returns nullopt and sets reason.
std::optional<std::string> ReadWholeFile(const fs::path& file, std::string& reason) {
  std::error_code ec;
  const fs::file_status status = fs::status(file, ec);
  if (ec) {
    reason = ec.message();
    return std::nullopt;
  }
  if (!fs::is_regular_file(status)) {
    reason = "not a regular file";
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    reason = "cannot open: " + ErrnoText(errno);
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  if (in.bad()) {
    reason = "read failed: " + ErrnoText(errno);
    return std::nullopt;
  }
  return std::move(text).str();
}

// Checks the shape of the document and fills the tables; returns the first
// problem found, or nullopt when the document is usable.
std::optional<std::string> ReadTables(const Json& document, std::map<std::string, int, std::less<>>& ints,
                                      std::map<std::string, float, std::less<>>& floats) {
  if (!document.is_object()) return std::string("the top level is not an object");
  for (const auto& [name, member] : document.items()) {
    if (name != kIntMember && name != kFloatMember) return "unknown member \"" + name + "\"";
    if (!member.is_object()) return "\"" + name + "\" is not an object";
  }
  if (const auto it = document.find(kIntMember); it != document.end()) {
    for (const auto& [key, value] : it->items()) {
      if (!value.is_number_integer()) return "\"int\" value \"" + key + "\" is not an integer";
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
      const auto number = static_cast<float>(value.get<double>());
      if (!std::isfinite(number)) return "\"float\" value \"" + key + "\" is out of range";
      floats[key] = number;
    }
  }
  return std::nullopt;
}

// The first of name.broken, name.broken-1, name.broken-2, ... that is free.
std::optional<fs::path> FreeKeepAsideName(const fs::path& file) {
  constexpr int kMaxAttempts = 10000;
  for (int attempt = 0; attempt < kMaxAttempts; ++attempt) {
    fs::path candidate = file;
    candidate += attempt == 0 ? std::string(".broken") : ".broken-" + std::to_string(attempt);
    std::error_code ec;
    if (fs::symlink_status(candidate, ec).type() == fs::file_type::not_found) return candidate;
  }
  return std::nullopt;
}

bool WriteAll(int fd, const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t written = ::write(fd, text.data() + done, text.size() - done);
    if (written < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += static_cast<std::size_t>(written);
  }
  return true;
}

// Makes the rename itself durable; a failure here loses nothing already on disk.
void SyncDirectory(const fs::path& directory) {
  const int fd = ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// Writes text to a temporary file next to target, syncs it and renames it over
// target, so readers see the old file or the new one, never a mix. Returns an
// empty string on success, else the reason.
std::string ReplaceFileAtomically(const fs::path& target, const std::string& text) {
  const fs::path directory = target.parent_path();
  if (!directory.empty()) {
    std::error_code ec;
    fs::create_directories(directory, ec);
    if (ec) return "cannot create directory " + Quoted(directory) + ": " + ec.message();
  }
  const fs::path temporary = directory / ("." + target.filename().string() + ".tmp-" + std::to_string(::getpid()));
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return "cannot create " + Quoted(temporary) + ": " + ErrnoText(errno);

  std::string failure;
  if (!WriteAll(fd, text)) {
    failure = "write failed: " + ErrnoText(errno);
  } else if (::fsync(fd) != 0) {
    failure = "sync failed: " + ErrnoText(errno);
  }
  if (::close(fd) != 0 && failure.empty()) failure = "close failed: " + ErrnoText(errno);
  if (failure.empty() && ::rename(temporary.c_str(), target.c_str()) != 0) {
    failure = "cannot replace the file: " + ErrnoText(errno);
  }
  if (!failure.empty()) {
    ::unlink(temporary.c_str());
    return failure;
  }
  SyncDirectory(directory);
  return {};
}

// The double whose shortest text equals the float's shortest text, so the
// file says 0.4 rather than 0.4000000059604645 and still reads back exactly.
double ShortDouble(float value) { return std::strtod(FormatFloat(value).c_str(), nullptr); }

}  // namespace

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {}

void SettingsStore::Load() {
  ints_.clear();
  floats_.clear();
  writesBlocked_ = false;

  std::error_code ec;
  if (fs::symlink_status(file_, ec).type() == fs::file_type::not_found) return;

  std::string reason;
  if (const auto text = ReadWholeFile(file_, reason)) {
    try {
      const Json document = Json::parse(*text);
      if (const auto problem = ReadTables(document, ints_, floats_)) {
        reason = *problem;
      } else {
        return;
      }
    } catch (const std::exception& e) {
      reason = WithoutExceptionId(e.what());
    }
  }
  ints_.clear();
  floats_.clear();

  const auto keptName = FreeKeepAsideName(file_);
  std::error_code renameError;
  if (keptName) fs::rename(file_, *keptName, renameError);
  if (keptName && !renameError) {
    LogError("settings file " + Quoted(file_) + " is unreadable (" + reason + "); kept it as " + Quoted(*keptName) +
             " and started from defaults");
    return;
  }
  writesBlocked_ = true;
  LogError("settings file " + Quoted(file_) + " is unreadable (" + reason + ") and could not be kept aside (" +
           (keptName ? renameError.message() : std::string("no free name")) +
           "); started from defaults, changes will not be saved");
}

int SettingsStore::GetInt(std::string_view key, int fallback) const {
  const auto it = ints_.find(key);
  return it != ints_.end() ? it->second : fallback;
}

float SettingsStore::GetFloat(std::string_view key, float fallback) const {
  const auto it = floats_.find(key);
  return it != floats_.end() ? it->second : fallback;
}

bool SettingsStore::HasKey(std::string_view key) const {
  return ints_.find(key) != ints_.end() || floats_.find(key) != floats_.end();
}

void SettingsStore::SetInt(std::string_view key, int value) {
  if (const auto it = floats_.find(key); it != floats_.end()) floats_.erase(it);
  ints_.insert_or_assign(std::string(key), value);
  Save();
}

void SettingsStore::SetFloat(std::string_view key, float value) {
  if (const auto it = ints_.find(key); it != ints_.end()) ints_.erase(it);
  floats_.insert_or_assign(std::string(key), value);
  if (!std::isfinite(value)) {
    LogError("setting \"" + std::string(key) + "\" is " + FormatFloat(value) + ", which " + Quoted(file_) +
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
      if (std::isfinite(value)) document[kFloatMember][key] = ShortDouble(value);
    }
    failure = ReplaceFileAtomically(file_, document.dump(2, ' ', false, Json::error_handler_t::replace) + "\n");
  } catch (const std::exception& e) {
    failure = e.what();
  }
  if (!failure.empty()) LogError("could not save settings to " + Quoted(file_) + ": " + failure);
}

fs::path SettingsStore::DefaultPath() {
  if (const char* explicitFile = EnvOrNull("FIRECREW_PREFS")) return explicitFile;
  if (const char* config = EnvOrNull("XDG_CONFIG_HOME")) return fs::path(config) / "firecrew" / "prefs.json";
  if (const char* home = EnvOrNull("HOME")) return fs::path(home) / ".config" / "firecrew" / "prefs.json";
  return fs::path(".") / "firecrew-prefs.json";
}

}  // namespace fc
