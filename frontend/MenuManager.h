#pragma once

#include "core/items/CoinType.h"
#include "core/Singleton.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <memory>

class UIStore;
class UserInfo;

namespace ui {
class UILabel;
}

// The main menu's controller. This build carries the player record, its start-up hand-over
// from the backend client (profile data, version, the first save and push) and the header;
// the mission map, the quests and the panels come with the menu itself.
class MenuManager : public Singleton<MenuManager> {
 public:
  engine::Ref<ui::UILabel> lblPlayerName;
  engine::Ref<ui::UILabel> lblCash;
  engine::Ref<ui::UILabel> lblGeld;
  // The store screen; its scene content comes with the store.
  engine::Ref<UIStore> MainStore;
  // Built from the save store when the menu starts.
  std::shared_ptr<UserInfo> CurrentPlayer;
  bool finishedLoading = false;

  engine::Routine Init();
  void RefreshStats();
  // Stores the profile and pushes the changed keys.
  void SaveStats();
  void BeginSave() { SaveStats(); }
  // Takes an amount of a currency from the player, saves the profile and redraws the header
  // (the store screen's charge, used here by the paid name change).
  void SubtractSaveStats(CoinType coin, int amount, bool playSound);
  // Marks the store and equipment panels as covered while a popup is up.
  void SetStoreOverlays(bool covered) { storeCovered_ = covered; }
  bool StoreOverlays() const { return storeCovered_; }

  void Start() override;

 private:
  engine::Routine SaveRoutine();
  engine::Routine FinishLoading();

  bool storeCovered_ = false;
};
