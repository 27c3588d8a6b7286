/*
 * Holds the three reward presets as function-local statics, built on first call and shared by
 * reference with every caller.
 */
#include "missions/quests/PredefinedQuests.h"

const Reward& PredefinedQuests::Rewards::EASY_REWARD() {
  static const Reward reward(350, 1500, 1);
  return reward;
}

const Reward& PredefinedQuests::Rewards::MEDIUM_REWARD() {
  static const Reward reward(550, 3500, 2);
  return reward;
}

const Reward& PredefinedQuests::Rewards::HARD_REWARD() {
  static const Reward reward(850, 5000, 3);
  return reward;
}
