#pragma once

#include <array>
#include <string_view>

// The object tags the local player looks at: what the use ray may use, what counts as an enemy,
// the pickups, and the surfaces that choose step and landing sounds.
class PlayerTags {
 public:
  static constexpr std::string_view USABLE = "Usable";
  static constexpr std::string_view NPC = "NPC";
  static constexpr std::string_view PICK_UP = "PickUp";
  static constexpr std::array<std::string_view, 6> SURFACES{"Stone", "Wood", "Glass", "Metal", "Dirt", "Water"};

  PlayerTags() = delete;

  // Adds the tags to the engine's list. Called once at start-up.
  static void Register();
};
