#include "core/Tags.h"

#include "engine/Layers.h"

#include <string>

void Tags::Register() {
  engine::Tags::Add(std::string(NO_HIT_MARK));
  engine::Tags::Add(std::string(FLESH));
}
