/*
 * Keeps the list of playable characters in the save and knows where each head item sits on each
 * character's model. Reads go through ReadStored and writes through Store, both under one mutex
 * held by the public methods that read or change the list; when no usable list is stored,
 * CreateCharacterList saves the built-in one. CHARACTERS and CHAR_DATA are constant tables built
 * on first use, and they are read without the lock. To attach an item, FindPlacement looks up its
 * row and Place applies that row to the model.
 */
#include "core/player/PlayerCharacter.h"

#include "core/player/RecordHooks.h"
#include "core/save/SaveManager.h"
#include "engine/Application.h"
#include "engine/Log.h"
#include "engine/Transform.h"

#include <algorithm>
#include <mutex>

namespace {

using CharType = PlayerCharacter::CharacterType;

// Runs before each serialising or parsing step, from ReadStored and Store, so no caller has to
// register the record first. The writer and reader lists are separate and must use the same keys.
void RegisterRecord() {
  static std::once_flag once;
  std::call_once(once, [] {
    const bool ok = TypedJson::Register<PlayerCharacter>(
        "PlayerCharacter",
        [](TypedJson::Writer& w, const PlayerCharacter& c) {
          w.Put("Type", c.Type);
          w.Put("IconSizeX", c.IconSizeX);
          w.Put("IconSizeY", c.IconSizeY);
          w.Put("IconName", c.IconName);
          w.Put("PrefabName", c.PrefabName);
          w.Put("CharacterName", c.CharacterName);
          // The inventory is copied into the serialiser's own string map on writing and copied
          // back on reading.
          TypedJson::StringMap<std::string> inventory;
          for (const auto& [slot, id] : c.Inventory) inventory[slot] = id;
          w.Put("Inventory", inventory);
          w.Put("IsActive", c.IsActive);
          w.Put("IsLocked", c.IsLocked);
          w.Put("UnlockPriceGold", c.UnlockPriceGold);
        },
        [](const TypedJson::Reader& r, PlayerCharacter& c) {
          r.Get("Type", c.Type);
          r.Get("IconSizeX", c.IconSizeX);
          r.Get("IconSizeY", c.IconSizeY);
          r.Get("IconName", c.IconName);
          r.Get("PrefabName", c.PrefabName);
          r.Get("CharacterName", c.CharacterName);
          TypedJson::StringMap<std::string> inventory;
          // The old entries are cleared only when the key was read, so slots absent from the text
          // do not linger, and a record without the key keeps the inventory it had.
          if (r.Get("Inventory", inventory)) {
            c.Inventory.clear();
            for (const auto& [slot, id] : inventory) c.Inventory[slot] = id;
          }
          r.Get("IsActive", c.IsActive);
          r.Get("IsLocked", c.IsLocked);
          r.Get("UnlockPriceGold", c.UnlockPriceGold);
        });
    if (!ok) engine::Log::Error("PlayerCharacter: the character record could not be registered");
  });
}

// Every read-change-write of the stored list runs under this lock.
std::mutex& ListMutex() {
  // Not recursive: a method that holds it must not call GetAllCharacters, SaveCharacters or
  // SetActiveCharacter, which lock it again. That is why Store, ReadStored and CreateCharacterList
  // do not lock and expect their callers to.
  static std::mutex mutex;
  return mutex;
}

// Builds one entry of the built-in table. The icon size is the same for all of them, and the
// inventory starts as the type's default.
PlayerCharacter Character(CharType type, const char* icon, const char* prefab, const char* name, bool active, bool locked,
                          int gold) {
  PlayerCharacter c;
  c.Type = type;
  c.IconSizeX = 161;
  c.IconSizeY = 90;
  c.IconName = icon;
  c.PrefabName = prefab;
  c.CharacterName = name;
  c.IsActive = active;
  c.IsLocked = locked;
  c.UnlockPriceGold = gold;
  return c;
}

// One placement without its bone, which is the same for all rows of a character and is added by
// Rows. Rotation holds Euler angles, converted in Place.
struct Row {
  const char* id;
  engine::Vector3 position;
  engine::Vector3 rotation;
  engine::Vector3 scale;
};

std::vector<CustomizationModelData> Rows(const char* bone, std::initializer_list<Row> rows) {
  std::vector<CustomizationModelData> out;
  for (const Row& row : rows) out.push_back({row.id, bone, row.position, row.rotation, row.scale});
  return out;
}

// Gives nullopt both when nothing is stored and when the text cannot be parsed; only the second is
// logged. Both callers then fall back to the built-in list, and saving it replaces the unreadable
// text. A stored but empty list is returned as it is. Call with the list lock held.
std::optional<std::vector<PlayerCharacter>> ReadStored() {
  RegisterRecord();
  const std::optional<std::string> stored = SaveManager::GetString(SaveManager::SaveSettings::CURRENT_CHARACTER);
  if (!stored) return std::nullopt;
  std::string error;
  std::optional<std::vector<PlayerCharacter>> list = TypedJson::Deserialize<std::vector<PlayerCharacter>>(*stored, &error);
  if (!list) engine::Log::Error("Failed to deserialize character list: " + error);
  return list;
}

}  // namespace

