#include "apps/ashfang/HeadlessRoad.h"

#include "backend/CloudManager.h"
#include "backend/UIUserAccountManager.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "missions/LevelManager.h"
#include "services/cloud/CloudClient.h"

#include <cstdio>

HeadlessRoad::HeadlessRoad() {
  sink_ = engine::Log::AddSink([this](const engine::LogEntry& entry) {
    std::lock_guard lock(mutex_);
    if (entry.text == "(New account)") pendingStages_.push_back("load: new account, starting from the title data");
    if (entry.text == "(Existing account)") pendingStages_.push_back("load: existing account, loading its data");
    if (entry.text == "Successfully updated user data") pendingStages_.push_back("push: changed keys sent");
    if (entry.level == engine::LogLevel::Error && (entry.text.starts_with("CLOUD ERROR") || !errors_.empty()))
      errors_.push_back(entry.text);
  });
}

HeadlessRoad::~HeadlessRoad() { engine::Log::RemoveSink(sink_); }

std::vector<std::string> HeadlessRoad::Errors() const {
  std::lock_guard lock(mutex_);
  return errors_;
}

void HeadlessRoad::Stage(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

void HeadlessRoad::Frame() {
  std::vector<std::string> stages;
  {
    std::lock_guard lock(mutex_);
    stages.swap(pendingStages_);
  }
  for (const std::string& line : stages) {
    Stage(line);
    if (line.starts_with("push:")) pushed_ = true;
  }

  CloudManager* cloud = CloudManager::Live();
  if (!guestChosen_ && cloud && LevelManager::IsInitScene()) {
    UIUserAccountManager* panel = engine::FindObjectOfType<UIUserAccountManager>();
    if (panel && panel->gameObject().activeInHierarchy()) {
      guestChosen_ = true;
      Stage("login: no stored login; playing as a guest");
      panel->PlayGuest();
    }
  }
  const services::CloudClient* client = CloudManager::Client();
  if (!loggedIn_ && client && client->HasSession()) {
    loggedIn_ = true;
    Stage("login: logged in");
  }
  if (!titleData_ && !CloudManager::TitleData().empty()) {
    titleData_ = true;
    Stage("load: title data cached");
  }
  if (!loading_ && cloud && cloud->IsLoadingScene) {
    loading_ = true;
    Stage("load: loading the main menu");
  }
  if (!menu_ && LevelManager::IsMainMenu()) {
    menu_ = true;
    Stage("menu: main menu reached");
  }
}
