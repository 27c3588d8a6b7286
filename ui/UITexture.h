#pragma once

#include "ui/Rect.h"
#include "ui/UIWidget.h"

#include <string>

namespace ui {

// A whole texture (a picture resource by name) drawn in the widget's rectangle.
class UITexture : public UIWidget {
 public:
  const std::string& mainTexture() const { return mainTexture_; }
  void SetMainTexture(std::string textureName);
  // The texture is a registered resource.
  bool isValid() const;

  Rect uvRect() const { return uvRect_; }
  void SetUvRect(const Rect& uv);

 private:
  std::string mainTexture_;
  Rect uvRect_{0, 0, 1, 1};
};

}  // namespace ui
