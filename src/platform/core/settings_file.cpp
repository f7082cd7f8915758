#include "platform/core/settings_file.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

namespace fc {

namespace fs = std::filesystem;

namespace {

// Built with fmt rather than `"'" + std::string`: g++ 12 at -O3 raises a false
// -Wrestrict on that concatenation where it inlines it.
std::string Quoted(const fs::path& path) { return fmt::format("'{}'", path.string()); }

std::string ErrnoText(int error) { return std::error_code(error, std::generic_category()).message(); }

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

// The prefix of the temporary names the store is written through, built by
// appending: g++ 12 at -O3 raises a false -Wrestrict on `"." + std::string`.
std::string TemporaryPrefix(const fs::path& target) {
  std::string prefix(".");
  prefix += target.filename().string();
  prefix += ".tmp-";
  return prefix;
}

// The temporary name a run with this process id writes the store through.
fs::path TemporaryName(const fs::path& target, long pid) {
  return target.parent_path() / (TemporaryPrefix(target) + std::to_string(pid));
}

// Removes the temporary files of runs that ended before they could rename
// theirs (a crash or a kill during a write). Files of live processes stay:
// another instance may be writing right now.
void RemoveOrphanedTemporaries(const fs::path& target) {
  const std::string prefix = TemporaryPrefix(target);
  const fs::path directory = target.parent_path().empty() ? fs::path(".") : target.parent_path();
  std::error_code ec;
  for (fs::directory_iterator it(directory, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.rfind(prefix, 0) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) continue;
    const long pid = std::stol(digits);
    if (pid == static_cast<long>(::getpid())) continue;
    if (pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)) continue;
    std::error_code removeError;
    if (it->is_regular_file(removeError)) fs::remove(it->path(), removeError);
  }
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
  const fs::path temporary = TemporaryName(target, static_cast<long>(::getpid()));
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

}  // namespace

SettingsMedium::Stored SettingsFile::Read() const {
  Stored stored;
  std::error_code ec;
  if (fs::symlink_status(file_, ec).type() == fs::file_type::not_found) return stored;
  if (auto text = ReadWholeFile(file_, stored.reason)) {
    stored.state = Stored::State::Read;
    stored.text = std::move(*text);
  } else {
    stored.state = Stored::State::Unreadable;
  }
  return stored;
}

SettingsMedium::SetAside SettingsFile::PutAsideUnusable() {
  const auto keptName = FreeKeepAsideName(file_);
  std::error_code renameError;
  if (keptName) fs::rename(file_, *keptName, renameError);
  if (keptName && !renameError) return {true, "; kept it as " + Quoted(*keptName) + " and started from defaults"};
  return {false, " and could not be kept aside (" + (keptName ? renameError.message() : std::string("no free name")) +
                     "); started from defaults, changes will not be saved"};
}

std::string SettingsFile::Replace(const std::string& text) {
  if (!orphansRemoved_) {
    orphansRemoved_ = true;
    RemoveOrphanedTemporaries(file_);
  }
  return ReplaceFileAtomically(file_, text);
}

std::string SettingsFile::Describe() const { return "settings file " + Quoted(file_); }

}  // namespace fc
