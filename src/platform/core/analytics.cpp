#include "platform/core/analytics.h"

#include <atomic>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <mutex>
#include <nlohmann/json.hpp>
#include <system_error>
#include <thread>

#include "platform/core/log.h"
#include "platform/core/threads.h"

namespace fc {

namespace fs = std::filesystem;
// Keeps members in the order written, so "event" leads every line.
using EventJson = nlohmann::ordered_json;

namespace {

const char* EnvOrNull(const char* name) {
  const char* value = std::getenv(name);
  return value != nullptr && value[0] != '\0' ? value : nullptr;
}

// The float's shortest text read back as a JSON number: 3 stays "3" rather
// than "3.0", and 0.1f is written "0.1".
EventJson ScoreNumber(float score) {
  if (!std::isfinite(score)) return nullptr;
  return EventJson::parse(FormatFloat(score));
}

std::string ToLine(const EventJson& event) { return event.dump(-1, ' ', false, EventJson::error_handler_t::replace); }

}  // namespace

// Owns the queue and the thread that drains it into the file. Where the
// build has no threads the line is appended at once on the calling thread
// (the browser's files live in memory, so that costs a frame nothing).
class Quorvel::Writer {
 public:
  explicit Writer(fs::path file) : file_(std::move(file)) {
    // Started once every member is constructed.
    if constexpr (kThreadsAvailable) thread_ = std::thread([this] { Run(); });
  }

  ~Writer() {
    if (!thread_.joinable()) return;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  void Push(std::string line) {
    if (!thread_.joinable()) {
      AppendNow(std::move(line));
      return;
    }
    {
      std::lock_guard<std::mutex> lock(mutex_);
      queue_.push_back(std::move(line));
      ++raised_;
    }
    wake_.notify_all();
  }

  void WaitUntilDone() {
    std::unique_lock<std::mutex> lock(mutex_);
    const std::size_t target = raised_;
    done_.wait(lock, [&] { return handled_ >= target; });
  }

  std::size_t written() const { return written_.load(); }
  std::size_t raised() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return raised_;
  }

 private:
  void AppendNow(std::string line) {
    std::deque<std::string> batch;
    batch.push_back(std::move(line));
    const std::lock_guard<std::mutex> lock(mutex_);
    ++raised_;
    Append(batch);
    handled_ += batch.size();
  }

  void Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
      if (queue_.empty()) return;
      std::deque<std::string> batch;
      batch.swap(queue_);
      lock.unlock();
      Append(batch);
      lock.lock();
      handled_ += batch.size();
      done_.notify_all();
    }
  }

  void Append(const std::deque<std::string>& batch) {
    if (!OpenOnce()) return;
    for (const std::string& line : batch) {
      out_ << line << '\n';
      out_.flush();
      if (!out_) {
        if (!writeFailureReported_) {
          LogError("could not write analytics events to '" + file_.string() +
                   "': " + std::error_code(errno, std::generic_category()).message());
          writeFailureReported_ = true;
        }
        out_.clear();
        continue;
      }
      written_.fetch_add(1);
    }
  }

  // The file is opened at the first event. A failure is final for this
  // facade: it is logged once and later events are dropped quietly.
  bool OpenOnce() {
    if (opened_) return out_.is_open();
    opened_ = true;
    std::string reason;
    const fs::path directory = file_.parent_path();
    std::error_code ec;
    if (!directory.empty()) fs::create_directories(directory, ec);
    if (ec) {
      reason = "cannot create directory '" + directory.string() + "': " + ec.message();
    } else {
      out_.open(file_, std::ios::out | std::ios::app | std::ios::binary);
      if (!out_.is_open()) reason = std::error_code(errno, std::generic_category()).message();
    }
    if (!reason.empty()) {
      LogError("could not open analytics file '" + file_.string() + "' (" + reason + "); events are dropped");
      return false;
    }
    return true;
  }

  const fs::path file_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::deque<std::string> queue_;
  std::size_t raised_ = 0;
  std::size_t handled_ = 0;
  bool stopping_ = false;
  std::atomic<std::size_t> written_{0};

  // Touched by the background thread only (or, with no thread, under the mutex).
  std::ofstream out_;
  bool opened_ = false;
  bool writeFailureReported_ = false;

  // Not started where the build has no threads.
  std::thread thread_;
};

Quorvel::Quorvel(fs::path file) : file_(std::move(file)), writer_(std::make_unique<Writer>(file_)) {}

Quorvel::~Quorvel() = default;

void Quorvel::GameStarted(std::string levelText) {
  EventJson event;
  event["event"] = "game_started";
  event["level"] = std::move(levelText);
  Raise(ToLine(event));
}

void Quorvel::GameFinished(float score, int level) {
  EventJson event;
  event["event"] = "game_finished";
  event["score"] = ScoreNumber(score);
  event["level"] = level;
  Raise(ToLine(event));
}

void Quorvel::Raise(std::string line) { writer_->Push(std::move(line)); }

void Quorvel::Flush() { writer_->WaitUntilDone(); }

std::size_t Quorvel::eventsWritten() const { return writer_->written(); }

std::size_t Quorvel::eventsRaised() const { return writer_->raised(); }

fs::path Quorvel::DefaultPath() {
  if (const char* explicitFile = EnvOrNull("FIRECREW_EVENTS")) return explicitFile;
  if (const char* state = EnvOrNull("XDG_STATE_HOME")) return fs::path(state) / "firecrew" / "events.jsonl";
  if (const char* home = EnvOrNull("HOME")) return fs::path(home) / ".local" / "state" / "firecrew" / "events.jsonl";
  return fs::path(".") / "firecrew-events.jsonl";
}

}  // namespace fc
