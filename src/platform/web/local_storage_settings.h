#pragma once
// Settings kept in the browser's localStorage under one key. The whole
// document is written with one setItem, so a write is all or nothing; a
// refused write (storage full, storage off in a private window) leaves the
// previous document as it was. A stored text the store cannot use is
// reported once and stays stored until the next good write replaces it.

#include <filesystem>
#include <string>

#include "platform/core/settings_medium.h"

namespace fc {

class LocalStorageSettings final : public SettingsMedium {
 public:
  static constexpr const char* kDefaultKey = "firecrew.progress";

  explicit LocalStorageSettings(std::string key = kDefaultKey) : key_(std::move(key)), location_(key_) {}

  Stored Read() const override;
  SetAside PutAsideUnusable() override;
  std::string Replace(const std::string& text) override;
  const std::filesystem::path& location() const override { return location_; }
  std::string Describe() const override;

 private:
  std::string key_;
  std::filesystem::path location_;
};

}  // namespace fc
