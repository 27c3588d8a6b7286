#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

#include <optional>
#include <string_view>
#include <vector>

class UITab;

// The tab bar of a tabbed screen, on the object that holds its tabs. When enabled it picks its
// screen's default tab from the screen component on its parent.
class UITabManager : public engine::Component {
 public:
  std::optional<std::vector<engine::Ref<UITab>>> tabs;
  engine::Ref<UITab> currentActive;
  int NormalFontSize = 19;
  int PressedFontSize = 17;

  void Init();
  UITab* GetTabByID(std::string_view name) const;
  void SetTabActive(std::string_view name, bool active);
  void Activate(std::string_view name, bool execute);
  void ActivateWithoutExecute(std::string_view name);
  void ActivateStats(std::string_view name);
  bool IsWeaponsTabActive() const;
  void ActivateStore();
  void ActivateVip();
  void ActivateBoosts();
  void ActivateLeaderboards();
  void ActivateFriends();
  void ActivateChat();
  void ActivateProfile();
  void ActivateLobby();
  void ActivateAchivz();
  void ActivateUserAccount();
  void ActivateRegion();
  void DeactivateOthers(const UITab& active);

  void OnEnable() override;

 private:
  void ActivateFixed(std::string_view name);
};
