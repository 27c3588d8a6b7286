/*
 * Maps a count to a badge's state: 3 shows the badge with "3", 0 hides it.
 */
#include "frontend/UINotificationRibbons.h"

#include "frontend/UINotification.h"

void UINotificationRibbons::SetNotification(const engine::Ref<UINotification>& badge, int count) {
  UINotification* notification = badge.Get();
  if (!notification) return;
  if (count <= 0) {
    notification->DisableNotification();
  } else {
    notification->SetNotification(count);
  }
}
