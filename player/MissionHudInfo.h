#pragma once

#include <string>

// What the HUD reads of the running mission beside the session: the current objective's icon.
// The mission controller implements it next to its session.
class MissionHudInfo {
 public:
  virtual ~MissionHudInfo() = default;
  // Sprite name of the current quest kind's icon.
  virtual std::string CurrentGameIcon() const = 0;
};
