/*
 * Adds the two hit-effect tags to the engine's tag list.
 */
#include "core/Tags.h"

#include "engine/LayerMask.h"
#include "engine/TagManager.h"

#include <string>

void Tags::Register() {
  engine::TagManager::Add(std::string(NO_HIT_MARK));
  engine::TagManager::Add(std::string(FLESH));
}
