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
    EXPECT_EQ(capture.Count("worker"), 400);
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "done"));
    EXPECT_FALSE(capture.Contains(engine::LogLevel::Info, "done"));
  }
  engine::LogCapture later;
  EXPECT_FALSE(later.Contains("worker"));
  engine::Log::SetEchoToStderr(true);
}
