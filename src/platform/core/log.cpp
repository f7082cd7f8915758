#include "platform/core/log.h"

#include <fmt/format.h>
#include <spdlog/logger.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>

namespace fc {

namespace {

// The platform logger writes to stderr through a distributing sink, so that
// captures can attach and detach while other threads are logging.
struct PlatformLogger {
  std::shared_ptr<spdlog::sinks::dist_sink_mt> fanOut = std::make_shared<spdlog::sinks::dist_sink_mt>();
  std::shared_ptr<spdlog::logger> logger;

  PlatformLogger() {
    auto console = std::make_shared<spdlog::sinks::stderr_sink_mt>();
    // On a terminal a line starts by wiping whatever unfinished line stands
    // there (a progress line rewritten in place), so the two never mix.
    console->set_pattern(::isatty(STDERR_FILENO) == 1 ? "\r\x1b[K[%l] %v" : "[%l] %v");
    fanOut->add_sink(console);
    logger = std::make_shared<spdlog::logger>("firecrew", fanOut);
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::err);
  }
};

// Never destroyed: objects torn down at exit (a background writer, say) may
// still log after static destructors have started running.
PlatformLogger& Platform() {
  static PlatformLogger* const instance = new PlatformLogger();
  return *instance;
}

spdlog::level::level_enum ToSpdlog(LogLevel level) {
  switch (level) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Error:
      return spdlog::level::err;
    case LogLevel::Off:
      return spdlog::level::off;
  }
  return spdlog::level::info;
}

void Write(spdlog::level::level_enum level, std::string_view line) {
  Platform().logger->log(level, spdlog::string_view_t(line.data(), line.size()));
}

}  // namespace

void SetLogLevel(LogLevel level) { Platform().logger->set_level(ToSpdlog(level)); }

LogLevel GetLogLevel() {
  const auto level = Platform().logger->level();
  if (level == spdlog::level::off) return LogLevel::Off;
  if (level >= spdlog::level::err) return LogLevel::Error;
  return LogLevel::Info;
}

bool ParseLogLevel(std::string_view text, LogLevel& level) {
  if (text == "info") {
    level = LogLevel::Info;
  } else if (text == "error") {
    level = LogLevel::Error;
  } else if (text == "off") {
    level = LogLevel::Off;
  } else {
    return false;
  }
  return true;
}

void LogInfo(std::string_view line) { Write(spdlog::level::info, line); }
void LogError(std::string_view line) { Write(spdlog::level::err, line); }

// fmt's default presentation is the shortest text that round-trips.
std::string FormatFloat(float value) { return fmt::format("{}", value); }
std::string FormatFloat(double value) { return fmt::format("{}", value); }
std::string FormatInt(long long value) { return fmt::format("{}", value); }

std::string OneLineText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\t') {
      out += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      out += fmt::format("\\x{:02x}", byte);
    } else {
      out += c;
    }
  }
  return out;
}

// Keeps the bare message of each line, not the decorated console text.
class LogCapture::Sink : public spdlog::sinks::base_sink<std::mutex> {
 public:
  std::vector<LogLine> Snapshot() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

 protected:
  void sink_it_(const spdlog::details::log_msg& message) override {
    const LogLevel level = message.level >= spdlog::level::err ? LogLevel::Error : LogLevel::Info;
    lines_.push_back({level, std::string(message.payload.data(), message.payload.size())});
  }
  void flush_() override {}

 private:
  std::vector<LogLine> lines_;
};

LogCapture::LogCapture() : sink_(std::make_shared<Sink>()) { Platform().fanOut->add_sink(sink_); }

LogCapture::~LogCapture() { Platform().fanOut->remove_sink(sink_); }

std::vector<LogLine> LogCapture::lines() const { return sink_->Snapshot(); }

bool LogCapture::Contains(std::string_view text) const { return Count(text) > 0; }

std::size_t LogCapture::Count(std::string_view text) const {
  const auto recorded = sink_->Snapshot();
  return static_cast<std::size_t>(std::count_if(recorded.begin(), recorded.end(), [&](const LogLine& line) {
    return line.text.find(text) != std::string::npos;
  }));
}

std::size_t LogCapture::Count(LogLevel level) const {
  const auto recorded = sink_->Snapshot();
  return static_cast<std::size_t>(
      std::count_if(recorded.begin(), recorded.end(), [&](const LogLine& line) { return line.level == level; }));
}

}  // namespace fc
