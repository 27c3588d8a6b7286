/*
 * Carries out the buttons of the debug panel: a click message reaches OnClick, which compares the
 * name of its own object with fixed button names and runs the matching branch. The first four
 * names work without a player record; the others change the menu's current record in memory and
 * mostly hand over to the menu to save or redraw it. The two spawn methods share lastRagdoll_,
 * which lets blood appear where the newest ragdoll copy is now.
 */
#include "frontend/DebugManager.h"

#ifndef NDEBUG

#include "backend/CloudManager.h"
#include "core/GameType.h"
#include "core/Helpers.h"
#include "core/player/UserInfo.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "ui/UILabel.h"

#include <string_view>

namespace {

struct StatDraw {
  GameType type;
  std::string_view stat;
  int upper;
};

// A stat name may stand here once for each game type, as tot_kills and tot_deaths do, because the
// type and the name together select the counter. The last number is the upper bound passed to a
// random draw that starts at 2.
constexpr StatDraw kStatDraws[] = {
    {GameType::NETWORK, "tot_headshots", 4335},  {GameType::NETWORK, "tot_kills", 4353},
    {GameType::NETWORK, "tot_deaths", 4355},     {GameType::LOCAL, "tot_deaths", 4335},
    {GameType::LOCAL, "tot_kills", 4355},        {GameType::LOCAL, "tot_cash", 4335},
    {GameType::LOCAL, "tot_missions_played", 4335}, {GameType::LOCAL, "tot_missions_won", 4355},
};

}  // namespace

const engine::MessageTable* DebugManager::Messages() const {
  // Built on the first call and shared by every instance; being static, it outlives the call, so
  // the returned pointer stays valid.
  static const auto table = engine::MessageTable::Of<DebugManager>({{"OnClick", &DebugManager::OnClick}});
  return &table;
}

void DebugManager::SaveAndRefresh() {
  // SaveStats may finish later, on a worker. The redraw need not wait for it, because RefreshStats
  // reads the record in memory.
  if (MenuManager* menu = MenuManager::Instance()) {
    menu->SaveStats();
    menu->RefreshStats();
  }
}

void DebugManager::OnClick() {
  const std::string& name = gameObject().name();
  if (name.empty()) return;
  MenuManager* menu = engine::FindObjectOfType<MenuManager>();
  // A non-null player implies a non-null menu, so the branches after the player check use menu
  // without testing it again.
  UserInfo* player = menu ? menu->CurrentPlayer.get() : nullptr;
  MenuServices& services = MenuServices::Current();
  if (name == "btnRigid") {
    if (engine::GameObject* target = exp.Get()) target->SendMessage("Expldoe2");
    return;
  }
  if (name == "btnScrn") {
    if (ui::UILabel* caption = GetComponentInChildren<ui::UILabel>(false)) caption->gameObject().SetActive(false);
    return;
  }
  if (name == "btnSendCloudTest2") {
    if (CloudManager* cloud = CloudManager::Live()) cloud->UpdatePlayerStats();
    return;
  }
  if (name == "btnSendFriendRequest") {
    if (services.debugFriendRequest) services.debugFriendRequest();
    return;
  }
  // Every other button acts on the menu's player record.
  if (!player) return;
  if (name == "btnAddGold" || name == "btnAddGeldDebug") {
    player->AddCoinToInstance(CoinType::GOLD, 1000);
    SaveAndRefresh();
  } else if (name == "btnAddCashDbg") {
    player->AddCoinToInstance(CoinType::CASH, 1000000);
    SaveAndRefresh();
  } else if (name == "btnAddCash") {
    player->AddCoinToInstance(CoinType::CASH, 2500000);
    SaveAndRefresh();
  } else if (name == "btnXPAdd") {
    player->AddStatToInstance(UserStat::XP, 2000);
    player->AddStatToInstance(UserStat::LVL, 2);
    SaveAndRefresh();
  } else if (name == "btnLVLAdd") {
    player->AddStatToInstance(UserStat::LVL, 1);
  } else if (name == "btnAddXP") {
    player->AddStatToInstance(UserStat::XP, 10000);
    // Runs after the XP is added and before the save, so the check sees the new total and its
    // result is stored too.
    player->CheckNextLevelUp();
    if (services.saveStoreStats) {
      services.saveStoreStats();
    } else {
      menu->SaveStats();
    }
    menu->RefreshStats();
  } else if (name == "btnAddAchievementUpgrade" || name == "btnAddAchievementUpgrade2") {
    if (services.debugAchievementProgress)
      services.debugAchievementProgress(*player, 50, name == "btnAddAchievementUpgrade2");
    menu->SaveStats();
  } else if (name == "btnSendCloudTest") {
    // The record may have no totals; the random increases are then skipped, but the save still
    // runs.
    if (player->Totals) {
      for (const StatDraw& draw : kStatDraws)
        player->Totals->IncreaseStatInt(draw.type, draw.stat,
                                        static_cast<std::uint64_t>(Helpers::RandomRange(2, draw.upper)));
      player->Totals->IncreaseStatSpan(GameType::LOCAL, "tot_playtime",
                                       engine::TimeSpan(Helpers::RandomRange(3, 120), 0, 0));
      player->Totals->IncreaseStatSpan(GameType::NETWORK, "tot_playtime",
                                       engine::TimeSpan(Helpers::RandomRange(3, 120), 0, 0));
    }
    menu->SaveStats();
  }
}

void DebugManager::SpawnBlood() {
  engine::GameObject* at = lastRagdoll_.Get() ? lastRagdoll_.Get() : RagdollLoc.Get();
  if (Blood.empty() || !at) return;
  if (engine::GameObject* copy = engine::Instantiate(Blood)) copy->transform().SetPosition(at->transform().position());
}

void DebugManager::SpawnRagdol() {
  engine::GameObject* at = RagdollLoc.Get();
  if (Ragdoll.empty() || !at) return;
  if (engine::GameObject* copy = engine::Instantiate(Ragdoll)) {
    copy->transform().SetPosition(at->transform().position());
    // Remembered only once the copy exists, so a failed Instantiate leaves the earlier ragdoll as
    // the place for blood.
    lastRagdoll_ = copy;
  }
}

#endif
