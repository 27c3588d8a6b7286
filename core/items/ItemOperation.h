#pragma once

#include "engine/DateTime.h"
#include "engine/TimeSpan.h"

// The changes an item operation makes; which fields each reads is told where the player record
// applies them (UserInfo::UpdateItem).
enum class ItemOperationType {
  LOCK = 0,
  UNLOCK = 1,
  INCREMENT_AMMO = 2,
  SET_DMG = 3,
  SET_RELOAD_TIME = 4,
  SET_FIRE_RATE = 5,
  SET_ACCURACY = 6,
  SET_RANGE = 7,
  SET_RECOIL = 8,
  SET_AMMO = 9,
  SET_PICKUP_VALUE = 10,
  INCREMENT_PICKUP_VALUE = 11,
  INCREMENT_PICKUP_OWNED = 12,
  DECREMENT_PICKUP_OWNED = 13,
  SET_PICKUP_OWNED = 14,
  INCREMENT_UPGRADED_TIMES = 15,
  INCREMENT_UPGRADED_RANK_COMPLETE_UPG = 16,
  INCREMENT_MULTIPLY_UPGRADE_PRICE = 17,
  BEGIN_UPGRADE_TIMER = 18,
  SET_RECENTLY_UNLOCKED = 19,
  SET_NEXT_UPGRADE_REQ_LVL = 20,
  ADD_TIME_EXPIRABLE = 21,
  SET_TIME_EXPIRABLE = 22,
};

// One change to an owned item. Fields a constructor does not take keep their defaults.
struct ItemOperation {
  ItemOperationType Type = ItemOperationType::LOCK;
  int Value = 0;
  bool BoolValue = false;
  engine::TimeSpan Span;
  engine::DateTime StartTime;

  ItemOperation() = default;
  explicit ItemOperation(ItemOperationType type) : Type(type) {}
  ItemOperation(ItemOperationType type, int value) : Type(type), Value(value) {}
  ItemOperation(ItemOperationType type, bool flag) : Type(type), BoolValue(flag) {}
  ItemOperation(ItemOperationType type, engine::TimeSpan span) : Type(type), Span(span) {}
  ItemOperation(ItemOperationType type, engine::DateTime start) : Type(type), StartTime(start) {}
  ItemOperation(ItemOperationType type, engine::DateTime start, engine::TimeSpan span, int value)
      : Type(type), Value(value), Span(span), StartTime(start) {}
};
