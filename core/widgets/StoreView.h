#pragma once

#include "engine/Component.h"

class UIStoreItem;

// Base of the store screens that own item cards: what a card tells the screen that owns it.
class StoreView : public engine::Component {
 public:
  // The card was clicked; nullptr selects nothing.
  virtual void SetSelected(UIStoreItem* card) = 0;
  // A drag of the card list started.
  virtual void PlayMovingSound() = 0;
};
