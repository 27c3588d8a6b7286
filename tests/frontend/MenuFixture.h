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
    s.getAllQuests = [this] { return quests; };
    s.createQuest = [this](MenuQuest::Type type) {
      MenuQuest quest;
      quest.QuestID = "q" + std::to_string(++questIds);
      quest.QuestType = type;
      quest.Title = "Generated";
      quest.Difficulty = Difficulty::HARD;
      return quest;
    };
    s.addQuest = [this](const MenuQuest& quest) { quests.push_back(quest); };
    s.resetQuestProgress = [this] { ++questResets; };
    s.areTutorialQuestsFinished = [this] { return tutorialQuestsFinished; };
    s.designEventText = [this](const std::string& event, const std::string&) { events.push_back(event); };
    s.designEvent = [this](const std::string& event, std::optional<float>) { events.push_back(event); };
    quests = {Quest("kill", MenuQuest::Type::KILL_AMOUNT, Difficulty::EASY),
              Quest("survive", MenuQuest::Type::SURVIVE_TIME, Difficulty::MEDIUM)};
  }
  ~MenuFixture() override {
    RecordHooks::Set({});
    GameClock::SetSource({});
    TitleData::Clear();
    SaveManager::ResetForTests();
    engine::Culture::ResetCurrent();
    engine::Application::Reset();
  }

  static MenuQuest Quest(std::string id, MenuQuest::Type type, Difficulty difficulty) {
    MenuQuest quest;
    quest.QuestID = std::move(id);
    quest.QuestType = type;
    quest.Difficulty = difficulty;
    quest.Title = "T-" + quest.QuestID;
    quest.RewardCash = 500;
    return quest;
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
  std::vector<MenuQuest> quests;
  std::vector<std::string> events;
  int questIds = 0;
  int questResets = 0;
  int pushes = 0;
  bool tutorialQuestsFinished = false;
  MenuManager* menu = nullptr;
  PopupManager* popups = nullptr;
  UITutorialManager* tutorial = nullptr;
};

}  // namespace menu_test
