/*
 * Sorts samples into equal bins, so a percentile comes from summing counts up to a rank and
 * histograms merge bin by bin. Write and Read pass the total and then the bins as raw memory, so
 * both ends need the same layout.
 */
#include "bench/rooms/LatencyHistogram.h"

#include <algorithm>
#include <cmath>

#include "bench/rooms/Pipe.h"

void LatencyHistogram::Add(double ms) {
  const double bin = std::floor(ms / kBinMs);
  constexpr auto kLast = static_cast<double>(kBins - 1);
  // Clamped before the cast: 3000 ms would be bin 300000 and lands in 199999.
  ++counts_[bin <= 0 ? 0 : bin >= kLast ? kBins - 1 : static_cast<std::size_t>(bin)];
  ++total_;
}

void LatencyHistogram::Merge(const LatencyHistogram& other) {
  for (std::size_t i = 0; i < kBins; ++i) counts_[i] += other.counts_[i];
  total_ += other.total_;
}

double LatencyHistogram::Percentile(double p) const {
  if (total_ == 0) return -1;
  // Rounds up: the median of 5 samples is the third.
  const auto rank = std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::ceil(p * static_cast<double>(total_))));
  std::uint64_t seen = 0;
  for (std::size_t i = 0; i < kBins; ++i) {
    seen += counts_[i];
    if (seen >= rank) return static_cast<double>(i + 1) * kBinMs;
  }
  return static_cast<double>(kBins) * kBinMs;
}

bool LatencyHistogram::Write(int fd) const {
  return WriteAll(fd, &total_, sizeof total_) && WriteAll(fd, counts_.data(), counts_.size() * sizeof counts_[0]);
}

bool LatencyHistogram::Read(int fd) {
  return ReadAll(fd, &total_, sizeof total_) && ReadAll(fd, counts_.data(), counts_.size() * sizeof counts_[0]);
}
