#include "content/scenes/EquipPanel.h"

#include "content/scenes/StoreWidgets.h"
#include "content/scenes/UiKit.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "frontend/MenuManager.h"
#include "store/UIStore.h"
#include "ui/UILabel.h"

void BuildEquipPanel(engine::GameObject & /*root*/, MenuManager &menu) {
  if (engine::GameObject *window = menu.CharacterWindow.Get()) {
    UIStore &equip = window->AddComponent<UIStore>();
    equip.IsEquipPanel = true;
    menu.EquipCharacter = equip;
    const engine::Ref<UIStore> ref(equip);
    equip.lblCharacterName = UiKit::Label(*window, "lblCharacterName");
    engine::GameObject &locked = UiKit::Empty(*window, "lockedCharacter", false);
    equip.lockedCharacterObj = locked;
    equip.lblCharUnlockPrice = UiKit::Label(locked, "lblCharUnlockPrice");
    UiKit::Button(locked, "btnUnlockCharacter", LocMan::Get("UI_CONFIRM_UNLOCK"), [ref] {
      if (UIStore *store = ref.Get()) store->UnlockCharacter();
    });
    UiKit::Button(*window, "btnNextCharacter", ">", [ref] {
      if (UIStore *store = ref.Get()) store->NextCharacter();
    });
    UiKit::Button(*window, "btnPreviousCharacter", "<", [ref] {
      if (UIStore *store = ref.Get()) store->PreviousCharacter();
    });
  }
}
