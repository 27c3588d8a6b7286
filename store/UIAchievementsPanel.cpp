/*
 * Lists the achievements of one game type, or the daily challenges, as cards and pays out their
 * rewards. ShowView rebuilds the list by running Clear, Fill and RefreshAchievements in that
 * order, while OnEnable decides whether a rebuild or a plain refresh is enough. The cards hold
 * copies, so both refreshing and collecting find the manager's entry by its ID. The manager's
 * lists hold the real state: a reward is taken there first, then credited, saved and shown again.
 */
#include "store/UIAchievementsPanel.h"

#include "core/player/UserInfo.h"
#include "core/SoundManagerWrapper.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Transform.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "frontend/UITabManager.h"
#include "store/AchievementManager.h"
#include "store/UIAchievementItem.h"
#include "store/UIStore.h"
#include "ui/UILabel.h"

#include <algorithm>
#include <string>

// Gives null when there is no player or the player has no manager; the callers test for it.
Achievements::AchievementManager* UIAchievementsPanel::Manager() {
  UserInfo* player = UIStore::Player();
  return player ? player->AchievementMan.get() : nullptr;
}

void UIAchievementsPanel::OnEnable() {
  UIBaseStore::OnEnable();
  if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->RefreshStats();
  if (scrollViewItems && IsChallengePanel && Achievements::AchievementManager::NeedToGenerateNewChallenges()) {
    // Opened again on a later day: yesterday's cards would only be refreshed, never redrawn.
    ShowView(::GameType::LOCAL);
  } else if (scrollViewItems) {
    RefreshAchievements();
  } else {
    // The order is set only on the first opening, before any card exists, because cards are
    // created in list order and a refresh does not move them.
    if (Achievements::AchievementManager* manager = Manager()) manager->OrderCompletedOnTop();
    if (UITabManager* bar = tabs.Get()) bar->ActivateAchivz();
    else ShowView(::GameType::LOCAL);
  }
  AlphaTweenPanel();
  UpdateHeader();
}

void UIAchievementsPanel::UpdateHeader() {
  // The challenge panel has no such count, so its label is left alone.
  if (IsChallengePanel) return;
  Achievements::AchievementManager* manager = Manager();
  ui::UILabel* label = lblCompleted.Get();
  if (!manager || !label) return;
  // Counts over the whole list, whatever game type is on show: 3 finished out of 40 reads
  // "[3/40]".
  const auto done = std::count_if(manager->CurrentList.begin(), manager->CurrentList.end(),
                                  [](Achievements::Achievement& a) { return a.IsAllTiersCompleted(); });
  label->SetText(LocMan::Get("UI_ACHIEVEMENTS") + " [" + std::to_string(done) + "/" +
                 std::to_string(manager->CurrentList.size()) + "]");
}

void UIAchievementsPanel::ShowView(::GameType gameType) {
  Clear();
  Fill(gameType);
  RefreshAchievements();
}

void UIAchievementsPanel::Clear() {
  // Once the optional is set, even to an empty list, OnEnable takes the panel as opened before.
  if (!scrollViewItems) scrollViewItems.emplace();
  for (const auto& card : *scrollViewItems)
    if (UIAchievementItem* item = card.Get()) engine::Destroy(&item->gameObject());
  scrollViewItems->clear();
  if (engine::GameObject* row = baseItem.Get(); row && grid) row->transform().SetParent(&grid->transform());
}

void UIAchievementsPanel::Fill(::GameType gameType) {
  Achievements::AchievementManager* manager = Manager();
  if (!manager) {
    engine::Log::Error("FillScrollView: Achievements is null!");
    return;
  }
  scrollViewItems.emplace();
  BeforeAdd();
  std::vector<Achievements::Achievement> entries;
  if (IsChallengePanel) {
    // The loop below dereferences the challenges, so it relies on GetAllChallenges having filled
    // them.
    if (Achievements::AchievementManager::NeedToGenerateNewChallenges() || !manager->CurrentDailyChallenges)
      manager->GetAllChallenges();
    for (const auto& challenge : *manager->CurrentDailyChallenges)
      if (challenge.IsDailyChallenge) {
        engine::Log::Info("LoadAchievements: " + challenge.Title);
        entries.push_back(challenge);
      }
  } else {
    for (const auto& a : manager->CurrentList)
      if (!a.IsDailyChallenge && a.GameType == gameType) entries.push_back(a);
  }
  for (const auto& achievement : entries) {
    engine::GameObject* object = AddItem();
    // Without an object the filling stops, but AfterAdd still runs to match BeforeAdd.
    if (!object) break;
    object->SetActive(true);
    UIAchievementItem* card = object->GetComponent<UIAchievementItem>();
    if (!card) continue;
    // Init comes first because it gives the card the panel it needs for claiming.
    card->Init(*this, achievement);
    card->SetItem(achievement, IsChallengePanel);
    object->SetName(achievement.ID);
    scrollViewItems->emplace_back(*card);
  }
  AfterAdd();
}

