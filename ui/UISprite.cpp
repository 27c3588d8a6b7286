/*
 * Holds what a sprite shows: its atlas, sprite name, type and fill. Setters report through
 * MarkAsChanged, which those for the name and fill amount skip when the value stays the same. The
 * name is looked up in the atlas only on use, so the two can be set in either order.
 */
#include "ui/UISprite.h"

#include "engine/Log.h"
#include "ui/UIAtlas.h"

#include <algorithm>

namespace ui {

void UISprite::SetAtlas(std::shared_ptr<const UIAtlas> atlas) {
  atlas_ = std::move(atlas);
  MarkAsChanged();
}

bool UISprite::SetAtlas(std::string_view atlasName) {
  auto atlas = UIAtlas::Find(atlasName);
  if (!atlas) {
    engine::Log::Warning("UISprite: no atlas named '" + std::string(atlasName) + "'");
    return false;
  }
  SetAtlas(std::shared_ptr<const UIAtlas>(std::move(atlas)));
  return true;
}

void UISprite::SetSpriteName(std::string name) {
  if (name == spriteName_) return;
  spriteName_ = std::move(name);
  MarkAsChanged();
}

bool UISprite::isValid() const { return atlas_ && atlas_->HasSprite(spriteName_); }

void UISprite::SetType(Type type) {
  type_ = type;
  MarkAsChanged();
}

void UISprite::SetFillDirection(FillDirection direction) {
  fillDirection_ = direction;
  MarkAsChanged();
}

void UISprite::SetFillAmount(float amount) {
  amount = std::clamp(amount, 0.0f, 1.0f);
  // Compared after clamping, so 1.5 on a full sprite changes nothing.
  if (amount == fillAmount_) return;
  fillAmount_ = amount;
  MarkAsChanged();
}

void UISprite::SetInvert(bool invert) {
  invert_ = invert;
  MarkAsChanged();
}

// Without an atlas, or when the sprite is unknown or lacks a positive size, the widget keeps its
// dimensions.
void UISprite::MakePixelPerfect() {
  if (!atlas_) return;
  if (const AtlasSprite* s = atlas_->GetSprite(spriteName_); s && s->width > 0 && s->height > 0)
    SetDimensions(s->width, s->height);
}

}  // namespace ui
