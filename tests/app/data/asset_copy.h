#pragma once
// A copy of the shipped assets in a scratch folder that a test may edit
// through JSON pointers before loading it.

#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/core/scratch_directory.h"

namespace fc::testing {

inline std::string ReadWholeFileForTest(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AssetCopy {
 public:
  AssetCopy() : folder_("assets") {
    std::filesystem::copy(FIRECREW_TEST_ASSETS, folder_.path() / "assets", std::filesystem::copy_options::recursive);
  }

  std::filesystem::path directory() const { return folder_.path() / "assets"; }
  std::filesystem::path file(const std::string& relative) const { return directory() / relative; }
  const ScratchDirectory& scratch() const { return folder_; }

  nlohmann::json Read(const std::string& relative) const {
    std::ifstream in(file(relative));
    return nlohmann::json::parse(in);
  }
  void Write(const std::string& relative, const nlohmann::json& document) const {
    std::ofstream(file(relative)) << document.dump(2);
  }
  void WriteText(const std::string& relative, const std::string& text) const { std::ofstream(file(relative)) << text; }

  // Sets the value at pointer, or removes it when value is discarded.
  void Edit(const std::string& relative, const std::string& pointer, const nlohmann::json& value) const {
    nlohmann::json document = Read(relative);
    const nlohmann::json::json_pointer at(pointer);
    if (value.is_discarded())
      document.at(at.parent_pointer()).erase(at.back());
    else
      document[at] = value;
    Write(relative, document);
  }

 private:
  ScratchDirectory folder_;
};

}  // namespace fc::testing