void UIAchievementsPanel::RefreshAchievements() {
  Achievements::AchievementManager* manager = Manager();
  if (!manager || !scrollViewItems) return;
  for (const auto& ref : *scrollViewItems) {
    UIAchievementItem* card = ref.Get();
    if (!card) continue;
    const std::vector<Achievements::Achievement>* list =
        IsChallengePanel ? (manager->CurrentDailyChallenges ? &*manager->CurrentDailyChallenges : nullptr)
                         : &manager->CurrentList;
    const Achievements::Achievement* found = nullptr;
    if (list) {
      const auto it = std::find_if(list->begin(), list->end(),
                                   [&](const Achievements::Achievement& a) { return a.ID == card->Achievement.ID; });
      if (it != list->end()) found = &*it;
    }
    // One card without an entry ends the whole pass: the cards after it keep their old contents
    // and the grid is not recentred.
    if (!found) {
      engine::Log::Error("RefreshAchievements: achievement or challenege is null!");
      return;
    }
    card->SetItem(*found, IsChallengePanel);
  }
  RecenterGrid(0.4f);
}

void UIAchievementsPanel::CollectReward(UIAchievementItem* sender, engine::Transform* anchor) {
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_TRANSACTION, 1.0f);
  if (!sender) {
    engine::Log::Error("CollectReward: sender is null");
    return;
  }
  Achievements::AchievementManager* manager = Manager();
  // Points into the manager's own list, not at the card's copy, so that the collected state is
  // part of what SaveInstance stores.
  std::vector<Achievements::Achievement>* list =
      !manager ? nullptr
               : IsChallengePanel ? (manager->CurrentDailyChallenges ? &*manager->CurrentDailyChallenges : nullptr)
                                  : &manager->CurrentList;
  auto it = list ? std::find_if(list->begin(), list->end(),
                                [&](const Achievements::Achievement& a) { return a.ID == sender->Achievement.ID; })
                 : std::vector<Achievements::Achievement>::iterator{};
  // The missing list is tested first, since the iterator is then a default one that must not be
  // compared or used.
  if (!list || it == list->end()) {
    engine::Log::Error("CollectReward: achi is null");
    return;
  }
  const std::optional<Reward> reward = it->CollectCurrentReward();
  // With nothing to collect the method ends here, before the event, the money and the saves, so a
  // repeated click pays nothing.
  if (!reward) return;
  // The tier is read after collecting. An entry with ID "A" and tier 2 then sends "A:2".
  if (const auto& event = MenuServices::Current().designEventText)
    event("AchievementTierCompleted", it->ID + ":" + std::to_string(static_cast<int>(it->CurrentTier)));
  UIStore* store = nullptr;
  if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) store = menu->MainStore.Get();
  UserInfo* player = UIStore::Player();
  // The money goes through the store or straight to the player, never both, so it is credited
  // once.
  if (store) {
    store->AddSaveStats(CoinType::GOLD, reward->Gold, false);
    store->AddSaveStats(CoinType::CASH, reward->Cash, false);
  } else if (player) {
    player->AddCoinToInstance(CoinType::GOLD, reward->Gold);
    player->AddCoinToInstance(CoinType::CASH, reward->Cash);
  }
  UIStore::FloatCurrency(anchor, CoinType::CASH, "+" + std::to_string(reward->Cash));
  UIStore::FloatCurrency(anchor, CoinType::GOLD, "+" + std::to_string(reward->Gold));
  // Both saves follow the crediting, so the collected tier and the money are stored together.
  manager->SaveInstance();
  if (MenuManager* menu = engine::FindObjectOfType<MenuManager>()) menu->SaveStats();
  // Redraws the cards from the changed entry; the claim button stays if a further reward is
  // waiting.
  RefreshAchievements();
}
