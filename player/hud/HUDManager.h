#pragma once

#include "core/Singleton.h"
#include "core/items/CoinType.h"
#include "engine/Ref.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
}
namespace ui {
class HUDText;
}

// The HUD's floating texts (cash spent or earned, a shortage of funds, a picked-up supply, and
// reserved kinds) and the templates of HUD pieces that others attach to world objects.
class HUDManager : public Singleton<HUDManager> {
 public:
  static constexpr std::string_view TEST_BAR = "HealthBarTest";

  engine::Ref<ui::HUDText> text;      // taken from the children at the first start
  engine::Ref<ui::HUDText> headshot;
  std::string PlayerLabel;            // template names
  std::string CollectableIcon;
  std::string HealthBar;
  std::string FloatingTextTemplate;

  static void AddUITextCash(std::string_view sign, ui::HUDText& widget, std::string_view amount);
  static void AddUITextNoFunds(ui::HUDText& widget, std::string_view message);

  void AddUITextCurrency(CoinType type, std::string_view sign, const engine::GameObject& placement,
                         ui::HUDText& widget, std::string_view amount, bool keepLocal);
  void AddUITextCurrency(CoinType type, std::string_view sign, const engine::GameObject& placement,
                         std::string_view amount, bool keepLocal);
  void AddUITextCurrency(CoinType type, std::string_view sign, const engine::GameObject& placement,
                         std::string_view amount);

  void AddTextPickup(std::string_view value);
  void AddTextCash(std::string_view amount);
  void AddTextTeam(std::string_view team);
  void AddTextHealth(std::string_view amount);
  void AddTextHeadShot();
  void AddTextAmmo(std::string_view amount);
  void SetVisibleChildren(bool visible);

  void Start() override;

 private:
  void AddUITextCurrencyOverload(CoinType type, std::string_view sign, const engine::GameObject& placement,
                                 ui::HUDText& widget, std::string_view amount, bool keepLocal);
};
