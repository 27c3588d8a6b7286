/*
 * Tests the team-mate panel: the local player's health colours, and the entries that show the
 * other players in the room. A fixture wires one local entry and two mate entries by hand, then
 * the tests feed health values or whole room lists to the manager and read the labels and sprites
 * back. The room test is one sequence, in which each step starts from the entries the previous one
 * left.
 */
#include "core/save/SaveManager.h"
#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "player/hud/CharacterManager.h"
#include "player/hud/UIPlayerHUD.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

#include <gtest/gtest.h>

namespace {

using Colors = SaveManager::Colors;

// Wires the widgets directly through the entry's fields, so the tests do not depend on any lookup
// by child name.
UIPlayerHUD& Entry(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& object = engine::GameObject::Create(name, &parent.transform());
  auto& entry = object.AddComponent<UIPlayerHUD>();
  entry.playerIcon = &engine::GameObject::Create("icon", &object.transform()).AddComponent<ui::UISprite>();
  entry.sprHealth = &engine::GameObject::Create("hp", &object.transform()).AddComponent<ui::UISprite>();
  entry.lblHealth = &engine::GameObject::Create("lblHealth", &object.transform()).AddComponent<ui::UILabel>();
  entry.lblPlayerName = &engine::GameObject::Create("lblName", &object.transform()).AddComponent<ui::UILabel>();
  return entry;
}

struct TeamMates : ::testing::Test {
  engine::TestDriver driver;
  // Members are initialised in declaration order, so the driver has to stay above these
  // references, which create objects in its scene.
  engine::GameObject& root = engine::GameObject::Create("CharacterManager");
  CharacterManager& manager = root.AddComponent<CharacterManager>();
  TeamMates() {
    manager.localPlayer = &Entry(root, "local");
    for (int i = 0; i < 2; ++i) manager.teamMates.push_back(&Entry(root, "mate" + std::to_string(i)));
  }
};

TEST_F(TeamMates, HealthColoursChangeOnlyOutsideTheMiddleBand) {
  UIPlayerHUD& local = *manager.localPlayer;
  struct Step {
    int health;
    engine::Color label;
    engine::Color bar;
  };
  // The order matters: 150 appears twice and keeps whichever colour came before, red after 79 and
  // white after 201. Reordering the steps would change the expected colours.
  const Step steps[] = {{79, Colors::COLOR_RED, Colors::COLOR_RED_HP},
                        {150, Colors::COLOR_RED, Colors::COLOR_RED_HP},
                        {201, Colors::COLOR_WHITE, Colors::COLOR_GREEN_HP},
                        {150, Colors::COLOR_WHITE, Colors::COLOR_GREEN_HP}};
  for (const Step& s : steps) {
    manager.SetHealthLocal(s.health, 400);
    EXPECT_EQ(local.lblHealth->color(), s.label) << s.health;
    EXPECT_EQ(local.sprHealth->color(), s.bar) << s.health;
    EXPECT_EQ(local.lblHealth->text(), std::to_string(s.health));
  }
  // A negative health is shown as 0 and empties the bar instead of giving a negative fill.
  manager.SetHealthLocal(-5, 400);
  EXPECT_EQ(local.lblHealth->text(), "0");
  EXPECT_FLOAT_EQ(local.sprHealth->fillAmount(), 0.0f);
}

TEST_F(TeamMates, EntriesAreFilledUpdatedAndRebuiltWhenSidesChange) {
  manager.CurrentGameMode = 1;  // team survival
  manager.localTeam = 1;
  std::vector<CharacterManager::TeamMate> room = {{"Ann", "c-ann", "u-ann", 300, 400, 1, "ann", 64, 64},
                                                  {"Bob", "c-bob", "u-bob", 120, 400, 1, "bob", 64, 64},
                                                  {"Cid", "c-cid", "u-cid", 100, 400, 1, "cid", 64, 64}};
  manager.SetAllPlayers(room);
  EXPECT_EQ(manager.GetActiveTeamMatesHUDs(), 2) << "players beyond the entries are not shown";
  EXPECT_EQ(manager.teamMates[0]->PlayerName, "Ann");
  EXPECT_EQ(manager.teamMates[1]->lblPlayerName->color(), manager.teamColors[1]);

  // Cid never had an entry, so removing him leaves the displayed pair unchanged and the next
  // refresh only has to update health, from 120 to 60 for Bob.
  room.pop_back();
  room[1].health = 60;
  manager.CheckIfRefreshNeeded(room);
  EXPECT_EQ(manager.teamMates[1]->lblHealth->text(), "60") << "only the health changes";

  room[1].team = 2;  // Bob changes sides
  // Asked before the refresh, while the entries still show Bob on the local side: his team 2 no
  // longer matches the local team 1.
  EXPECT_FALSE(manager.AreStillTeamMates(room));
  manager.CheckIfRefreshNeeded(room);
  EXPECT_EQ(manager.teamMates[0]->PlayerName, "Ann") << "rebuilt";
  manager.SetHealthForPlayer("Nobody", 1, 400);  // an unknown name changes nothing

  manager.DeactivateAll();
  EXPECT_EQ(manager.GetActiveTeamMatesHUDs(), 0);
  // Clearing the panel also empties the stored player id, so a hidden entry no longer refers to a
  // player.
  EXPECT_TRUE(manager.teamMates[0]->PlayerID.empty());
}

}  // namespace
