#pragma once

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Component;
class GameObject;
}  // namespace engine

// What the backend client asks of the game above it: the popups, the busy spinner, the scene
// checks of the first scene and the main menu, the main menu's hand-over after a name change,
// and the social services (country, chat, analytics, support). The backend may not include
// those folders, so the game registers its local implementation for each running engine at
// start-up. With none registered every call does nothing and neither scene counts as current,
// which is what a backend without screens needs.
class BackendFront {
 public:
  // Popup kinds the backend opens, in the popups' own numbering.
  static constexpr int POPUP_NOTICE = 14;
  static constexpr int POPUP_OUTDATED_VERSION = 15;
  static constexpr int POPUP_NOTICE_CONNECTION_ERROR = 21;

  virtual ~BackendFront() = default;

  // Scenes.
  virtual bool IsInitScene() const { return false; }
  virtual bool IsMainMenu() const { return false; }
  virtual void LoadInitScene() {}
  // Loads the main menu, with the spinner's progress when there is a spinner.
  virtual void LoadMainMenu() {}

  // Popups; messages and titles arrive localised.
  virtual void ShowPopupNotice(int /*type*/, const std::string& /*message*/, const std::string& /*title*/,
                               bool /*showOK*/) {}
  virtual void ShowPopupConnectionNotice(int /*type*/, const std::string& /*message*/, const std::string& /*title*/,
                                         bool /*exitGame*/, std::function<void()> /*retry*/) {}
  // The first scene's account-panel object; nullptr when there is none.
  virtual engine::GameObject* UserAccountObject() { return nullptr; }

  // The small busy spinner.
  virtual void ShowSpinnerMini() {}
  virtual void HideSpinner() {}

  // The main menu after the backend accepted or refused a new display name.
  virtual void ChargeNameChange(int /*gold*/) {}
  virtual void RefreshStats() {}
  virtual void ShowNameError(const std::string& /*name*/) {}
  virtual void ShowNameChanged() {}

  // Social services. Routines run on the given host, so that they end with it.
  virtual void StartCountryLookup(engine::GameObject& /*host*/) {}
  virtual void ReconnectChat(engine::Component& /*host*/) {}
  virtual void SendDesignEvent(const std::string& /*eventName*/) {}
  virtual void RedirectToSupport() {}

  // The running engine's implementation, or one that does nothing.
  static BackendFront& Current();
  static void Register(std::shared_ptr<BackendFront> front);
};
