#pragma once

#include "core/Singleton.h"
#include "engine/Ref.h"
#include "frontend/PopupType.h"

#include <functional>
#include <string>

class PopupWindow;

// The one place through which the scene shows its modal windows. Each scene that shows popups
// carries its own manager with its own window objects; there is one window per role, refilled
// on every show.
class PopupManager : public Singleton<PopupManager> {
 public:
  engine::Ref<PopupWindow> PopupNotice;
  engine::Ref<PopupWindow> ConnectionNotice;
  // The first scene's account panel, taken over by the backend client.
  engine::Ref<engine::GameObject> UserAccountObject;
  engine::Ref<engine::GameObject> DeleteAccount;

  // Callers pass texts already localised.
  void ShowPopupNotice(::PopupType type, const std::string& message, const std::string& title, bool showOK);
  void ShowPopupConnectionNotice(::PopupType type, const std::string& message, const std::string& title,
                                 bool exitGame, std::function<void()> retry);
  void HideNotice();
  void ShowDeleteAccount();
  void HideDeleteAccount();
  // In the main menu the store views hide their 3D previews while a popup is up.
  static void HideWeaponOverlay();

  const engine::MessageTable* Messages() const override;
};
