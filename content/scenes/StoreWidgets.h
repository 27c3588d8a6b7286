#pragma once

#include <string>

#include "core/items/TransactionType.h"

namespace engine {
class GameObject;
}
class StoreButton;
class UIRankStars;
class UIStats;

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

  // The store's card template: a clickable card with name, icon, amount or time, lock, ribbon,
  // equipped mark and highlight. Registered once; returns its name.
  static const char *StoreCardTemplate();
  // A statistic list with its one template row (name, value bar, upgrade bar, value, gain); the
  // screen builds the other rows from it.
  static UIStats &StatRows(engine::GameObject &parent, const std::string &name, float x, float y);
  // A rank-star row with its one template star.
  static UIRankStars &RankStars(engine::GameObject &parent, const std::string &name, float x, float y);
  // The parent of the store's 3D previews: a "Rotate" child and one hidden model with a renderer
  // per weapon, pickup and customisation item of the title data's lists, named by item ID.
  static engine::GameObject &PreviewAnchor(engine::GameObject &parent, const std::string &name);
};
