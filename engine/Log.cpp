/*
 * Sends log lines that reach the minimum level to the registered sinks and, when echo is on, to
 * stderr. The settings and sinks share one recursive mutex, which Write holds while the sinks run.
 * LogCapture registers a sink that stores entries in its own list under a second mutex, so its
 * queries do not need the shared lock.
 */
#include "engine/Log.h"

#include "engine/GlobalState.h"

#include <atomic>
#include <cstdio>
#include <map>

namespace engine {
namespace {

struct LogState {
  // Recursive, so that a sink that logs does not deadlock; RemoveSink still waits for a sink
  // running on another thread.
  std::recursive_mutex mutex;
  std::map<int, Log::Sink> sinks;
  int nextId = 1;
  LogLevel minimum = LogLevel::Info;
  bool echo = true;
};

LogState& State() {
  static LogState state;
  return state;
}

// Captures and other sinks belong to the run that added them.
[[maybe_unused]] const bool kReset = GlobalState::Register("log sinks", [] {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.clear();
  s.minimum = LogLevel::Info;
  s.echo = true;
});

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warn] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}

}  // namespace

void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  // Set while this thread is running sinks. A line logged by a sink is still echoed but not handed
  // to the sinks again, which could recurse without end.
  thread_local bool inSink = false;
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  if (level < s.minimum) return;
  if (!inSink) {
    const LogEntry entry{level, std::string(text)};
    inSink = true;
    for (const auto& [id, sink] : s.sinks) sink(entry);
    inSink = false;
  }
  // The text is a view that need not end in a null character, so its length is passed with it.
  if (s.echo) std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::SetMinimumLevel(LogLevel level) {
  std::lock_guard lock(State().mutex);
  State().minimum = level;
}

void Log::SetEchoToStderr(bool echo) {
  std::lock_guard lock(State().mutex);
  State().echo = echo;
}

int Log::AddSink(Sink sink) {
  LogState& s = State();
  std::lock_guard lock(s.mutex);
  // Ids keep counting up even after the reset has cleared the sinks, so removing an old id later
  // does not take out a newer sink.
  const int id = s.nextId++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(int id) {
  std::lock_guard lock(State().mutex);
  State().sinks.erase(id);
}

LogCapture::LogCapture() {
  sinkId_ = Log::AddSink([this](const LogEntry& e) {
    std::lock_guard lock(mutex_);
    entries_.push_back(e);
  });
}

// RemoveSink waits for the shared mutex, so once it returns no other thread is still running the
// lambda that holds this.
LogCapture::~LogCapture() { Log::RemoveSink(sinkId_); }

std::vector<LogEntry> LogCapture::Entries() const {
  std::lock_guard lock(mutex_);
  return entries_;
}

bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }

bool LogCapture::Contains(LogLevel level, std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  for (const auto& e : entries_)
    if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
  return false;
}

// Counts entries, not occurrences: a fragment found twice in one entry adds 1.
int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (const auto& e : entries_)
    if (e.text.find(fragment) != std::string::npos) ++n;
  return n;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  entries_.clear();
}

}  // namespace engine
