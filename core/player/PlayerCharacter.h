#pragma once

#include "core/items/CustomizationModelData.h"
#include "core/save/TypedJson.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

// One playable character, and the service that keeps the player's character list under the
// save key "cur_char": every operation reads the list afresh, and every change writes it whole
// and pushes it to the backend at once. Also the built-in table of where each head item sits on
// each character.
class PlayerCharacter {
 public:
  enum class CharacterType { Soldier = 0, Survivalist = 1, Survivor = 2 };

  CharacterType Type = CharacterType::Soldier;
  int IconSizeX = 0;
  int IconSizeY = 0;
  std::string IconName;
  std::string PrefabName;     // the character's player object template
  std::string CharacterName;  // text key of the name
  std::map<std::string, std::string> Inventory;  // slot to item ID; kept empty
  bool IsActive = false;
  bool IsLocked = false;
  int UnlockPriceGold = 0;

  // The built-in characters: Survivor (locked, 100 gold), Soldier (active), Survivalist (locked,
  // 50 gold).
  static const std::vector<PlayerCharacter>& CHARACTERS();
  // Per character, one placement for each head item, all on the character's head bone.
  static const std::map<CharacterType, std::vector<CustomizationModelData>>& CHAR_DATA();

  // The stored list, or the default list (stored and pushed) when the key is empty or does not
  // hold a list of characters.
  static std::vector<PlayerCharacter> GetAllCharacters();
  static std::vector<PlayerCharacter> CreateCharacterList();
  static void SaveCharacters(const std::vector<PlayerCharacter>& list);
  // The unlocked entry of that type becomes active (a locked one keeps its flag) and every other
  // entry inactive; the list is saved and pushed.
  static void SetActiveCharacter(CharacterType type);
  // The first stored entry that is active and unlocked.
  static std::optional<PlayerCharacter> GetActiveCharacterObject();
  // The built-in entry of that type, whatever the player bought.
  static std::optional<PlayerCharacter> GetObjectForType(CharacterType type);

  // The first placement of that item on that character.
  static std::optional<CustomizationModelData> FindPlacement(CharacterType type, std::string_view itemID);
  // Hangs the model on the bone and sets its local scale, position and rotation from the row.
  static void Place(engine::Transform& model, engine::Transform& bone, const CustomizationModelData& row);

 private:
  static void Store(const std::vector<PlayerCharacter>& list);
};
