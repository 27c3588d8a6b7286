/*
 * Adds the player's tags to the engine's tag list, making a string from each view.
 */
#include "player/manager/PlayerTags.h"

#include "engine/TagManager.h"

#include <string>

void PlayerTags::Register() {
  engine::TagManager::Add(std::string(USABLE));
  engine::TagManager::Add(std::string(NPC));
  engine::TagManager::Add(std::string(PICK_UP));
  for (std::string_view surface : SURFACES) engine::TagManager::Add(std::string(surface));
}
