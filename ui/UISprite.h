#pragma once

#include "ui/UIWidget.h"

#include <memory>
#include <string>
#include <string_view>

namespace ui {

class UIAtlas;

// A sprite of an atlas, drawn simple, sliced, tiled or filled (fill amount 0..1).
class UISprite : public UIWidget {
 public:
  enum class Type { Simple, Sliced, Tiled, Filled };
  enum class FillDirection { Horizontal, Vertical, Radial90, Radial180, Radial360 };

  const std::shared_ptr<const UIAtlas>& atlas() const { return atlas_; }
  void SetAtlas(std::shared_ptr<const UIAtlas> atlas);
  // A registered atlas by name; logs a warning and keeps the current one when there is none.
  bool SetAtlas(std::string_view atlasName);

  const std::string& spriteName() const { return spriteName_; }
  void SetSpriteName(std::string name);
  // The atlas has the sprite.
  bool isValid() const;

  Type type() const { return type_; }
  void SetType(Type type);
  FillDirection fillDirection() const { return fillDirection_; }
  void SetFillDirection(FillDirection direction);
  float fillAmount() const { return fillAmount_; }
  void SetFillAmount(float amount);  // clamped to [0, 1]
  bool invert() const { return invert_; }
  void SetInvert(bool invert);

  // The sprite's own size from the atlas, when the atlas knows it.
  void MakePixelPerfect() override;

 private:
  std::shared_ptr<const UIAtlas> atlas_;
  std::string spriteName_;
  Type type_ = Type::Simple;
  FillDirection fillDirection_ = FillDirection::Radial360;
  float fillAmount_ = 1.0f;
  bool invert_ = false;
};

}  // namespace ui
