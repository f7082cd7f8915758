#pragma once
// The settings store: integer and float values by key, kept as one JSON
// document
//   {"int": {"CurrentLevel": 3}, "float": {"CurrentPlayerSpeed": 9.5}}
// in a medium: a file (settings_file.h) unless another is given, such as the
// browser's storage.
//
// Every Set replaces the whole document at once, so a crash never leaves half
// of one behind. A failed write keeps the value in memory and is logged once,
// not at every later write that fails too. A document that cannot be read at
// Load is reported in one error line and put aside as the medium does it (a
// file is kept under a new name, prefs.json.broken, .broken-1, ...), and the
// store starts empty. Nothing here throws.
//
// Used from the main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/settings_medium.h"

namespace fc {

class SettingsStore {
 public:
  // Kept in this file. Does not touch the disk; call Load to read the file.
  explicit SettingsStore(std::filesystem::path file);
  explicit SettingsStore(std::unique_ptr<SettingsMedium> medium);
  ~SettingsStore();
  SettingsStore(const SettingsStore&) = delete;
  SettingsStore& operator=(const SettingsStore&) = delete;

  // Replaces the values in memory with those of the document. A missing
  // document gives an empty store and no message.
  void Load();

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  // True when the key holds a value of either kind.
  bool HasKey(std::string_view key) const;

  // A key holds one kind of value: setting an int replaces a float under the
  // same key and vice versa.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);

  // The file's path, or where another medium keeps the document.
  const std::filesystem::path& path() const { return medium_->location(); }

  // $FIRECREW_PREFS, else $XDG_CONFIG_HOME/firecrew/prefs.json, else
  // $HOME/.config/firecrew/prefs.json, else ./firecrew-prefs.json.
  static std::filesystem::path DefaultPath();

 private:
  void Save() const;

  std::unique_ptr<SettingsMedium> medium_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
  // Set when an unreadable document could not be put aside: writing would
  // then destroy it, so changes stay in memory for the rest of the session.
  bool writesBlocked_ = false;
  // Set while writes fail, so the failure is reported once.
  mutable bool saveFailureReported_ = false;
};

}  // namespace fc