const std::vector<PlayerCharacter>& PlayerCharacter::CHARACTERS() {
  // The order matters: CreateCharacterList activates the entry at index 1, the Soldier, which is
  // also the one unlocked from the start. A new entry placed ahead of it would shift the default
  // to another character.
  static const std::vector<PlayerCharacter> characters = {
      Character(CharType::Survivor, "survivor", "!!!FPS Player Survivor", "CHAR_SURVIVOR", false, true, 100),
      Character(CharType::Soldier, "soldier", "!!!FPS Player Soldier", "CHAR_SOLDIER", true, false, 0),
      Character(CharType::Survivalist, "survivalist", "!!!FPS Player Survivalist", "CHAR_SURVIVALIST", false, true, 50),
  };
  return characters;
}

const std::map<PlayerCharacter::CharacterType, std::vector<CustomizationModelData>>& PlayerCharacter::CHAR_DATA() {
  // Rows are fitted to our character and item models. Eye-wear sits lower on the face than
  // head-wear; the gas mask and turtle helmet models are authored a hundred times larger.
  static const std::map<CharType, std::vector<CustomizationModelData>> data = [] {
    // Built once inside the lambda, then constant, so references into it stay valid while the
    // program runs. All three characters list the same 18 item ids; a new head item needs a row
    // for each, or FindPlacement finds nothing for the character left out.
    std::map<CharType, std::vector<CustomizationModelData>> table;
    // Positions and scales are relative to the head bone, and the rigs differ widely in size
    // (about 2.2 here, 54.7 for the Survivalist, 1.1 for the Soldier), so values cannot be copied
    // from one character to another.
    const engine::Vector3 survivor{2.217912f, 2.217911f, 2.217911f};
    const engine::Vector3 survivorSmall{0.02005504f, 0.02005504f, 0.02005504f};
    // The Survivor needs two orientations: face for the glasses and goggles rows, top for the
    // hats, helmets and masks.
    const engine::Vector3 face{78.53068f, 293.2167f, 19.4626f};
    const engine::Vector3 top{77.02948f, 255.2555f, 345.616f};
    table[CharType::Survivor] = Rows("Bip01_Head1", {
        {"Aviator", {3.35f, -0.571f, -0.234f}, face, survivor},
        {"Captain", {3.62f, -0.31f, 0.02f}, top, survivor},
        {"SkiGlasses", {3.38f, -0.52f, -0.21f}, face, survivor},
        {"GreenMask", {3.1f, -0.66f, 0.0f}, top, survivor},
        {"Balaclava", {3.2f, -0.4f, 0.0f}, top, survivor},
        {"Boonie", {3.7f, -0.3f, 0.02f}, top, survivor},
        {"Firehat", {3.72f, -0.28f, 0.02f}, top, survivor},
        {"GasMask", {3.104789f, -0.6676804f, 0.01778586f}, top, survivorSmall},
        {"Brimcastle", {3.7f, -0.29f, 0.02f}, top, survivor},
        {"HelmetGoggles", {3.66f, -0.3f, 0.02f}, top, survivor},
        {"Tortel", {3.68f, -0.3f, 0.02f}, top, survivorSmall},
        {"WhiteFedora", {3.72f, -0.3f, 0.02f}, top, survivor},
        {"PinkGlasses", {3.35f, -0.571f, -0.234f}, face, survivor},
        {"RedCap", {3.64f, -0.32f, 0.02f}, top, survivor},
        {"YellowHat", {3.7f, -0.3f, 0.02f}, top, survivor},
        {"SoldierHelmet", {3.66f, -0.31f, 0.02f}, top, survivor},
        {"TacticalGlasses", {3.36f, -0.55f, -0.22f}, face, survivor},
        {"SurgicalMask", {3.08f, -0.7f, 0.0f}, top, survivor},
    });
    const engine::Vector3 survivalist{54.70115f, 54.70117f, 54.70116f};
    // One hundredth of the normal scale, for GasMask and Tortel; with the normal one they would
    // appear a hundred times too large.
    const engine::Vector3 survivalistSmall{0.5470115f, 0.5470117f, 0.5470116f};
    // Unlike the Survivor, this rig uses one rotation for every item, so only position and scale
    // vary between rows.
    const engine::Vector3 turn{285.1355f, 275.3562f, 175.1971f};
    table[CharType::Survivalist] = Rows("CATRigHub003", {
        {"Aviator", {81.66f, 18.85f, -0.56f}, turn, survivalist},
        {"SurgicalMask", {76.2f, 22.1f, -0.5f}, turn, survivalist},
        {"TacticalGlasses", {81.4f, 18.9f, -0.56f}, turn, survivalist},
        {"Boonie", {92.5f, 6.4f, -0.6f}, turn, survivalist},
        {"Balaclava", {84.0f, 12.0f, -0.5f}, turn, survivalist},
        {"Captain", {92.0f, 6.8f, -0.6f}, turn, survivalist},
        {"Firehat", {93.0f, 6.2f, -0.6f}, turn, survivalist},
        {"GasMask", {77.5f, 21.4f, -0.5f}, turn, survivalistSmall},
        {"Brimcastle", {92.6f, 6.3f, -0.6f}, turn, survivalist},
        {"GreenMask", {77.0f, 21.8f, -0.5f}, turn, survivalist},
        {"Tortel", {92.2f, 6.6f, -0.6f}, turn, survivalistSmall},
        {"HelmetGoggles", {91.8f, 7.0f, -0.6f}, turn, survivalist},
        {"RedCap", {91.6f, 7.2f, -0.6f}, turn, survivalist},
        {"WhiteFedora", {92.8f, 6.2f, -0.6f}, turn, survivalist},
        {"YellowHat", {92.6f, 6.4f, -0.6f}, turn, survivalist},
        {"PinkGlasses", {81.66f, 18.85f, -0.56f}, turn, survivalist},
        {"SoldierHelmet", {91.9f, 6.9f, -0.6f}, turn, survivalist},
        {"SkiGlasses", {81.8f, 18.6f, -0.56f}, turn, survivalist},
    });
    const engine::Vector3 soldier{1.105833f, 1.105833f, 1.105833f};
    const engine::Vector3 soldierSmall{0.01105833f, 0.01105833f, 0.01105833f};
    const engine::Vector3 look{296.1955f, 259.7718f, 188.5845f};
    // The Brimcastle row carries its own rotation and an uneven scale, so changes to look or
    // soldier do not reach it.
    table[CharType::Soldier] = Rows("Bip001 Head", {
        {"SkiGlasses", {1.54f, 0.7f, 0.035f}, look, soldier},
        {"SoldierHelmet", {1.81f, 0.97f, 0.09f}, look, soldier},
        {"GasMask", {1.4f, 0.62f, 0.03f}, look, soldierSmall},
        {"WhiteFedora", {1.84f, 0.98f, 0.1f}, look, soldier},
        {"SurgicalMask", {1.38f, 0.6f, 0.03f}, look, soldier},
        {"GreenMask", {1.39f, 0.61f, 0.03f}, look, soldier},
        {"Brimcastle", {1.8225f, 0.97707f, 0.09692f}, {359.4611f, 178.9375f, 243.1086f}, {1.387073f, 1.322141f, 0.9208285f}},
        {"TacticalGlasses", {1.53f, 0.7f, 0.035f}, look, soldier},
        {"Balaclava", {1.5f, 0.75f, 0.05f}, look, soldier},
        {"Firehat", {1.84f, 0.98f, 0.1f}, look, soldier},
        {"Tortel", {1.82f, 0.97f, 0.09f}, look, soldierSmall},
        {"Aviator", {1.5367f, 0.7053f, 0.0353f}, look, soldier},
        {"HelmetGoggles", {1.8f, 0.96f, 0.09f}, look, soldier},
        {"Captain", {1.82f, 0.97f, 0.09f}, look, soldier},
        {"YellowHat", {1.83f, 0.98f, 0.1f}, look, soldier},
        {"RedCap", {1.8f, 0.96f, 0.09f}, look, soldier},
        {"PinkGlasses", {1.5367f, 0.7053f, 0.0353f}, look, soldier},
        {"Boonie", {1.83f, 0.98f, 0.1f}, look, soldier},
    });
    return table;
  }();
  return data;
}

