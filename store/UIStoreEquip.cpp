#include <algorithm>

#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "frontend/PopupManager.h"
#include "frontend/PopupType.h"
#include "store/StoreText.h"
#include "store/UIStore.h"
#include "ui/UILabel.h"

namespace {

PopupManager *Popups() { return engine::FindObjectOfType<PopupManager>(); }

}  // namespace

// ---- Equipment panel ----

void UIStore::EnableEquipPanel() {
  if (characters.empty()) InitCharacter();
}

void UIStore::ShowEquipView(StoreScreenView view) { currentView = view; }

void UIStore::LateUpdateEquip() {}

// ---- Characters and slots ----

void UIStore::InitCharacter() {
  characters = PlayerCharacter::GetAllCharacters();
  const auto active = std::find_if(characters.begin(), characters.end(),
                                   [](const PlayerCharacter &c) { return c.IsActive && !c.IsLocked; });
  // A list without an active, unlocked character opens on the first unlocked
  // one.
  auto shown = active != characters.end() ? active
                                          : std::find_if(characters.begin(), characters.end(),
                                                         [](const PlayerCharacter &c) { return !c.IsLocked; });
  if (shown == characters.end()) return;
  characterIndex = static_cast<int>(shown - characters.begin());
  ShowCharacterModel(*shown);
}

void UIStore::ShowCharacterModel(const PlayerCharacter &character) {
  if (ui::UILabel *name = lblCharacterName.Get()) name->SetText(LocMan::Get(character.CharacterName));
  if (engine::GameObject *overlay = lockedCharacterObj.Get()) overlay->SetActive(character.IsLocked);
  if (ui::UILabel *price = lblCharUnlockPrice.Get(); price && character.IsLocked)
    price->SetText(Helpers::GetStringWithCommas(character.UnlockPriceGold));
  if (!character.IsLocked)
    for (PlayerCharacter &c : characters) c.IsActive = c.Type == character.Type;
  currentCharacter = character;
}

namespace {

void Browse(UIStore &store, int step) {
  SoundManagerWrapper::PlayClickSound();
  if (store.characters.empty()) store.characters = PlayerCharacter::GetAllCharacters();
  if (store.characters.empty()) return;
  const int count = static_cast<int>(store.characters.size());
  store.characterIndex = ((store.characterIndex + step) % count + count) % count;
  const PlayerCharacter character = store.characters[static_cast<std::size_t>(store.characterIndex)];
  store.ShowCharacterModel(character);
  if (!character.IsLocked) PlayerCharacter::SetActiveCharacter(character.Type);
}

}  // namespace

void UIStore::NextCharacter() { Browse(*this, 1); }
void UIStore::PreviousCharacter() { Browse(*this, -1); }

void UIStore::UnlockCharacter() {
  UserInfo *player = Player();
  if (!player || !currentCharacter || !currentCharacter->IsLocked) return;
  if (!CheckPurse(*player, CoinType::GOLD, currentCharacter->UnlockPriceGold)) return;
  if (PopupManager *popups = Popups()) {
    const std::string message =
        StoreText::Format(LocMan::Get("UI_MSG_CONFIRM_UNLOCK_SLOT"), {LocMan::Get(currentCharacter->CharacterName)});
    popups->ShowPopupUnlock(PopupType::CONFIRM_UNLOCK, LocMan::Get("UI_TITLE_CONF_UNLOCK_SLOT"), message,
                            std::make_shared<PlayerCharacter>(*currentCharacter));
  }
}

bool UIStore::CompleteCharacterUnlock(const PlayerCharacter &character) {
  UserInfo *player = Player();
  if (!player) return false;
  if (characters.empty()) characters = PlayerCharacter::GetAllCharacters();
  const auto it = std::find_if(characters.begin(), characters.end(),
                               [&](const PlayerCharacter &c) { return c.Type == character.Type; });
  if (it == characters.end() || !it->IsLocked) return false;
  if (!CheckPurse(*player, CoinType::GOLD, it->UnlockPriceGold)) return false;
  for (PlayerCharacter &other : characters) other.IsActive = false;
  it->IsActive = true;
  it->IsLocked = false;
  PlayerCharacter::SaveCharacters(characters);
  if (currentCharacter && currentCharacter->Type == it->Type) ShowCharacterModel(*it);
  SubtractSaveStats(*player, CoinType::GOLD, it->UnlockPriceGold, true);
  return true;
}

bool UIStore::BeginUnlockSlot(PopupSlotItem *) {
  UserInfo *player = Player();
  if (!player) return false;
  return CheckPurse(*player, CoinType::GOLD, static_cast<int>(SaveManager::DefaultValues::HUD_SLOT_UNLOCK));
}

void UIStore::CompleteSlotUnlock(int price) { SubtractSaveStats(CoinType::GOLD, price, true); }
