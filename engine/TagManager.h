#pragma once

#include <string>
#include <string_view>

namespace engine {

// Tags an object may carry. Built-in: "Untagged", "Respawn", "Finish", "EditorOnly",
// "MainCamera", "Player", "GameController"; the game adds its own.
class TagManager {
 public:
  static void Add(std::string tag);
  static bool Exists(std::string_view tag);
};

}  // namespace engine
