#include "social/ChatManager.h"

#include "core/Helpers.h"

bool ChatManager::IsNameVaild(std::string_view name) { return PlayerName::IsValid(name); }

std::string ChatManager::CleanName(std::string_view name) { return PlayerName::Clean(name); }

engine::Routine ChatManager::ReconnectCoroutine() {
  Helpers::DebugLog("ChatManager: reconnect requested");
  co_return;
}