// Writes the whole list as one text, replacing what was stored. Call with the list lock held.
void PlayerCharacter::Store(const std::vector<PlayerCharacter>& list) {
  RegisterRecord();
  // If serialising fails, the stored text stays as it was; the push below still runs.
  if (const auto text = SaveManager::Serialize(list)) {
    SaveManager::SetString(SaveManager::SaveSettings::CURRENT_CHARACTER, *text);
  }
  RecordHooks::PushChangedKeys();
}

// Saves the built-in list as the player's own and returns it. It takes no lock, because both
// callers in this file already hold it.
std::vector<PlayerCharacter> PlayerCharacter::CreateCharacterList() {
  std::vector<PlayerCharacter> list = CHARACTERS();
  // Sets every flag afresh, so exactly one entry ends up active whatever the table says.
  for (std::size_t i = 0; i < list.size(); ++i) list[i].IsActive = i == 1;
  Store(list);
  return list;
}

std::vector<PlayerCharacter> PlayerCharacter::GetAllCharacters() {
  std::lock_guard lock(ListMutex());
  // Moved out of the optional to spare a copy of the whole list. The fallback below also writes to
  // the save, so this getter is not always a pure read.
  if (std::optional<std::vector<PlayerCharacter>> stored = ReadStored()) return std::move(*stored);
  return CreateCharacterList();
}

