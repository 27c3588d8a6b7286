/*
 * Checks how the character list is created, saved, activated and recovered, and that the table of
 * head item placements is complete. The list lives in SaveManager under CURRENT_CHARACTER and is
 * reached through static functions, so the fixture resets that shared store before and after each
 * test. It also installs a RecordHooks callback that counts pushes, which lets a test tell a plain
 * read from a read that had to write.
 */
#include "core/player/PlayerCharacter.h"
#include "core/player/RecordHooks.h"
#include "core/save/SaveManager.h"
#include "engine/Log.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using Type = PlayerCharacter::CharacterType;

class PlayerCharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SaveManager::ResetForTests();
    // Opening with no cloud data after the reset leaves the list key absent, so the first read in
    // a test has to build the default list.
    SaveManager::InitCloud(std::nullopt);
    RecordHooks::Hooks hooks;
    hooks.pushChangedKeys = [this] { ++pushes_; };
    RecordHooks::Set(hooks);
  }
  void TearDown() override {
    // The installed callback holds a pointer to this fixture. It has to go before the fixture is
    // destroyed, or a later push would write to a dead counter.
    RecordHooks::Set({});
    SaveManager::ResetForTests();
  }
  static std::vector<Type> Types(const std::vector<PlayerCharacter>& list) {
    std::vector<Type> types;
    for (const auto& c : list) types.push_back(c.Type);
    return types;
  }
  static const PlayerCharacter& Of(const std::vector<PlayerCharacter>& list, Type type) {
    // The type must be present in the list: the iterator is dereferenced without comparing it to
    // end().
    return *std::find_if(list.begin(), list.end(), [type](const PlayerCharacter& c) { return c.Type == type; });
  }
  int pushes_ = 0;
};

TEST_F(PlayerCharacterTest, AFirstReadStoresAndPushesTheDefaultList) {
  const auto list = PlayerCharacter::GetAllCharacters();
  EXPECT_EQ(Types(list), (std::vector<Type>{Type::Survivor, Type::Soldier, Type::Survivalist}));
  EXPECT_TRUE(list[0].IsLocked);
  EXPECT_TRUE(list[1].IsActive);
  EXPECT_FALSE(list[1].IsLocked);
  EXPECT_TRUE(list[2].IsLocked);
  EXPECT_EQ(list[0].UnlockPriceGold, 100);
  EXPECT_EQ(list[2].UnlockPriceGold, 50);
  EXPECT_EQ(list[1].PrefabName, "!!!FPS Player Soldier");
  EXPECT_EQ(list[0].IconSizeX, 161);
  EXPECT_TRUE(SaveManager::HasKey(SaveManager::SaveSettings::CURRENT_CHARACTER));
  EXPECT_EQ(pushes_, 1);
  EXPECT_EQ(Types(PlayerCharacter::GetAllCharacters()), Types(list));
  // The count stays at 1 because the second read finds the key that the first one stored.
  EXPECT_EQ(pushes_, 1) << "a stored list is read, not recreated";
  EXPECT_EQ(PlayerCharacter::GetActiveCharacterObject()->Type, Type::Soldier);
}

TEST_F(PlayerCharacterTest, ActivatingCharacters) {
  auto list = PlayerCharacter::GetAllCharacters();
  // The list is a copy, so unlocking the entry has no effect until SaveCharacters writes it back.
  list[2].IsLocked = false;  // bought
  PlayerCharacter::SaveCharacters(list);
  PlayerCharacter::SetActiveCharacter(Type::Survivalist);
  list = PlayerCharacter::GetAllCharacters();
  EXPECT_TRUE(Of(list, Type::Survivalist).IsActive);
  EXPECT_FALSE(Of(list, Type::Soldier).IsActive);
  EXPECT_EQ(PlayerCharacter::GetActiveCharacterObject()->Type, Type::Survivalist);
  // One push for creating the default list, one for SaveCharacters and one for SetActiveCharacter;
  // the reads in between add none.
  EXPECT_EQ(pushes_, 3);

  PlayerCharacter::SetActiveCharacter(Type::Survivor);  // still locked
  list = PlayerCharacter::GetAllCharacters();
  // Choosing a locked character still clears the previous choice, so no entry is active afterwards
  // and callers of GetActiveCharacterObject must handle an empty result.
  for (const auto& c : list) EXPECT_FALSE(c.IsActive);
  EXPECT_FALSE(PlayerCharacter::GetActiveCharacterObject());
  EXPECT_TRUE(PlayerCharacter::GetObjectForType(Type::Survivor)->IsLocked) << "the built-in entry, not the saved one";
}

TEST_F(PlayerCharacterTest, AnUnreadableListIsReplacedByTheDefault) {
  // Two ways to fail: text that is not valid JSON, and valid JSON whose declared element type is
  // not a character.
  for (const char* stored : {"{broken", R"({"$type":"List[[Int32]]","$values":[1]})"}) {
    SaveManager::SetString(SaveManager::SaveSettings::CURRENT_CHARACTER, stored);
    // The capture is created anew for each input, so each one has to log its own error.
    engine::LogCapture log;
    EXPECT_EQ(PlayerCharacter::GetAllCharacters().size(), 3u);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Failed to deserialize character list: "));
    EXPECT_NE(SaveManager::GetString(SaveManager::SaveSettings::CURRENT_CHARACTER, ""), stored);
  }
}

TEST_F(PlayerCharacterTest, EveryHeadItemHasOnePlacementPerCharacter) {
  const std::set<std::string> items = {"Aviator", "Captain", "SkiGlasses", "GreenMask", "Balaclava", "Boonie",
                                       "Firehat", "GasMask", "Brimcastle", "HelmetGoggles", "Tortel", "WhiteFedora",
                                       "PinkGlasses", "RedCap", "YellowHat", "SoldierHelmet", "TacticalGlasses",
                                       "SurgicalMask"};
  const std::pair<Type, const char*> bones[] = {
      {Type::Survivor, "Bip01_Head1"}, {Type::Survivalist, "CATRigHub003"}, {Type::Soldier, "Bip001 Head"}};
  for (const auto& [type, bone] : bones) {
    const auto& rows = PlayerCharacter::CHAR_DATA().at(type);
    std::set<std::string> seen;
    for (const auto& row : rows) {
      seen.insert(row.ID);
      EXPECT_EQ(row.ParentTransform, bone);
    }
    // Both checks are needed. With 18 rows and one ID repeated, the set would hold only 17 names;
    // with a 19th row repeating an ID, the set would still match but the count would not.
    EXPECT_EQ(rows.size(), 18u);
    EXPECT_EQ(seen, items);
  }
  const auto tortel = PlayerCharacter::FindPlacement(Type::Soldier, "Tortel");
  ASSERT_TRUE(tortel);
  EXPECT_EQ(tortel->ParentTransform, "Bip001 Head");
  const auto aviator = PlayerCharacter::FindPlacement(Type::Survivalist, "Aviator");
  EXPECT_FLOAT_EQ(aviator->Position.x, 81.66f);
  EXPECT_FLOAT_EQ(aviator->Rotation.y, 275.3562f);
  EXPECT_FLOAT_EQ(PlayerCharacter::FindPlacement(Type::Survivor, "GasMask")->Scale.x, 0.02005504f);
  // An unknown item ID gives an empty result, so callers must test it before reading a position.
  EXPECT_FALSE(PlayerCharacter::FindPlacement(Type::Soldier, "NoSuchHat"));
}

}  // namespace
