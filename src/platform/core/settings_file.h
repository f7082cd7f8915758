#pragma once
// Settings kept in a JSON file. Every replacement writes a temporary file
// next to the target, syncs it and renames it over the target; temporary
// files that a crashed run left behind are removed at the first write. A
// file that cannot be used is kept aside under a new name (prefs.json.broken,
// .broken-1, ...); when it cannot be, writes stop so that it is not lost.

#include <filesystem>
#include <memory>

#include "platform/core/settings_medium.h"

namespace fc {

class SettingsFile final : public SettingsMedium {
 public:
  // Does not touch the disk.
  explicit SettingsFile(std::filesystem::path file) : file_(std::move(file)) {}

  Stored Read() const override;
  SetAside PutAsideUnusable() override;
  std::string Replace(const std::string& text) override;
  const std::filesystem::path& location() const override { return file_; }
  std::string Describe() const override;

 private:
  std::filesystem::path file_;
  bool orphansRemoved_ = false;
};

}  // namespace fc
