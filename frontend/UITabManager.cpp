/*
 * Keeps the tabs found among a screen's children and highlights one of them at a time. Init
 * gathers the tabs and has to run before one can be found by name; the methods for fixed tabs,
 * ActivateStats, ActivateRegion and OnEnable call it themselves, while Activate and SetTabActive
 * do nothing before it. A tab that becomes active calls back into DeactivateOthers, which clears
 * the previous highlight.
 */
#include "frontend/UITabManager.h"

#include "backend/UIUserAccountManager.h"
#include "core/Singleton.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "frontend/MenuServices.h"
#include "frontend/UITab.h"

#include <typeinfo>

namespace {

// The screens of the upper subsystems are recognised by their component's type name, since
// the front end cannot include them.
bool HasScreen(const engine::GameObject* object, std::string_view typeName) {
  if (!object) return false;
  // typeid of the dereferenced component gives its actual class, so a class derived from the named
  // one does not match.
  for (engine::Component* component : object->Components())
    if (singleton_detail::TypeName(typeid(*component)) == typeName) return true;
  return false;
}

}  // namespace

void UITabManager::Init() {
  if (!tabs) tabs.emplace();
  // The list is filled only while it is empty: later calls return at once, and a bar that found no
  // tabs tries again.
  if (!tabs->empty()) return;
  for (UITab* tab : gameObject().GetComponentsInChildren<UITab>(true)) {
    // The name is the lookup key, so of two tabs with the same name the first is kept and the
    // other is not set up by this bar.
    bool seen = false;
    for (const engine::Ref<UITab>& other : *tabs)
      if (other.Get() && other->gameObject().name() == tab->gameObject().name()) seen = true;
    if (seen) continue;
    tabs->emplace_back(tab);
    tab->InitTab();
  }
}

UITab* UITabManager::GetTabByID(std::string_view name) const {
  if (!tabs) return nullptr;
  for (const engine::Ref<UITab>& tab : *tabs)
    if (UITab* t = tab.Get(); t && t->gameObject().name() == name) return t;
  return nullptr;
}

// Shows or hides the tab's object; its highlight is not touched.
void UITabManager::SetTabActive(std::string_view name, bool active) {
  if (UITab* tab = GetTabByID(name)) tab->gameObject().SetActive(active);
}

void UITabManager::Activate(std::string_view name, bool execute) {
  UITab* tab = GetTabByID(name);
  if (!tab) return;
  currentActive = tab;
  if (execute) {
    tab->Activate();
  } else {
    tab->ActivateWithoutExecute();
  }
}

void UITabManager::ActivateWithoutExecute(std::string_view name) { Activate(name, false); }

void UITabManager::ActivateStats(std::string_view name) {
  Init();
  Activate(name, true);
}

bool UITabManager::IsWeaponsTabActive() const {
  const UITab* tab = currentActive.Get();
  return tab && tab->gameObject().name() == "btnTabWeapons";
}

void UITabManager::ActivateFixed(std::string_view name) {
  Init();
  if (UITab* tab = GetTabByID(name)) tab->Activate();
}

void UITabManager::ActivateStore() { ActivateFixed("btnTabWeapons"); }
void UITabManager::ActivateVip() { ActivateFixed("btnTabVIP"); }
void UITabManager::ActivateBoosts() { ActivateFixed("btnTabBoosts"); }
void UITabManager::ActivateLeaderboards() { ActivateFixed("btnTabLeaderGlobal"); }
void UITabManager::ActivateFriends() { ActivateFixed("btnTabFriends"); }
void UITabManager::ActivateChat() { ActivateFixed("btnTabChatGlobal"); }
void UITabManager::ActivateProfile() { ActivateFixed("btnTabSingleStats"); }
void UITabManager::ActivateLobby() { ActivateFixed("btnTabCustomGames"); }
void UITabManager::ActivateAchivz() { ActivateFixed("btnTabSingleAchivs"); }
void UITabManager::ActivateUserAccount() { ActivateFixed("btnTabLogin"); }

void UITabManager::ActivateRegion() {
  Init();
  MenuServices& services = MenuServices::Current();
  // Without the hook the current region is -1, so no tab is highlighted unless its RegionTab is -1
  // too.
  const int current = services.currentRegion ? services.currentRegion() : -1;
  for (const engine::Ref<UITab>& ref : *tabs) {
    UITab* tab = ref.Get();
    if (!tab) continue;
    if (services.regionKey) tab->SetText(LocMan::Get(services.regionKey(tab->RegionTab)));
    if (tab->RegionTab == current) {
      // Running the action here would reconnect to the region already in use and close the window.
      tab->ActivateWithoutExecute();
    } else {
      tab->Deactivate();
    }
  }
}

// The tab calls this after setting its own highlight, so it has to be left out here or it would be
// cleared again.
void UITabManager::DeactivateOthers(const UITab& active) {
  Init();
  for (const engine::Ref<UITab>& ref : *tabs)
    if (UITab* tab = ref.Get(); tab && tab != &active) tab->Deactivate();
}

// The checks are independent, so if two screens match, both defaults run in this order. The
// profile panel is looked for one level further up than the others.
void UITabManager::OnEnable() {
  Init();
  engine::Transform* up = transform().parent();
  const engine::GameObject* screen = up ? &up->gameObject() : nullptr;
  const engine::GameObject* grand = up && up->parent() ? &up->parent()->gameObject() : nullptr;
  if (HasScreen(screen, "UILeaderboard")) ActivateLeaderboards();
  if (HasScreen(screen, "UIFriends")) ActivateFriends();
  if (HasScreen(screen, "UIChat")) ActivateChat();
  if (HasScreen(grand, "UIProfilePanel")) ActivateProfile();
  if (HasScreen(screen, "UIMultiplayerLobby")) ActivateLobby();
  if (HasScreen(screen, "UIAchievementsPanel")) ActivateLeaderboards();
  if (screen && screen->GetComponent<UIUserAccountManager>()) ActivateUserAccount();
}
