#pragma once

#include <string_view>

// Object tags the hit effects look at.
class Tags {
 public:
  static constexpr std::string_view NO_HIT_MARK = "NoHitMark";
  static constexpr std::string_view FLESH = "Flesh";

  Tags() = delete;

  // Adds the tags to the engine's list (engine::TagManager). Called once at start-up.
  static void Register();
};
