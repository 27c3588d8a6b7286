#pragma once

#include "core/Singleton.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <memory>
#include <mutex>

namespace ui {
class UILabel;
}
class PickupInfo;

// The menu's VIP display: the time left while the player's "double_money" item runs, else the
// VIP buy button; and whether VIP is active, which doubles daily claims.
class UIVIPUpdate : public Singleton<UIVIPUpdate> {
 public:
  static constexpr const char* VIP_ID = "double_money";

  engine::Ref<ui::UILabel> lblExpiration;
  engine::Ref<engine::GameObject> btnBuyVip;
  bool update = false;

  // Looks the VIP item up again (on a worker thread) in the menu's current player.
  void UpdateItem();
  bool IsActive() const;
  // One turn of the display, as the refresh loop runs it every 0.9 s.
  void Refresh();

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine UpdateItemRoutine();
  engine::Routine Loop();
  std::shared_ptr<PickupInfo> Vip() const;
  void SetVip(std::shared_ptr<PickupInfo> vip);

  mutable std::mutex mutex_;
  std::shared_ptr<PickupInfo> vip_;
};
