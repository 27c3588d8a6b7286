#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "ui/Rect.h"

#include <array>

namespace engine {
class GameObject;
}

namespace ui {

class UIPanel;

// Base of everything drawn: depth, colour, alpha, size and pivot. The size is in the UI root's
// units (virtual pixels); the rectangle sits on the object's transform by its pivot.
class UIWidget : public engine::Component {
 public:
  enum class Pivot { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

  int depth() const { return depth_; }
  void SetDepth(int depth);
  engine::Color color() const { return color_; }
  void SetColor(const engine::Color& color);
  float alpha() const { return color_.a; }
  void SetAlpha(float alpha);
  int width() const { return width_; }
  int height() const { return height_; }
  void SetWidth(int width) { SetDimensions(width, height_); }
  void SetHeight(int height) { SetDimensions(width_, height); }
  void SetDimensions(int width, int height);  // negative sizes become 0
  Pivot pivot() const { return pivot_; }
  void SetPivot(Pivot pivot);

  // Keeps a box collider on this object the size of the widget.
  bool autoResizeBoxCollider = false;

  // (0, 0) bottom-left ... (1, 1) top-right.
  static engine::Vector2 PivotOffset(Pivot pivot);
  engine::Vector2 pivotOffset() const { return PivotOffset(pivot_); }
  Rect localRect() const;
  // Bottom-left, top-left, top-right, bottom-right.
  std::array<engine::Vector3, 4> worldCorners() const;

  // This widget's alpha times the alpha of every widget and panel above it.
  float finalAlpha() const;
  // Active, enabled and not faded out.
  bool isVisible() const;
  UIPanel* panel() const;

  // The alpha an object is drawn with: the alpha of its own and every enclosing widget and panel.
  static float CumulativeAlpha(const engine::GameObject& object);

  // Tells a renderer that this widget must be drawn again; every setter calls it.
  void MarkAsChanged() { ++changeCount_; }
  int changeCount() const { return changeCount_; }

  virtual void MakePixelPerfect() {}

  void OnEnable() override { MarkAsChanged(); }
  void OnDisable() override { MarkAsChanged(); }

 protected:
  virtual void OnResize() {}

 private:
  void ResizeCollider();

  int depth_ = 0;
  engine::Color color_ = engine::Color::White();
  int width_ = 100;
  int height_ = 100;
  Pivot pivot_ = Pivot::Center;
  int changeCount_ = 0;
};

}  // namespace ui
