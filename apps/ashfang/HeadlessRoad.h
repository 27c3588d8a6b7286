#pragma once

#include <mutex>
#include <string>
#include <vector>

// The unattended road of a headless run: it plays the account panel as a guest when it opens,
// prints one line per stage of the start-up (login, load, main menu, push) and remembers the
// backend's last error. It prints no ticket, password or id: its lines are fixed texts and the
// error handler's own (already redacted) lines.
class HeadlessRoad {
 public:
  HeadlessRoad();
  ~HeadlessRoad();
  HeadlessRoad(const HeadlessRoad&) = delete;
  HeadlessRoad& operator=(const HeadlessRoad&) = delete;

  // Once a frame, after the engine stepped.
  void Frame();
  bool ReachedMenu() const { return menu_; }
  bool Pushed() const { return pushed_; }
  bool Done() const { return menu_ && pushed_; }
  // The backend error lines seen since the last stage was reached.
  std::vector<std::string> Errors() const;

 private:
  void Stage(const std::string& line);

  int sink_ = 0;
  mutable std::mutex mutex_;
  std::vector<std::string> pendingStages_;
  std::vector<std::string> errors_;
  bool guestChosen_ = false;
  bool loggedIn_ = false;
  bool titleData_ = false;
  bool loading_ = false;
  bool menu_ = false;
  bool pushed_ = false;
};
