/*
 * Formats short messages and hands them to HUDText widgets. The static methods and one currency
 * overload take the caller's widget, the others use the manager's own text or headshot widget and
 * do nothing when it is missing. Some methods write font size and icon fields to the widget before
 * Add; the plain ones pass only text and colour and leave those fields as the last call set them.
 */
#include "player/hud/HUDManager.h"

#include "core/Helpers.h"
#include "core/save/SaveManager.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "player/manager/MissionSession.h"
#include "ui/HUDText.h"

#include <functional>
#include <string>

namespace {
using Colors = SaveManager::Colors;

// Two string_views cannot be joined with +, so the result is built in a string: "-" and "50" give
// "-50".
std::string Join(std::string_view a, std::string_view b) {
  std::string out(a);
  out += b;
  return out;
}

std::string VectorText(const engine::Vector3& v) {
  return "(" + Helpers::GetFloatAsString(v.x) + ", " + Helpers::GetFloatAsString(v.y) + ", " + Helpers::GetFloatAsString(v.z) +
         ")";
}

// Sets the flag on every object of the subtree, not just the top one. Showing therefore also
// activates descendants that had been hidden one by one.
void SetActiveDown(engine::GameObject& object, bool visible) {
  object.SetActive(visible);
  for (engine::Transform* child : object.transform().children()) SetActiveDown(child->gameObject(), visible);
}
}  // namespace

// A widget assigned beforehand is kept; the children are searched only when there is none.
void HUDManager::Start() {
  if (!text) text = gameObject().GetComponentInChildren<ui::HUDText>(true);
}

void HUDManager::AddUITextCash(std::string_view sign, ui::HUDText& widget, std::string_view amount) {
  widget.fontSize = 30;
  widget.iconName = "cash";
  widget.iconSize = {60, 60};
  widget.iconOffset = 7;
  widget.Add(Join(sign, amount), engine::Color::Green(), 0.0f);
}

void HUDManager::AddUITextNoFunds(ui::HUDText& widget, std::string_view message) {
  widget.fontSize = 35;
  widget.Add(std::string(message), engine::Color::Red(), 0.0f);
}

// The keepLocal argument has no effect in any of the overloads: it is ignored here, and the shared
// helper ignores its own as well.
void HUDManager::AddUITextCurrency(CoinType type, std::string_view sign, const engine::GameObject& placement,
                                   ui::HUDText& widget, std::string_view amount, bool /*keepLocal*/) {
  AddUITextCurrencyOverload(type, sign, placement, widget, amount, false);
}

void HUDManager::AddUITextCurrency(CoinType type, std::string_view sign, const engine::GameObject& placement,
                                   std::string_view amount, bool /*keepLocal*/) {
  if (text) AddUITextCurrencyOverload(type, sign, placement, *text, amount, false);
}

void HUDManager::AddUITextCurrency(CoinType type, std::string_view sign, const engine::GameObject& placement,
                                   std::string_view amount) {
  if (text) AddUITextCurrencyOverload(type, sign, placement, *text, amount, false);
}

// Moves the widget itself to the placement's position, raised by 0.1 on the y axis, so a placement
// at y 1.5 puts it at 1.6. The logged position already includes this rise.
void HUDManager::AddUITextCurrencyOverload(CoinType type, std::string_view sign, const engine::GameObject& placement,
                                           ui::HUDText& widget, std::string_view amount, bool /*keepLocal*/) {
  const engine::Vector3 p = placement.transform().position() + engine::Vector3(0.0f, 0.1f, 0.0f);
  Helpers::DebugLogWarning("AddUITextCash: parent pos: " + VectorText(p));
  widget.transform().SetPosition(p);
  widget.fontSize = 30;
  widget.iconSize = {50, 40};
  widget.iconOffset = 7;
  engine::Color color;
  switch (type) {
    case CoinType::GOLD:
      widget.iconName = "gold_bar";
      color = Colors::COLOR_GOLD;
      break;
    case CoinType::CASH:
      widget.iconName = "cash";
      color = engine::Color::Green();
      break;
    // Other coin types add no text, although the widget has by now been moved and its font and
    // icon size changed.
    default:
      return;
  }
  widget.Add(Join(sign, amount), color, -1.0f);
}

// The icon comes from the current mission; outside a mission the name is empty.
void HUDManager::AddTextPickup(std::string_view value) {
  if (!text) return;
  std::string icon;
  if (const MissionSession* mission = MissionSession::Current()) icon = mission->GameIcon();
  text->fontSize = 30;
  text->iconName = icon;
  text->iconSize = {60, 60};
  text->iconOffset = 4;
  text->Add(std::string(value), engine::Color::Green(), 0.0f);
}

void HUDManager::AddTextCash(std::string_view amount) {
  if (text) text->Add(std::string(amount), engine::Color::Green(), 0.0f);
}

void HUDManager::AddTextTeam(std::string_view team) {
  if (text) text->Add(std::string(team), engine::Color::White(), 2.0f);
}

void HUDManager::AddTextHealth(std::string_view amount) {
  if (text) text->Add(std::string(amount), engine::Color::White(), 0.0f);
}

// Uses the separate headshot widget. The "revive" prefix is joined to the localised text without a
// space, and a reward of 50 would end the line with " $50".
void HUDManager::AddTextHeadShot() {
  if (!headshot) return;
  const int reward = SaveManager::DefaultValues::HEADSHOT_REWARD;
  headshot->Add("revive" + LocMan::Get("UI_HEADSHOT") + " $" + std::to_string(reward), engine::Color::Red(), 0.0f);
}

void HUDManager::AddTextAmmo(std::string_view amount) {
  if (text) text->Add(std::string(amount), engine::Color::Grey(), 0.0f);
}

// Starts at the manager's own object, so that is switched along with its children.
void HUDManager::SetVisibleChildren(bool visible) { SetActiveDown(gameObject(), visible); }
