#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <ostream>
#include <string>
#include <vector>

// The console report plus each benchmark's adjusted real time, so that a program can print its
// ratios against a baseline measured in the same run once every benchmark has finished.
class TimedReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && !run.error_occurred) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    Summarise(GetOutputStream(), times_);
  }

 protected:
  virtual void Summarise(std::ostream& out, const std::map<std::string, double>& times) = 0;

 private:
  std::map<std::string, double> times_;
};
