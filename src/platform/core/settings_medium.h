#pragma once
// Where a settings store keeps its one document: a file on disk
// (settings_file.h) or the browser's storage (platform/web). The store
// decides what the document says; the medium only reads it whole and
// replaces it whole, so a reader sees the old document or the new one,
// never a mix.

#include <filesystem>
#include <string>

namespace fc {

class SettingsMedium {
 public:
  struct Stored {
    enum class State { Missing, Read, Unreadable };
    State state = State::Missing;
    std::string text;    // the document, when Read
    std::string reason;  // why it could not be read, when Unreadable
  };

  // What became of a document the store could not use.
  struct SetAside {
    // False when writing would destroy the unusable document: changes then
    // stay in memory for the rest of the session.
    bool writesAllowed = true;
    // Completes the store's one error line ("; kept it as ... and started
    // from defaults").
    std::string report;
  };

  virtual ~SettingsMedium() = default;

  virtual Stored Read() const = 0;
  // The document read could not be used; called once, right after Read.
  virtual SetAside PutAsideUnusable() = 0;
  // Replaces the whole document. Returns an empty string on success, else
  // the reason, with the previous document left as it was.
  virtual std::string Replace(const std::string& text) = 0;

  // Where the document lives, as messages and summaries name it (a file's
  // path, or a storage key).
  virtual const std::filesystem::path& location() const = 0;
  // How the store's messages name the medium: "settings file '<path>'".
  virtual std::string Describe() const = 0;
};

}  // namespace fc
