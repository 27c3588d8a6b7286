#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

// What a quest, a daily reward, a level-up or an achievement tier gives: experience, currencies,
// an item with its amount, or a list of items. Stored in typed JSON as "Reward".
struct Reward {
  std::string ID;
  int XP = 0;
  int Cash = 0;
  int Gold = 0;
  std::string RewardItem;
  int AmountItem = 0;
  std::optional<std::vector<std::string>> _items;
  bool IsCollected = false;

  Reward() = default;
  Reward(int xp, int cash, int gold) : XP(xp), Cash(cash), Gold(gold) {}
  Reward(int cash, int gold) : Cash(cash), Gold(gold) {}
  explicit Reward(std::vector<std::string> items) : _items(std::move(items)) {}
  Reward(std::string id, int xp, int cash, int gold, std::string rewardItem)
      : ID(std::move(id)), XP(xp), Cash(cash), Gold(gold), RewardItem(std::move(rewardItem)) {}

  const std::optional<std::vector<std::string>>& GetItems() const { return _items; }

  // Teaches the typed-JSON serialiser the record; safe to call any number of times.
  static void RegisterType();
};
