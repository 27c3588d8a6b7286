#include "content/scenes/StoreWidgets.h"

#include "content/scenes/UiKit.h"
#include "core/text/LocMan.h"
#include "core/widgets/StoreButton.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "ui/UISprite.h"

engine::GameObject &StoreWidgets::Child(engine::GameObject &parent, const std::string &name,
                                        const std::string &captionKey) {
  if (engine::Transform *found = parent.transform().Find(name)) return found->gameObject();
  return UiKit::Button(parent, name, LocMan::Get(captionKey));
}

StoreButton &StoreWidgets::StoreButtonOn(engine::GameObject &parent, const std::string &name,
                                         const std::string &captionKey, TransactionType kind, float x, float y) {
  engine::GameObject &object = Child(parent, name, captionKey);
  if (!parent.transform().Find(name)) object.transform().SetLocalPosition({x, y, 0});
  StoreButton &button =
      object.GetComponent<StoreButton>() ? *object.GetComponent<StoreButton>() : object.AddComponent<StoreButton>();
  button.ButtonType = kind;
  button.LblPrice = UiKit::Label(object, "lblPrice");
  button.lblBuy = UiKit::Label(object, "lblBuy");
  button.LblAmount = UiKit::Label(object, "lblAmount");
  engine::GameObject &lock = UiKit::Empty(object, "cashLocked", false);
  button.cashLockedObject = lock;
  button.LblReqLvl = UiKit::Label(lock, "lblReqLvl");
  engine::GameObject &timer = UiKit::Empty(object, "upgradeTimer", false);
  button.uprgadeTimerObj = timer;
  button.LblUpgradeTimer = UiKit::Label(timer, "lblUpgradeTimer");
  button.LblTimeBeforeUpgrade = UiKit::Label(object, "lblTimeBefore");
  return button;
}

engine::GameObject &StoreWidgets::Sprite(engine::GameObject &parent, const std::string &name, const std::string &sprite,
                                         int width, int height) {
  engine::GameObject &object = UiKit::Empty(parent, name);
  ui::UISprite &widget = object.AddComponent<ui::UISprite>();
  widget.SetSpriteName(sprite);
  widget.SetDimensions(width, height);
  return object;
}
