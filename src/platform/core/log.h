#pragma once
// The platform log. Game code writes whole lines; it composes them with
// std::string and the Format* helpers below, so that no formatting library
// leaks into game headers. Lines go to stderr as "[info] text" or
// "[error] text"; the text itself is exactly what the caller passed. On a
// terminal each line first wipes an unfinished line (a progress display).
//
// Logging is thread-safe: a background thread may log while the main thread
// does.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace fc {

enum class LogLevel { Info, Error, Off };

// Lines below the level are dropped (Error hides info lines, Off hides all).
void SetLogLevel(LogLevel level);
LogLevel GetLogLevel();
// Accepts "info", "error" and "off"; leaves level untouched and returns false
// for anything else.
bool ParseLogLevel(std::string_view text, LogLevel& level);

void LogInfo(std::string_view line);
void LogError(std::string_view line);

// Shortest text that reads back as the same value: 0.1f -> "0.1", 2.0f -> "2".
std::string FormatFloat(float value);
std::string FormatFloat(double value);
std::string FormatInt(long long value);
// Text from outside (a key, a name, a token) made safe to put in one line:
// control characters are written as escapes (\n, \t, \x1b, ...).
std::string OneLineText(std::string_view text);

struct LogLine {
  LogLevel level = LogLevel::Info;
  std::string text;
};

// Records every line logged while it lives, in order, with its level. Lines
// hidden by the log level are not recorded. Meant for tests.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> lines() const;
  // True when some recorded line contains text.
  bool Contains(std::string_view text) const;
  // Number of recorded lines that contain text.
  std::size_t Count(std::string_view text) const;
  // Number of recorded lines at the level.
  std::size_t Count(LogLevel level) const;

 private:
  class Sink;
  std::shared_ptr<Sink> sink_;
};

}  // namespace fc
