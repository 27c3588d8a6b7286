/*
 * Checks that a LogCapture gathers lines from several threads while it lives, and that a sink may
 * log from within its own call. The echo to stderr is a static setting, so each test turns it back
 * on at the end.
 */
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(Log, CaptureSeesLinesFromEveryThreadAndStopsWhenGone) {
  engine::Log::SetEchoToStderr(false);
  {
    engine::LogCapture capture;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
      threads.emplace_back([t] {
        for (int i = 0; i < 100; ++i) engine::Log::Warning("worker " + std::to_string(t));
      });
    for (auto& th : threads) th.join();
    engine::Log::Error("done");
    // 4 threads with 100 lines each. The joins must come first, or some lines might not be written
    // yet.
    EXPECT_EQ(capture.Count("worker"), 400);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "done"));
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Info, "done"));
  }
  engine::LogCapture later;
  EXPECT_FALSE(later.Contains("worker"));
  engine::Log::SetEchoToStderr(true);
}

TEST(Log, ASinkThatLogsNeitherDeadlocksNorSeesItsOwnLines) {
  engine::Log::SetEchoToStderr(false);
  engine::LogCapture capture;
  int calls = 0;
  const int id = engine::Log::AddSink([&](const engine::LogEntry& entry) {
    ++calls;
    engine::Log::Info("sink saw: " + entry.text);
  });
  engine::Log::Warning("outer");
  engine::Log::RemoveSink(id);
  // One call, for "outer"; a nested line that came back here would raise the count.
  EXPECT_EQ(calls, 1);
  EXPECT_TRUE(capture.Contains("outer"));
  EXPECT_FALSE(capture.Contains("sink saw")) << "a sink's own lines reach no sink";
  engine::Log::SetEchoToStderr(true);
}
