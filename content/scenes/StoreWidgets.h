#pragma once

#include <string>

#include "core/items/TransactionType.h"

namespace engine {
class GameObject;
}
class StoreButton;

// Builders for the widgets the store's screens share.
class StoreWidgets {
 public:
  StoreWidgets() = delete;

  // The child of that name, or a new button with the localised caption.
  static engine::GameObject &Child(engine::GameObject &parent, const std::string &name, const std::string &captionKey);
  // A store button with its price, amount, level-lock and timer labels.
  static StoreButton &StoreButtonOn(engine::GameObject &parent, const std::string &name, const std::string &captionKey,
                                    TransactionType kind, float x, float y);
  static engine::GameObject &Sprite(engine::GameObject &parent, const std::string &name, const std::string &sprite,
                                    int width, int height);
};
