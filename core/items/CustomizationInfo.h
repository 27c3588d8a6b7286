/*
 * Keeps a one-time purchase's slot kind, level requirement and prices in public fields and answers
 * the IUnlockable accessors straight from them, so a change made through either is seen by both.
 */
#pragma once

#include "core/items/BaseItem.h"
#include "core/items/IUnlockable.h"

// Head-wear, eye-wear, masks and weapon parts, bought once.
class CustomizationInfo : public BaseItem, public IUnlockable {
 public:
  enum class CustomItem {
    HEADGEAR = 0,
    EYEWEAR = 1,
    MASK = 2,
    WEAPON_SKIN = 3,
    WEAPON_SIGHTS = 4,
    WEAPON_RAILS_LEFT = 5,
    WEAPON_RAILS_RIGHT = 6,
    WEAPON_RAILS_BOTTOM = 7,
  };

  CustomItem ItemType = CustomItem::HEADGEAR;
  int UnlockLVLRequired = 0;
  int UnlockPriceCash = 0;
  int UnlockPriceGold = 0;
  int Value = 0;

  // The setters store whatever they are given, negative numbers included, so any range check is
  // the caller's.
  int GetUnlockPriceCash() const override { return UnlockPriceCash; }
  void SetUnlockPriceCash(int value) override { UnlockPriceCash = value; }
  int GetUnlockPriceGold() const override { return UnlockPriceGold; }
  void SetUnlockPriceGold(int value) override { UnlockPriceGold = value; }
  int GetUnlockLVLRequired() const override { return UnlockLVLRequired; }
  void SetUnlockLVLRequired(int value) override { UnlockLVLRequired = value; }
};
