/*
 * Creates the basic objects that scene builders put together, each with its components, a default
 * size and the child labels it needs. Every call makes a new object and none looks for an existing
 * one, so calling twice with the same name gives two siblings. Callers receive a reference to the
 * object or its main component and adjust size, position or visibility afterwards.
 */
#include "content/scenes/UiKit.h"

#include "engine/GameObject.h"
#include "frontend/PopupButton.h"
#include "frontend/PopupWindow.h"
#include "frontend/UILoadingCircle.h"
#include "ui/UIBoxCollider.h"
#include "ui/UIButton.h"
#include "ui/UIInput.h"
#include "ui/UILabel.h"
#include "ui/UIRoot.h"
#include "ui/UISprite.h"
#include "ui/UISpriteAnimation.h"

// Created without a parent, unlike everything else here, so it can stand at the top of a
// hierarchy.
engine::GameObject& UiKit::Root() {
  engine::GameObject& root = engine::GameObject::Create("UI Root");
  root.AddComponent<ui::UIRoot>();
  return root;
}

engine::GameObject& UiKit::Empty(engine::GameObject& parent, const std::string& name, bool active) {
  engine::GameObject& object = engine::GameObject::Create(name, &parent.transform());
  object.SetActive(active);
  return object;
}

ui::UILabel& UiKit::Label(engine::GameObject& parent, const std::string& name, const std::string& text) {
  engine::GameObject& object = engine::GameObject::Create(name, &parent.transform());
  ui::UILabel& label = object.AddComponent<ui::UILabel>();
  // A generous default; callers with less room set their own size afterwards.
  label.SetDimensions(600, 60);
  label.SetText(text);
  return label;
}

engine::GameObject& UiKit::Button(engine::GameObject& parent, const std::string& name, const std::string& caption,
                                  std::function<void()> onClick) {
  engine::GameObject& object = engine::GameObject::Create(name, &parent.transform());
  object.AddComponent<ui::UISprite>().SetDimensions(240, 60);
  // Kept equal to the sprite's size, so that the clickable area matches what is seen. A caller
  // that resizes the sprite has to resize this too.
  object.AddComponent<ui::UIBoxCollider>().size = {240, 60, 0};
  ui::UIButton& button = object.AddComponent<ui::UIButton>();
  // An empty function is not registered, since calling one would throw. Such a button can still be
  // given its handler later.
  if (onClick) button.onClick.Add(std::move(onClick));
  Label(object, "Label", caption);
  return object;
}

ui::UIInput& UiKit::Input(engine::GameObject& parent, const std::string& name) {
  engine::GameObject& object = engine::GameObject::Create(name, &parent.transform());
  object.AddComponent<ui::UISprite>().SetDimensions(400, 50);
  object.AddComponent<ui::UIBoxCollider>().size = {400, 50, 0};
  Label(object, "Label");
  return object.AddComponent<ui::UIInput>();
}

// The positive button keeps PopupButton's default type, and only the optional negative one is
// marked CANCEL, with its caption left empty.
PopupWindow& UiKit::Window(engine::GameObject& parent, const std::string& name, bool withNegative) {
  engine::GameObject& object = engine::GameObject::Create(name, &parent.transform());
  PopupWindow& window = object.AddComponent<PopupWindow>();
  window.lblTitle = Label(object, "lblTitle");
  window.lblMessage = Label(object, "lblMessage");
  Button(object, "btnPositive", "OK").AddComponent<PopupButton>();
  if (withNegative) Button(object, "btnNegative", "").AddComponent<PopupButton>().BtnType = PopupButtonType::CANCEL;
  // Hidden once all parts are in place; whoever uses the window has to activate it.
  object.SetActive(false);
  return window;
}

// The full and the small form are separate child objects, so each can be shown without the other.
// The two labels hang on the outer object and are not hidden along with either form.
engine::GameObject& UiKit::LoadingCircle(engine::GameObject& parent) {
  engine::GameObject& object = engine::GameObject::Create("LoadingCircle", &parent.transform());
  UILoadingCircle& spinner = object.AddComponent<UILoadingCircle>();
  engine::GameObject& container = Empty(object, "container");
  spinner.container = container;
  spinner.sprCricle = container.AddComponent<ui::UISpriteAnimation>();
  engine::GameObject& mini = Empty(object, "mini");
  spinner.mini = mini;
  spinner.sprCricleMini = mini.AddComponent<ui::UISpriteAnimation>();
  spinner.lblProgress = Label(object, "lblProgress");
  spinner.lblWait = Label(object, "lblWait");
  return object;
}
