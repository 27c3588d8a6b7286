#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Latencies in bins of 10 microseconds up to two seconds (longer ones count in the last bin),
// so that a long run of many bots keeps its samples in a fixed space and processes can add
// theirs together.
class LatencyHistogram {
 public:
  static constexpr double kBinMs = 0.01;
  static constexpr std::size_t kBins = 200000;

  LatencyHistogram() : counts_(kBins, 0) {}

  void Add(double ms);
  void Merge(const LatencyHistogram& other);
  // The upper edge of the bin that holds the p-th fraction of the samples; -1 when empty.
  double Percentile(double p) const;
  std::uint64_t Count() const { return total_; }

  bool Write(int fd) const;
  bool Read(int fd);

 private:
  std::vector<std::uint32_t> counts_;
  std::uint64_t total_ = 0;
};
