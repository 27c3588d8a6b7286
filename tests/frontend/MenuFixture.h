#pragma once

#include <gtest/gtest.h>

#include "content/Content.h"
#include "core/GameClock.h"
#include "core/TitleData.h"
#include "core/items/EncryptedList.h"
#include "core/items/PickupInfo.h"
#include "core/items/WeaponInfo.h"
#include "core/player/RecordHooks.h"
#include "core/player/Reward.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/text/LocMan.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "engine/DateTime.h"
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "frontend/MenuManager.h"
#include "frontend/MenuServices.h"
#include "frontend/PopupManager.h"
#include "frontend/PopupWindow.h"
#include "frontend/UITutorialManager.h"
#include "missions/quests/QuestInfo.h"
#include "missions/quests/QuestManager.h"
#include "ui/UiDriver.h"

#include <memory>
#include <string>
#include <vector>

namespace menu_test {

using Keys = SaveManager::SaveSettings;
using Tazmir::Tutorial::TutorialID;

// A headless main menu over a local save store, with a quest list, a clock and a push counter of
// its own; the subsystems above the front end are the fakes the tests fill in.
class MenuFixture : public ::testing::Test {
 protected:
  MenuFixture() {
    engine::Application::Reset();
    RegisterContent();
    engine::Culture::SetCurrent(engine::Culture::EnUS());
    TitleData::SetSource({});
    TitleData::SetStartingValuesSource({});
    TitleData::Clear();
    SaveManager::ResetForTests();
    SaveManager::InitCloud(std::nullopt);
    TitleData::Set("cash", "8000");
    TitleData::Set("gold", "100");
    TitleData::Set("health", "300");
    Reward::RegisterType();
    // The daily calendar was seen today; the reward tests clear this.
    MenuManager::WriteDailyDate(now);
    auto medkit = std::make_shared<PickupInfo>();
    medkit->ID = "medkit";
    medkit->Name = "Medkit";
    medkit->Icon = "medkit";
    medkit->OwnedAmount = 2;
    auto goggles = std::make_shared<PickupInfo>();
    goggles->ID = "goggles";
    goggles->Name = "Goggles";
    goggles->IsExpirable = true;
    auto grenade = std::make_shared<PickupInfo>();
    grenade->ID = "frag_grenade";
    grenade->Name = "Grenade";
    auto rifle = std::make_shared<WeaponInfo>();
    rifle->ID = "AS_VAL";
    rifle->Name = "AS VAL";
    rifle->IsLocked = true;
    auto knife = std::make_shared<WeaponInfo>();
    knife->ID = "knife";
    knife->Name = "Knife";
    knife->IsMelee = true;
    TitleData::Set("inventory_new", *EncryptedList::Serialize({medkit, goggles, grenade, rifle, knife}));
    TitleData::Set("customization", *EncryptedList::Serialize({}));
    GameClock::SetSource([this] { return now; });
    RecordHooks::Hooks hooks;
    hooks.pushChangedKeys = [this] { ++pushes; };
    hooks.isMainMenu = [] { return true; };
    RecordHooks::Set(std::move(hooks));
    MenuServices& s = services();
    s.designEventText = [this](const std::string& event, const std::string&) { events.push_back(event); };
    s.designEvent = [this](const std::string& event, std::optional<float>) { events.push_back(event); };
    QuestInfo::RegisterType();
    // The next quest of the difficulty sequence is a hard one.
    SaveManager::SetString(Keys::LAST_QUEST_DIFFICULTY_SEQUENCE_ID, "0;6");
    // The tutorial's quest is still open, so the guided tutorial runs.
    QuestManager::SaveQuests({Quest("kill", QuestType::KILL_AMOUNT, Difficulty::EASY),
                              Quest("survive", QuestType::SURVIVE_TIME, Difficulty::MEDIUM),
                              Quest(std::string(QuestManager::TUTORIAL_QUEST_ID), QuestType::TUTORIAL,
                                    Difficulty::TUTORIAL)});
  }
  ~MenuFixture() override {
    RecordHooks::Set({});
    GameClock::SetSource({});
    TitleData::Clear();
    SaveManager::ResetForTests();
    engine::Culture::ResetCurrent();
    engine::Application::Reset();
  }

  // A quest in progress.
  static QuestInfo Quest(std::string id, QuestType type, Difficulty difficulty, std::string map = "Hospital_1") {
    Reward reward;
    reward.Cash = 500;
    QuestInfo quest(id, type, difficulty, "", reward, "T-" + id, "", std::move(map));
    quest.SetState(QuestState::IN_PROGRESS);
    return quest;
  }

  // The tutorial's quests, all completed.
  static void TutorialQuestsFinished() {
    std::vector<QuestInfo> quests = QuestManager::GetAllQuests();
    for (QuestInfo& quest : quests)
      if (quest.QuestType == QuestType::TUTORIAL) quest.SetState(QuestState::COMPLETED);
    QuestManager::SaveQuests(quests);
  }

  MenuServices& services() { return MenuServices::Current(); }

  // Loads the menu and runs its start-up for the given seconds.
  void StartMenu(float seconds = 2.5f) {
    ASSERT_TRUE(driver.LoadScene("MainMenu"));
    menu = MenuManager::Instance();
    popups = PopupManager::Instance();
    tutorial = UITutorialManager::Instance();
    ASSERT_NE(menu, nullptr);
    driver.Seconds(seconds);
  }

  // Skips the guided tutorial, so that its steps do not hold the menu's buttons.
  static void TutorialDone() { SaveManager::SetBool(Keys::TUT_FINISHED, true); }

  int Owned(const std::string& id) const {
    const auto item = menu->CurrentPlayer->Inventory.Find([&](const BaseItem& i) { return i.ID == id; });
    const auto* pickup = dynamic_cast<const PickupInfo*>(item.get());
    return pickup ? pickup->OwnedAmount : -1;
  }

  engine::TestDriver driver;
  ui::UiDriver ui{driver};
  engine::DateTime now{2025, 3, 10, 12, 0, 0, engine::DateTimeKind::Utc};
  std::vector<std::string> events;
  int pushes = 0;
  MenuManager* menu = nullptr;
  PopupManager* popups = nullptr;
  UITutorialManager* tutorial = nullptr;
};

}  // namespace menu_test
