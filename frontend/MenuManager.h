#pragma once

#include "core/Singleton.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace ui {
class UILabel;
}

// The main menu's controller. This build carries its start-up hand-over from the backend
// client (profile data, version, the first save and push) and the header's name; the
// mission map, the player record and the panels come with the menu itself.
class MenuManager : public Singleton<MenuManager> {
 public:
  engine::Ref<ui::UILabel> lblPlayerName;
  bool finishedLoading = false;

  engine::Routine Init();
  void RefreshStats();
  // Stores the profile and pushes the changed keys.
  void SaveStats();
  void BeginSave() { SaveStats(); }
  // Marks the store and equipment panels as covered while a popup is up.
  void SetStoreOverlays(bool covered) { storeCovered_ = covered; }
  bool StoreOverlays() const { return storeCovered_; }

  void Start() override;

 private:
  engine::Routine SaveRoutine();
  engine::Routine FinishLoading();

  bool storeCovered_ = false;
};
