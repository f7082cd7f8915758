#pragma once
// The publisher analytics facade. Each event becomes one JSON line appended to
// a local file (never the network):
//   {"event":"game_started","level":"3"}
//   {"event":"game_finished","score":3,"level":3}
// Raising an event only queues the line; a background thread appends it, so a
// frame never waits for the disk. A build without threads (the browser's,
// whose files are in memory) appends it at once. A file that cannot be opened is reported in
// one error line and its events are dropped.

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace fc {

class Quorvel {
 public:
  explicit Quorvel(std::filesystem::path file);
  // Writes everything still queued, then stops the background thread.
  ~Quorvel();
  Quorvel(const Quorvel&) = delete;
  Quorvel& operator=(const Quorvel&) = delete;

  // levelText is the level number as decimal text.
  void GameStarted(std::string levelText);
  // A score that is not finite is written as null.
  void GameFinished(float score, int level);

  // Blocks until every event raised so far has been written or dropped.
  void Flush();

  // Lines actually appended to the file.
  std::size_t eventsWritten() const;
  // Events raised, written or not.
  std::size_t eventsRaised() const;
  const std::filesystem::path& path() const { return file_; }

  // $FIRECREW_EVENTS, else $XDG_STATE_HOME/firecrew/events.jsonl, else
  // $HOME/.local/state/firecrew/events.jsonl, else ./firecrew-events.jsonl.
  static std::filesystem::path DefaultPath();

 private:
  class Writer;

  void Raise(std::string line);

  std::filesystem::path file_;
  std::unique_ptr<Writer> writer_;
};

}  // namespace fc
