#pragma once

#include "backend/BackendFront.h"

// The backend's view of the game, answered by the menus, popups, spinner, store screen and the
// social managers of the current scene. Social is the highest of the subsystems the backend
// reaches, so the implementation lives here.
class BackendFrontLocal final : public BackendFront {
 public:
  // Registers an instance for the running engine.
  static void Install();

  bool IsInitScene() const override;
  bool IsMainMenu() const override;
  void LoadInitScene() override;
  void LoadMainMenu() override;

  void ShowPopupNotice(int type, const std::string& message, const std::string& title, bool showOK) override;
  void ShowPopupConnectionNotice(int type, const std::string& message, const std::string& title, bool exitGame,
                                 std::function<void()> retry) override;
  engine::GameObject* UserAccountObject() override;

  void ShowSpinnerMini() override;
  void HideSpinner() override;

  void ChargeNameChange(int gold) override;
  void RefreshStats() override;
  void ShowNameError(const std::string& name) override;
  void ShowNameChanged() override;

  void StartCountryLookup(engine::GameObject& host) override;
  void ReconnectChat(engine::Component& host) override;
  void SendDesignEvent(const std::string& eventName) override;
  void RedirectToSupport() override;
};
