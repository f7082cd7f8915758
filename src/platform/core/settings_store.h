#pragma once
// The settings store: integer and float values by key, kept in a JSON file
//   {"int": {"CurrentLevel": 3}, "float": {"CurrentPlayerSpeed": 9.5}}
//
// Every Set rewrites the whole file and swaps it in atomically, so a crash
// never leaves half a file behind. A failed write keeps the value in memory
// and is logged once, not at every later write that fails too. Temporary
// files that a crashed run left behind are removed at the first write. A file that cannot be read at Load is kept
// aside under a new name (prefs.json.broken, .broken-1, ...), reported in one
// error line, and the store starts empty. Nothing here throws.
//
// Used from the main thread only.

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace fc {

class SettingsStore {
 public:
  // Does not touch the disk; call Load to read the file.
  explicit SettingsStore(std::filesystem::path file);

  // Replaces the values in memory with those of the file. A missing file
  // gives an empty store and no message.
  void Load();

  int GetInt(std::string_view key, int fallback = 0) const;
  float GetFloat(std::string_view key, float fallback = 0.0f) const;
  // True when the key holds a value of either kind.
  bool HasKey(std::string_view key) const;

  // A key holds one kind of value: setting an int replaces a float under the
  // same key and vice versa.
  void SetInt(std::string_view key, int value);
  void SetFloat(std::string_view key, float value);

  const std::filesystem::path& path() const { return file_; }

  // $FIRECREW_PREFS, else $XDG_CONFIG_HOME/firecrew/prefs.json, else
  // $HOME/.config/firecrew/prefs.json, else ./firecrew-prefs.json.
  static std::filesystem::path DefaultPath();

 private:
  void Save() const;

  std::filesystem::path file_;
  std::map<std::string, int, std::less<>> ints_;
  std::map<std::string, float, std::less<>> floats_;
  // Set when an unreadable file could not be moved aside: writing would then
  // destroy it, so changes stay in memory for the rest of the session.
  bool writesBlocked_ = false;
  // Set while writes fail, so the failure is reported once.
  mutable bool saveFailureReported_ = false;
  mutable bool orphansRemoved_ = false;
};

}  // namespace fc
