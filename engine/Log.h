#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
  LogLevel level;
  std::string text;
};

// Process-wide log; every thread may log. Each line goes to every sink (captures are sinks) and,
// unless SetEchoToStderr(false), to stderr as well. Sinks run one line at a time; a sink may log,
// and such a line goes to stderr only, so that a sink never sees its own lines; a sink may not
// add or remove sinks.
class Log {
 public:
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // Lines below this level are dropped (default: Info, so everything is written).
  static void SetMinimumLevel(LogLevel level);
  // When false, nothing reaches stderr (captures still see every line).
  static void SetEchoToStderr(bool echo);

  using Sink = std::function<void(const LogEntry&)>;
  // Returns an id for RemoveSink.
  static int AddSink(Sink sink);
  static void RemoveSink(int id);
};

// Records every line written while it lives; tests read what was logged.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogEntry> Entries() const;
  bool Contains(std::string_view fragment) const;
  bool Contains(LogLevel level, std::string_view fragment) const;
  int Count(std::string_view fragment) const;
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogEntry> entries_;
  int sinkId_ = 0;
};

}  // namespace engine
