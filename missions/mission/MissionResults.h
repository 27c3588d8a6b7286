#pragma once

#include <string>
#include <vector>

// One counter of the results popup: the label it counts up on, the step it counts by and the
// value it ends at.
struct MissionResultCounter {
  std::string ID;
  int DivideBy = 500;
  int CountValue = 0;
};

// What the results popup shows at a mission's end: the quest's title, the counters in queue
// order and the outcome.
struct MissionResults {
  std::string Title;
  std::vector<MissionResultCounter> Counters;
  bool Failed = false;
};
