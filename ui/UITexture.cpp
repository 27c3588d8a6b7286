/*
 * Stores a texture name and UV rectangle and marks the widget as changed when they are set,
 * skipping a name already in use.
 */
#include "ui/UITexture.h"

#include "engine/Resources.h"

namespace ui {

void UITexture::SetMainTexture(std::string textureName) {
  if (textureName == mainTexture_) return;
  mainTexture_ = std::move(textureName);
  MarkAsChanged();
}

bool UITexture::isValid() const { return !mainTexture_.empty() && engine::Resources::HasTexture(mainTexture_); }

void UITexture::SetUvRect(const Rect& uv) {
  uvRect_ = uv;
  MarkAsChanged();
}

}  // namespace ui
