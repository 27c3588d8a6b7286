#pragma once

#include "engine/Component.h"

// Where a supply of a collect quest may appear.
class ItemSpawnPoint : public engine::Component {
 public:
  bool IsOccupied = false;
};
