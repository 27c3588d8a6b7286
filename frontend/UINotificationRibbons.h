#pragma once

#include "core/Singleton.h"
#include "engine/Ref.h"

class UINotification;

// The menu's four count badges, set by the menu controller, the chat and the friends service.
class UINotificationRibbons : public Singleton<UINotificationRibbons> {
 public:
  engine::Ref<UINotification> Store;
  engine::Ref<UINotification> Achievements;
  engine::Ref<UINotification> Chat;
  engine::Ref<UINotification> Friends;

  // A count of 0 or less hides the badge.
  static void SetNotification(const engine::Ref<UINotification>& badge, int count);
};