void PlayerCharacter::SaveCharacters(const std::vector<PlayerCharacter>& list) {
  std::lock_guard lock(ListMutex());
  Store(list);
}

void PlayerCharacter::SetActiveCharacter(CharacterType type) {
  // Held from the read to the final Store, so a change saved by another thread in between cannot
  // be lost.
  std::lock_guard lock(ListMutex());
  std::vector<PlayerCharacter> list = ReadStored().value_or(std::vector<PlayerCharacter>{});
  // Covers a missing, an unreadable and an empty list alike; without it the loop would have no
  // entries to mark.
  if (list.empty()) list = CreateCharacterList();
  // Choosing an unlocked Survivor while the Soldier is active turns the Soldier's flag off and the
  // Survivor's on in the same pass, and the list is then saved once.
  for (PlayerCharacter& entry : list) {
    if (entry.Type != type) {
      entry.IsActive = false;
    } else if (!entry.IsLocked) {
      entry.IsActive = true;
    }
  }
  Store(list);
}

std::optional<PlayerCharacter> PlayerCharacter::GetActiveCharacterObject() {
  // Takes the lock only inside this call and then works on a copy, so the result is a snapshot
  // that later changes do not reach.
  const std::vector<PlayerCharacter> list = GetAllCharacters();
  if (engine::Application::isEditor()) {
    for (const PlayerCharacter& entry : list) {
      engine::Log::Info("Character: " + entry.CharacterName + " isLocked: " + (entry.IsLocked ? "True" : "False") +
                        " isActive: " + (entry.IsActive ? "True" : "False"));
    }
  }
  // An active flag on a locked character does not count, so the result can be nullopt even though
  // the list has entries. Should several qualify, the first in list order wins.
  const auto it = std::find_if(list.begin(), list.end(), [](const PlayerCharacter& c) { return c.IsActive && !c.IsLocked; });
  if (it == list.end()) return std::nullopt;
  return *it;
}

// Looks in the built-in table and not in the save, so IsLocked, IsActive and Inventory show the
// starting values and not the player's progress.
std::optional<PlayerCharacter> PlayerCharacter::GetObjectForType(CharacterType type) {
  const auto& all = CHARACTERS();
  const auto it = std::find_if(all.begin(), all.end(), [type](const PlayerCharacter& c) { return c.Type == type; });
  if (it == all.end()) return std::nullopt;
  return *it;
}

// Returns a copy of the row, or nullopt when the character has no table or the item has no row in
// it. The id must match exactly, including case.
std::optional<CustomizationModelData> PlayerCharacter::FindPlacement(CharacterType type, std::string_view itemID) {
  const auto& table = CHAR_DATA();
  const auto rows = table.find(type);
  // The table is const, so find is used: operator[] would insert an empty entry for an unknown
  // type.
  if (rows == table.end()) return std::nullopt;
  const auto it = std::find_if(rows->second.begin(), rows->second.end(),
                               [itemID](const CustomizationModelData& row) { return row.ID == itemID; });
  if (it == rows->second.end()) return std::nullopt;
  return *it;
}

void PlayerCharacter::Place(engine::Transform& model, engine::Transform& bone, const CustomizationModelData& row) {
  // The parent is set first because the scale, position and rotation that follow are local values,
  // measured against this bone.
  model.SetParent(&bone, false);
  model.SetLocalScale(row.Scale);
  model.SetLocalPosition(row.Position);
  // The table stores angles for easy editing; the transform is given the rotation Euler makes of
  // them.
  model.SetLocalRotation(engine::Euler(row.Rotation));
}
