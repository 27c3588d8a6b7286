#pragma once

#include "engine/Component.h"
#include "engine/DateTime.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

#include <string>

namespace engine {
class GameObject;
}
namespace ui {
class UILabel;
}

// The time left until a date on the game clock, written into a localised text every 0.5 s of
// game time ("Next reward in 23h 59m 58s"), while the reward cards below `scroll` show which
// days were collected.
class UIDateCountdown : public engine::Component {
 public:
  static constexpr float TURN_SECONDS = 0.5f;

  engine::DateTime dateEnd;
  bool update = false;
  // The label on this object when unset.
  engine::Ref<ui::UILabel> lblTimer;
  // The localisation key of the text; "{0}" takes the time left.
  std::string toAdd;
  engine::Ref<engine::GameObject> scroll;

  void StartCountdown(engine::DateTime end, std::string formatKey);
  void StopCountdown();
  // One turn of the countdown: the label and the cards' collected marks.
  void Refresh();

  void OnDisable() override;

 private:
  engine::Routine Loop();

  engine::RoutineHandle loop_;
};
