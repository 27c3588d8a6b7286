/*
 * Sends a click upwards as the message named in `method`; an empty name sends nothing.
 */
#include "social/SocialButton.h"

void SocialButton::OnClick() {
  if (!method.empty()) gameObject().SendMessageUpwards(method);
}

const engine::MessageTable* SocialButton::Messages() const {
  static const auto table = engine::MessageTable::Of<SocialButton>({{"OnClick", &SocialButton::OnClick}});
  return &table;
}
