/*
 * Runs the menu scene: Start launches timed coroutines, and one of them, Init, creates the player
 * record, fills the map and header, and starts the level-up, tutorial and daily reward checks.
 * Grants and claims change CurrentPlayer in memory, then SaveStats stores it and RefreshStats
 * redraws it. Writing the record to disk happens in worker steps that hold saving_, so two writes
 * never meet, and the coroutines return to the main thread before they touch scene objects.
 * Optional features are reached through the MenuServices hooks, each tested before it is called,
 * while the mission code calls back into the menu through MissionMenuHooks.
 */
#include "frontend/MenuManager.h"

#include "backend/CloudManager.h"
#include "backend/LoginType.h"
#include "backend/TitleKeys.h"
#include "core/GameClock.h"
#include "core/TitleData.h"
#include "core/player/RecordHooks.h"
#include "core/Helpers.h"
#include "core/SoundManagerWrapper.h"
#include "core/items/PickupInfo.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/save/SaveManagerConstants.h"
#include "core/save/TypedJson.h"
#include "core/text/LocMan.h"
#include "core/widgets/UIRank.h"
#include "engine/Application.h"
#include "engine/Culture.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/ObscuredPrefs.h"
#include "engine/Time.h"
#include "frontend/MenuServices.h"
#include "frontend/PopupManager.h"
#include "frontend/UILoadingPanel.h"
#include "frontend/UINotificationRibbons.h"
#include "frontend/UITutorialManager.h"
#include "missions/MissionMenuHooks.h"
#include "missions/map/UIMapElement.h"
#include "missions/map/UIPreBattlePanel.h"
#include "missions/quests/QuestManager.h"
#include "ui/ScreenFader.h"
#include "ui/TweenAlpha.h"
#include "ui/UILabel.h"
#include "ui/UIPanel.h"
#include "ui/UIWidget.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <deque>

using Keys = SaveManager::SaveSettings;

namespace {

constexpr std::string_view kNetworkLastError = "network_last_err";

// Works byte by byte. The cast to unsigned char is needed because std::toupper is undefined for
// negative values, which bytes above 127 become where char is signed.
std::string UpperInvariant(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// The glow around a map button takes the quest list's colour of the difficulty.
engine::Color ParticleColor(Difficulty difficulty) {
  const auto& colors = QuestManager::DIFF_TO_COLORS();
  const auto found = colors.find(difficulty);
  // A difficulty without an entry in the table gives white instead of failing.
  return found != colors.end() ? found->second : engine::Color::White();
}

// The label's parent counts as the whole line, caption included. An amount of 0 or less hides that
// line and leaves the old text alone; an amount of 250 shows the line and writes "250".
void SetLine(const engine::Ref<ui::UILabel>& ref, int amount) {
  ui::UILabel* label = ref.Get();
  if (!label) return;
  engine::GameObject* line = label->transform().parent() ? &label->transform().parent()->gameObject() : nullptr;
  if (amount <= 0) {
    if (line) line->SetActive(false);
    return;
  }
  if (line) line->SetActive(true);
  label->SetText(std::to_string(amount));
}

// The change is made while the label is inactive, and the label is then switched on. It therefore
// ends up active even if it was inactive before the call.
void Toggle(const engine::Ref<ui::UILabel>& ref, const std::function<void(ui::UILabel&)>& change) {
  ui::UILabel* label = ref.Get();
  if (!label) return;
  label->gameObject().SetActive(false);
  change(*label);
  label->gameObject().SetActive(true);
}

// Missing or unreadable saved text gives an empty list, not an error. ShowDailyRewards then
// generates a new list, and ClaimDailyRewards refuses to claim.
std::vector<Reward> DailyCurrent(const MenuServices& services) {
  if (services.dailyCurrent) return services.dailyCurrent();
  return SaveManager::Deserialize<std::vector<Reward>>(SaveManager::GetString(Keys::DAILY_REWARDS))
      .value_or(std::vector<Reward>{});
}

// An empty optional means that the title data could not be read, which differs from a list with no
// entries. ShowDailyRewards skips its length comparison in the first case.
std::optional<std::vector<Reward>> DailyReference() {
  return SaveManager::Deserialize<std::vector<Reward>>(TitleData::GetCached("daily_rew"));
}

// Without the store's daily list, a new list is the title data's as it stands, as the store's
// own generation gives it.
std::vector<Reward> DailyGenerate(const MenuServices& services) {
  if (services.dailyGenerate) return services.dailyGenerate();
  std::vector<Reward> list = DailyReference().value_or(std::vector<Reward>{});
  // The list is returned even when it cannot be turned into text; only the stored copy is then
  // left as it was.
  if (const std::optional<std::string> text = SaveManager::Serialize(list))
    SaveManager::SetString(Keys::DAILY_REWARDS, *text);
  return list;
}

// No stored date means a reward is due at once; the hook gets the smallest date in that case.
// Without the hook a full 24 hours must pass: after a claim at 10:00, 09:59 the next day is too
// early and 10:00 is enough.
bool DailyShouldGet(const std::optional<engine::DateTime>& last) {
  MenuServices& services = MenuServices::Current();
  if (services.dailyShouldGet) return services.dailyShouldGet(last.value_or(engine::DateTime::MinValue()));
  return !last || GameClock::Now() - *last >= engine::TimeSpan::FromHours(24);
}

std::optional<Reward> DailyLastReward(const MenuServices& services, const std::vector<Reward>& list) {
  if (services.dailyLastReward) return services.dailyLastReward();
  // Rewards are collected from the front of the list, so the last collected one is the newest.
  // With the flags true, true, false the search from the back returns the second entry.
  for (auto it = list.rbegin(); it != list.rend(); ++it)
    if (it->IsCollected) return *it;
  return std::nullopt;
}

}  // namespace

const engine::MessageTable* MenuManager::Messages() const {
  // Messages are matched by these strings and not by the C++ names, so a method can be renamed as
  // long as its string, odd spelling included, stays the same.
  static const auto table = engine::MessageTable::Of<MenuManager>({
      {"ShowHideStore", &MenuManager::ShowHideStore},
      {"ShowHideCharacter", &MenuManager::ShowHideCharacter},
      {"ShowHideAchievemntPanel", &MenuManager::ShowHideAchievemntPanel},
      {"ShowHideMultiplayerLobbyPanel", &MenuManager::ShowHideMultiplayerLobbyPanel},
      {"ShowHideDailyPanel", &MenuManager::ShowHideDailyPanel},
      {"ShowHideProfile", &MenuManager::ShowHideProfile},
      {"ShowHideMissionsPanel", &MenuManager::ShowHideMissionsPanel},
      {"ShowPrebattlePanel", &MenuManager::ShowPrebattlePanel},
      {"DoFadeIn", &MenuManager::DoFadeIn},
  });
  return &table;
}

// ---- Scene start ----

void MenuManager::Start() {
  // Comes before the coroutines are started, since the level-up and daily checks they lead to read
  // and write lists of Reward.
  Reward::RegisterType();
  FillMissionHooks();
  if (CloudManager* cloud = CloudManager::Live()) cloud->IsLoadingScene = false;
  engine::Time::SetTimeScale(1.0f);
  UITutorialManager* tutorial = engine::FindObjectOfType<UITutorialManager>();
  if (DEBUG_SERIALIZE) {
    engine::Log::Warning("DEBUG SERIALIZE: deleting all setings");
    if (tutorial) tutorial->ResetTutorial();
  }
  if (engine::GameObject* map = Missions.Get()) {
    if (ui::UIWidget* widget = map->GetComponent<ui::UIWidget>()) widget->SetAlpha(0.0f);
    if (ui::UIPanel* panel = map->GetComponent<ui::UIPanel>()) panel->SetAlpha(0.0f);
  }
  if (ui::TweenAlpha* tween = missionsTween.Get()) {
    tween->ResetToBeginning();
    tween->PlayForward();
  }
  // The buttons stay disabled until ReleaseButtons enables them two seconds later, which covers
  // the time in which Init creates the record and assigns the quests.
  if (tutorial) tutorial->DisableAllButtons();
  StartCoroutine(SceneFade());
  StartCoroutine(Init());
  StartCoroutine(ReleaseButtons());
  StartCoroutine(FinishLoading());
}

engine::Routine MenuManager::SceneFade() {
  co_await engine::WaitForSeconds(FADEOUT_DELAY);
  if (ui::ScreenFader* fader = screenFader.Get()) fader->FadeOut(2.0f);
}

engine::Routine MenuManager::ReleaseButtons() {
  co_await engine::WaitForSeconds(2.0f);
  if (UITutorialManager* tutorial = engine::FindObjectOfType<UITutorialManager>()) tutorial->EnableAllButtons();
}

// This is a fixed five-second timer and does not wait for Init. Until it has run out,
// OnApplicationPause refuses to save.
engine::Routine MenuManager::FinishLoading() {
  co_await engine::WaitForSeconds(5.0f);
  finishedLoading = true;
  engine::Log::Info("MenuManager: Finished loading");
}

// Both parameters are taken by value, so they live in the coroutine's frame during the wait. A
// reference to a caller's temporary function would dangle by the time it is called.
engine::Routine MenuManager::Later(float seconds, std::function<void()> action) {
  co_await engine::WaitForSeconds(seconds);
  action();
}

engine::Routine MenuManager::Init() {
  co_await engine::WaitForSeconds(0.2f);
  // Init can run again through the restartMenuInit hook, so the list is emptied first; otherwise
  // each map button would be listed twice.
  MapElements.clear();
  if (engine::GameObject* map = Missions.Get()) {
    for (UIMapElement* element : map->GetComponentsInChildren<UIMapElement>(true)) {
      element->Init();
      MapElements.emplace_back(element);
    }
  }
  // A second run replaces the record: the checks of the first run stop, and the old record is
  // written out before the new one is read, after any save still in flight.
  for (engine::RoutineHandle* check : {&levelCheck_, &dailyCheck_, &tutorialCheck_})
    if (check->IsRunning()) StopCoroutine(*check);
  if (const std::shared_ptr<UserInfo> previous = CurrentPlayer) {
    // SaveRoutine or CheckLevelUp may hold the flag at this moment. Taking it without waiting
    // would let two workers write the record at the same time.
    co_await engine::WaitWhile([this] { return saving_; });
    saving_ = true;
    co_await engine::ToWorker();
    // A record that never finished loading is not written, so it cannot replace good stored data
    // with an incomplete state.
    if (previous->IsLoaded()) previous->SaveInstanceToDisk(false);
    co_await engine::ToMain();
    saving_ = false;
    // A repeat asked for during this write is dropped, because the old record is about to be
    // replaced. BeginSave below asks for a save of the new one.
    saveAgain_ = false;
  }
  // The record is shared, so a routine that still holds the old one keeps it alive until it is
  // done. Such routines compare their copy with CurrentPlayer before they go on.
  CurrentPlayer = std::make_shared<UserInfo>();
  if (!SaveManager::GetBool(Keys::HARDWARE_ANALYTCIS, false)) StartCoroutine(Later(5.0f, [this] { HardwareReport(); }));
  // The order matters: AssignQuests searches the list that RefreshQuests fills, and RefreshStats
  // needs the record created above.
  RefreshQuests();
  RefreshStats();
  AssignQuests();
  // The three handles are kept so that a further run of Init can stop these checks before it
  // replaces the record they work on.
  levelCheck_ = StartCoroutine(CheckLevelUp());
  tutorialCheck_ = StartCoroutine(TutorialCheck());
  dailyCheck_ = StartCoroutine(ShowDailyRewards());
  CloudManager* cloud = CloudManager::Live();
  if (cloud) cloud->SetProfileData();
  MenuServices& services = MenuServices::Current();
  if (services.connectServices) services.connectServices(mainFriendList.Get());
  BeginSave();
  // Every condition must hold: both hooks are set, the last session was cut off, and a room id is
  // known. The stored network error is removed either way, by ReconnectNotice after its popup or
  // directly in the other branch.
  const bool lostRoom = services.wasDisconnected && services.wasDisconnected() && services.lastRoomId &&
                        !services.lastRoomId().empty();
  if (lostRoom) {
    StartCoroutine(Later(3.0f, [this] { ReconnectNotice(); }));
  } else if (engine::ObscuredPrefs::HasKey(kNetworkLastError)) {
    engine::ObscuredPrefs::DeleteKey(kNetworkLastError);
  }
  if (cloud) {
    // Version is a static member, so a later run of Init does not ask again once it is filled.
    if (CloudManager::Version.empty()) cloud->GetVersion();
    LoginType type = LoginType::Login;
    cloud->GetLoginType(type);
    // The platform account's name is adopted only while the player has never changed the name, so
    // a name chosen by hand is not overwritten at the next start.
    if (SaveManager::GetInt(Keys::NAME_CHG_TIMES, 0) <= 0 &&
        (type == LoginType::Google || type == LoginType::GameCenter)) {
      Helpers::DebugLogWarning("Login type is game center, changing player name to: " + cloud->GameServicesPlayerName);
      if (cloud->DisplayName() != cloud->GameServicesPlayerName) cloud->UpdatePlayerName(cloud->GameServicesPlayerName);
    }
  }
  StartCoroutine(Later(3.0f, [this] { StartupAd(); }));
  if (cloud) {
    cloud->Retries = 0;
    cloud->HideProgressPopup();
  }
}

engine::Routine MenuManager::TutorialCheck() {
  co_await engine::WaitForSeconds(2.0f);
  UITutorialManager* tutorial = engine::FindObjectOfType<UITutorialManager>();
  if (!tutorial) co_return;
  // Done before the flag is read, so that a tutorial whose quests are all finished is closed first
  // and not begun again below.
  if (QuestManager::AreTutorialQuestsFinished()) tutorial->FinishTutorial();
  const bool finished = tutorial->tutFinished;
  const bool storePart = UITutorialManager::CheckPartStore();
  // An unfinished tutorial starts from the beginning unless its store part has been reached, in
  // which case it continues from there. A finished one is left alone.
  if (!finished && !storePart) {
    tutorial->BeginTutorial();
  } else if (!finished) {
    tutorial->ContinueTutorial();
  }
}

void MenuManager::ReconnectNotice() {
  if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
    popups->ShowPopupConnectionNotice(PopupType::RECONNECT_POPUP, LocMan::Get("MSG_DISCONNECTED_GAME"),
                                      UpperInvariant(LocMan::Get("MSG_TITLE_DISCONNECTED")), false, nullptr);
  // The key goes even when no popup manager was found, so an old error is not carried into a later
  // start.
  engine::ObscuredPrefs::DeleteKey(kNetworkLastError);
}

void MenuManager::StartupAd() {
  MenuServices& services = MenuServices::Current();
  const std::string key(Keys::START_AD_SHOWN_VANTOR);
  if (!services.adShouldShow || !services.adShouldShow(key, TitleKeys::AdTime.value())) return;
  const int draw = Helpers::RandomRange(0, 100);
  // AdChance works as a threshold for the draw: at 30, a draw of 30 still shows the ad and a draw
  // of 31 does not. The ad service has already agreed at this point, so the chance only thins out
  // ads that are allowed.
  if (TitleKeys::AdChance >= draw && services.adShowInterstitial) services.adShowInterstitial(key);
}

void MenuManager::HardwareReport() {
  using engine::Application;
  const std::vector<std::pair<std::string, std::string>> values{
      {"SystemMemorySize", std::to_string(Application::systemMemorySize()) + " MB"},
      {"Resolution", std::to_string(Application::screenWidth()) + "x" + std::to_string(Application::screenHeight())},
      {"DeviceModel", Application::deviceModel()},
      {"OperatingSystem", Application::operatingSystem()},
      {"DeviceType", [] {
         // There is no default label, so a compiler can warn when a new device type is not
         // handled. Unknown breaks out to the shared return below.
         switch (Application::deviceType()) {
           case engine::DeviceType::Handheld: return std::string("Handheld");
           case engine::DeviceType::Console: return std::string("Console");
           case engine::DeviceType::Desktop: return std::string("Desktop");
           case engine::DeviceType::Unknown: break;
         }
         return std::string("Unknown");
       }()},
      {"GraphicsDeviceName", Application::graphicsDeviceName()},
      {"GraphicsDeviceType", Application::graphicsDeviceType()},
      {"GraphicsDeviceVendor", Application::graphicsDeviceVendor()},
      {"GraphicsDeviceVersion", Application::graphicsDeviceVersion()},
      {"GraphicsMemorySize", std::to_string(Application::graphicsMemorySize())},
      {"GraphicsMultiThreaded", Application::graphicsMultiThreaded() ? "True" : "False"},
      {"MaxTextureSize", std::to_string(Application::maxTextureSize())},
      {"ProcessorType", Application::processorType()},
      {"ProcessorCount", std::to_string(Application::processorCount())},
  };
  MenuServices& services = MenuServices::Current();
  TypedJson::StringMap<std::string> report;
  // Each value goes two ways: as a single analytics event when that hook is set, and into one map
  // that is sent to the backend as a whole.
  for (const auto& [key, value] : values) {
    if (services.designEventText) services.designEventText(key, value);
    report[key] = value;
  }
  const std::optional<std::string> text = SaveManager::Serialize(report);
  // The backend takes this key from the client; it stores no other read-only key the client sends.
  if (CloudManager* cloud = CloudManager::Live(); cloud && text) cloud->SetReadOnlyData("hw_analytics", *text);
  SaveManager::SetBool(Keys::HARDWARE_ANALYTCIS, true);
  // The flag travels with the account at once, so that another device does not report again.
  RecordHooks::PushChangedKeys();
}

// ---- Header, badges and saving ----

void MenuManager::RefreshStats() {
  // Shows the record as it is in memory, so it can be called right after a change without waiting
  // for a save. Every label is optional. Without the cloud manager the name label keeps its old
  // text, while the rank module receives an empty name.
  CloudManager* cloud = CloudManager::Live();
  const std::string name = cloud ? cloud->DisplayName() : std::string();
  if (const UserInfo* player = CurrentPlayer.get()) {
    if (ui::UILabel* label = lblCash.Get()) label->SetText(Helpers::GetStringWithCommas(player->Cash.value()));
    if (ui::UILabel* label = lblGeld.Get()) label->SetText(Helpers::GetStringWithCommas(player->Geld.value()));
    if (UIRank* rank = rankModule.Get()) rank->SetRank(player->LVL, player->XP, player->NextLVLUp, name);
  }
  if (ui::UILabel* label = lblPlayerName.Get(); label && cloud) label->SetText(name);
  RefreshNotifications();
}

void MenuManager::RefreshNotifications() {
  UINotificationRibbons* ribbons = engine::FindObjectOfType<UINotificationRibbons>();
  if (!ribbons) return;
  MenuServices& services = MenuServices::Current();
  // The counts stay at 0 without a record or without the matching hook. They are still passed on,
  // so a badge from an earlier state does not remain.
  int recent = 0;
  int achievements = 0;
  if (UserInfo* player = CurrentPlayer.get()) {
    recent = static_cast<int>(
        player->Inventory.FindAll([](const BaseItem& item) { return item.IsRecentlyUnlocked; }).size());
    if (services.uncollectedAchievements) achievements = services.uncollectedAchievements(*player);
  }
  UINotificationRibbons::SetNotification(ribbons->Store, recent);
  UINotificationRibbons::SetNotification(ribbons->Achievements, achievements);
  UINotificationRibbons::SetNotification(ribbons->Friends,
                                         services.pendingFriendRequests ? services.pendingFriendRequests() : 0);
}

void MenuManager::SaveStats() {
  // Saves never overlap: a call while one is written or pushed runs once more after it, so the
  // last state is the one stored and pushed.
  if (saving_) {
    saveAgain_ = true;
    return;
  }
  // Set before the routine starts, so a second SaveStats call in the same frame already takes the
  // branch above.
  saving_ = true;
  StartCoroutine(SaveRoutine());
  // The routine gets its own reference to the present record and can tell later whether Init has
  // replaced it. Calls that only set saveAgain_ do not start another of these.
  StartCoroutine(UpgradeLater(CurrentPlayer));
}

engine::Routine MenuManager::SaveRoutine() {
  do {
    // Cleared before the write, not after it, so that a call arriving during the write is noticed.
    // If three calls come in, the first starting the routine and two arriving during its write,
    // the record is written twice: once for the first call and once for both others.
    saveAgain_ = false;
    // Read anew in each pass, so a repeat stores the current record. The local copy keeps that
    // record alive while the worker writes it.
    const std::shared_ptr<UserInfo> player = CurrentPlayer;
    const auto started = std::chrono::steady_clock::now();
    co_await engine::ToWorker();
    if (player && player->IsLoaded()) player->SaveInstanceToDisk(false);
    Helpers::DebugLogTime(started, "Refresh stats create new user");
    co_await engine::ToMain();
    MenuServices& services = MenuServices::Current();
    if (services.vipUpdateItem) services.vipUpdateItem();
    RecordHooks::PushChangedKeys();
  } while (saveAgain_);
  // Nothing suspends between the last test of saveAgain_ and this line. Both run on the main
  // thread, so no request can slip in between and be lost.
  saving_ = false;
}

engine::Routine MenuManager::UpgradeLater(std::shared_ptr<UserInfo> player) {
  co_await engine::WaitForSeconds(3.0f);
  co_await engine::WaitWhile([this] { return saving_; });
  // Init may have put a new record in place during the wait, and the old one must then not be
  // touched. The wait for saving_ above keeps this update from changing the record while a worker
  // writes it.
  if (player && player == CurrentPlayer) player->UpdateUpgradables();
}

void MenuManager::BeginSave() {
  // The two-second delay leaves Init time to finish its remaining steps first. The lambda goes
  // through SaveStats, so it joins a save that is already under way.
  StartCoroutine(Later(2.0f, [this] {
    engine::Log::Info("Initial Save");
    SaveStats();
  }));
}

void MenuManager::SubtractSaveStats(CoinType coin, int amount, bool playSound) {
  if (UserInfo* player = CurrentPlayer.get()) player->SubtractCoinFromInstance(coin, amount);
  SaveStats();
  // The header shows the new balance at once, although the save started above may still be
  // running.
  RefreshStats();
  if (playSound) SoundManagerWrapper::PlaySound(SoundManagerWrapper::UI_TRANSACTION, 1.0f);
}

void MenuManager::SetStoreOverlays(bool covered) {
  // The state is kept even when no hook is set to show it.
  storeCovered_ = covered;
  MenuServices& services = MenuServices::Current();
  if (services.setStoreOverlay) {
    services.setStoreOverlay(StoreScreen::MAIN, covered);
    services.setStoreOverlay(StoreScreen::EQUIP, covered);
  }
}

// ---- Quests on the map ----

void MenuManager::RefreshQuests() { quests = QuestManager::GetAllQuests(); }

// Used for the text of a quest, whereas the glow takes its colour from ParticleColor. Any
// difficulty other than hard and medium gets the easy colour.
engine::Color MenuManager::GetDifficultyColor(const QuestInfo& quest) {
  switch (quest.Difficulty) {
    case Difficulty::HARD: return DIFF_COLOR_HARD;
    case Difficulty::MEDIUM: return DIFF_COLOR_MEDIUM;
    default: return DIFF_COLOR_EASY;
  }
}

void MenuManager::AssignQuests() {
  // Each type is served by the first matching quest button and the first quest in progress, so
  // further ones of the same type are not shown on the map by this method.
  for (const QuestType type : {QuestType::KILL_AMOUNT, QuestType::SURVIVE_TIME, QuestType::COLLECT}) {
    UIMapElement* button = nullptr;
    for (const engine::Ref<UIMapElement>& ref : MapElements)
      if (UIMapElement* b = ref.Get(); b && b->Quest == type && b->ButtonType == MapElementType::QUEST) {
        button = b;
        break;
      }
    // The returned pointer leads into the list held by quests and is good only until RefreshQuests
    // assigns a new one. That is why the search runs again after a quest has been added.
    auto find = [&]() -> const QuestInfo* {
      if (!quests) return nullptr;
      for (const QuestInfo& quest : *quests)
        if (quest.State == QuestState::IN_PROGRESS && quest.QuestType == type) return &quest;
      return nullptr;
    };
    const QuestInfo* quest = find();
    if (!quest) {
      // Happens before the button is tested, so there is a quest of each type in progress even if
      // the map has no button for it.
      QuestManager::AddQuest(QuestManager::CreateNewQuestWithSequenceDiffculty(type));
      RefreshQuests();
      quest = find();
    }
    if (!button || !quest) continue;
    button->SetParticleColor(ParticleColor(quest->Difficulty));
    button->SetMissionButton(quest->QuestID, LocMan::Get("UI_SOLO_MISSIONS") + quest->Title,
                             GetDifficultyColor(*quest));
  }
}

void MenuManager::SelectQuest(UIMapElement& element, const std::string& id, bool showPre) {
  if (!quests) return;
  const QuestInfo* quest = nullptr;
  for (const QuestInfo& q : *quests)
    if (q.QuestID == id) {
      quest = &q;
      break;
    }
  // An id that is not in the list leaves the earlier selection and the map as they were.
  if (!quest) {
    engine::Log::Error("SelectQuest: quest id not found! Requested mission ID: " + id +
                       ", quests list count: " + std::to_string(quests->size()));
    return;
  }
  // Stored as a copy, because a later RefreshQuests replaces the list that quest points into.
  CurrentlySelectedQuest = *quest;
  currentMapElement = element;
  element.SetParticleColor(ParticleColor(quest->Difficulty));
  element.ResetOthers();
  // Buttons are told apart by mission id, so the chosen one keeps its colour and the others go
  // back to their own white.
  for (const engine::Ref<UIMapElement>& ref : MapElements)
    if (UIMapElement* b = ref.Get(); b && b->MissionID != id) b->SetColor(b->WHITE);
  if (showPre) ShowBattleScreen(*CurrentlySelectedQuest);
}

void MenuManager::ShowBattleScreen(const QuestInfo& quest) {
  engine::GameObject* panel = preBattlePanel.Get();
  if (!panel) return;
  panel->SetActive(true);
  if (UIPreBattlePanel* briefing = panel->GetComponent<UIPreBattlePanel>()) briefing->SetMissionWindow(quest);
}

void MenuManager::UpdateMissionWindow(const QuestInfo& quest) {
  // The text is set through Toggle, so these three labels are active afterwards. The reward lines
  // below are shown only for amounts above zero.
  Toggle(lblMissionTitle, [&](ui::UILabel& label) { label.SetText(quest.Title); });
  Toggle(lblMissionDesc, [&](ui::UILabel& label) { label.SetText(quest.Description); });
  Toggle(lblDifficulty, [&](ui::UILabel& label) {
    label.SetText(std::string(DifficultyName(quest.Difficulty)));
    label.SetColor(GetDifficultyColor(quest));
  });
  SetLine(lblRewardCash, quest.GetReward().Cash);
  SetLine(lblRewardGold, quest.GetReward().Gold);
  SetLine(lblRewardXP, quest.GetReward().XP);
}

void MenuManager::FillMissionHooks() {
  MissionMenuHooks& hooks = MissionMenuHooks::Current();
  // The hooks outlive this component: each reaches the live menu, never this object.
  hooks.menuPlayer = []() -> std::shared_ptr<UserInfo> {
    MenuManager* menu = MenuManager::Instance();
    return menu ? menu->CurrentPlayer : nullptr;
  };
  hooks.selectQuest = [](UIMapElement& button, const std::string& id, bool showBriefing) {
    if (MenuManager* menu = MenuManager::Instance()) menu->SelectQuest(button, id, showBriefing);
  };
  hooks.showHideStore = [] {
    if (MenuManager* menu = MenuManager::Instance()) menu->ShowHideStore();
  };
  hooks.centerStoreOn = [](const std::string& itemId) {
    MenuServices& services = MenuServices::Current();
    if (services.centerOnItem) services.centerOnItem(itemId);
  };
  // Leads to a second run of Init while the scene is alive, which is the case its handling of an
  // earlier record and of running checks is made for.
  hooks.restartMenuInit = [] {
    if (MenuManager* menu = MenuManager::Instance()) menu->StartCoroutine(menu->Init());
  };
  hooks.difficultyColor = [](const QuestInfo& quest) { return GetDifficultyColor(quest); };
  hooks.tutorialFinished = [] {
    // Asked in the mission too, where the menu's tutorial manager is rightly absent.
    const UITutorialManager* tutorial = engine::FindObjectOfType<UITutorialManager>();
    return !tutorial || tutorial->tutFinished;
  };
  hooks.continueTutorial = [] {
    if (UITutorialManager* tutorial = UITutorialManager::Instance()) tutorial->ContinueTutorial();
  };
  hooks.restoreTutorialPanel = [] {
    // The panel comes back only if it was showing before it was hidden, so a player who is past it
    // does not get it again.
    if (UITutorialManager* tutorial = UITutorialManager::Instance(); tutorial && tutorial->WasPanelActive)
      tutorial->ShowPanel();
  };
  hooks.designEvent = [](std::string_view event) {
    MenuServices& services = MenuServices::Current();
    if (services.designEvent) services.designEvent(std::string(event), std::nullopt);
  };
  hooks.tutorialAction = [](std::string_view action) {
    // Translates the mission code's action names into tutorial ids. An action other than these two
    // is ignored.
    if (action == MissionMenuHooks::IN_MENU_BEGIN_MISSION)
      UITutorialManager::Report(Tazmir::Tutorial::TutorialID::IN_MENU_BEGIN_MISSION);
    else if (action == MissionMenuHooks::IN_MENU_FIGHT)
      UITutorialManager::Report(Tazmir::Tutorial::TutorialID::IN_MENU_FIGHT);
  };
}

// ---- Panels ----

void MenuManager::ShowHideStorePanel(engine::GameObject* panel, bool save) {
  if (!panel) return;
  // The panel's own active state decides the direction, so one method both opens and closes.
  // Closing brings back the footer and the free gold button, and saves if asked; opening hides
  // both and never saves.
  if (panel->activeSelf()) {
    SoundManagerWrapper::PlayClickSound();
    SetFooter(true);
    if (engine::GameObject* gold = freeGoldButton.Get()) gold->SetActive(true);
    panel->SetActive(false);
    if (save) SaveStats();
  } else {
    SetFooter(false);
    if (engine::GameObject* gold = freeGoldButton.Get()) gold->SetActive(false);
    SoundManagerWrapper::PlayClickSound();
    panel->SetActive(true);
  }
  RefreshNotifications();
}

// Of the five panels, only the store and the character window save the record when they close.
void MenuManager::ShowHideStore() { ShowHideStorePanel(StoreWindow.Get(), true); }
void MenuManager::ShowHideCharacter() { ShowHideStorePanel(CharacterWindow.Get(), true); }
void MenuManager::ShowHideAchievemntPanel() { ShowHideStorePanel(AchievementWindow.Get(), false); }
void MenuManager::ShowHideMultiplayerLobbyPanel() { ShowHideStorePanel(MultiplayerLobbyWindow.Get(), false); }
void MenuManager::ShowHideDailyPanel() { ShowHideStorePanel(DailyChallengeWindow.Get(), false); }

void MenuManager::SetFooter(bool active) {
  if (engine::GameObject* footer = footerButtons.Get()) {
    footer->SetActive(active);
    // The children are switched one by one as well, so a button that was turned off on its own
    // comes back together with the footer.
    for (engine::Transform* child : footer->transform().children()) child->gameObject().SetActive(active);
  }
  RefreshNotifications();
}

void MenuManager::ShowHideProfile() {
  if (MenuServices::Current().showOwnPlayerCard) MenuServices::Current().showOwnPlayerCard();
}

void MenuManager::ShowHideMissionsPanel() {
  if (engine::GameObject* map = Missions.Get()) map->SetActive(!map->activeSelf());
}

void MenuManager::ShowPrebattlePanel() {
  if (engine::GameObject* panel = preBattlePanel.Get()) panel->SetActive(true);
}

// The message handler only starts the coroutine and returns; the fade itself begins a tenth of a
// second later.
void MenuManager::DoFadeIn() { StartCoroutine(FadeInLater()); }

engine::Routine MenuManager::FadeInLater() {
  co_await engine::WaitForSeconds(0.1f);
  if (ui::ScreenFader* fader = screenFader.Get()) fader->FadeIn(2.0f);
}

// ---- Pause and quit ----

void MenuManager::OnApplicationPause(bool) {
  // The pause flag is ignored, so going to the background and coming back take the same path.
  // Nothing is saved early on, when the record may only just have been created or replaced.
  if (!finishedLoading) {
    engine::Log::Info("MenuManager: not saving on app pause, the menu is still loading");
    return;
  }
  if (const UILoadingPanel* loading = engine::FindObjectOfType<UILoadingPanel>(); loading && loading->IsActive) {
    engine::Log::Info("MenuManager: not saving on app pause, the loading panel shows");
    return;
  }
  engine::Log::Info("Saving stats on app pause");
  SaveStats();
}

void MenuManager::OnApplicationQuit() {
  UITutorialManager* tutorial = engine::FindObjectOfType<UITutorialManager>();
  // A missing tutorial manager counts as finished. With an unfinished tutorial the progress is
  // reset instead of saved, so the next start begins it again.
  if (!tutorial || tutorial->tutFinished) {
    engine::Log::Info("Saving stats on app quit");
    SaveStats();
  } else {
    engine::Log::Warning("Tutorial reset on app quit");
    if (MenuServices::Current().designEvent) MenuServices::Current().designEvent("TutorialResetOnAppQuit", std::nullopt);
    tutorial->ResetTutorial();
  }
  SaveManager::StopThread();
}

// ---- Level-up and daily rewards ----

void MenuManager::GrantPickup(const std::string& itemID, int amount) {
  UserInfo* player = CurrentPlayer.get();
  if (!player || itemID.empty()) return;
  const ItemPtr item = player->Inventory.Find([&](const BaseItem& i) { return i.ID == itemID; });
  // A dynamic_cast of a null pointer gives null, so the one test below covers both an item that is
  // not in the inventory and one that is not a pickup. Nothing is granted in either case.
  const auto* pickup = dynamic_cast<const PickupInfo*>(item.get());
  if (!pickup) return;
  if (pickup->IsExpirable) {
    const engine::DateTime now = GameClock::Now();
    // A pickup that has run out is first set to the present moment, because the added time would
    // otherwise count from its old end. One that ended three hours ago and gains one hour would
    // still be two hours past its end.
    if (pickup->IsExpired(now)) player->UpdateItem(itemID, ItemOperation(ItemOperationType::SET_TIME_EXPIRABLE, now));
    player->UpdateItem(itemID, ItemOperation(ItemOperationType::ADD_TIME_EXPIRABLE, engine::TimeSpan(amount, 0, 0)));
  } else {
    player->UpdateItem(itemID, ItemOperation(ItemOperationType::INCREMENT_PICKUP_OWNED, amount));
  }
}

std::vector<Reward> MenuManager::LevelUpRewards(UserInfo& player) {
  // Rewards already drawn for this level take precedence, so that a restart does not draw others.
  // An empty or unreadable list counts as none, and a new set is drawn.
  if (std::optional<std::vector<Reward>> kept =
          SaveManager::Deserialize<std::vector<Reward>>(SaveManager::GetString(LEVEL_UP_REWARDS));
      kept && !kept->empty())
    return *kept;
  // Cash, gold and items come as three separate entries, which fits ClaimLevelUpReward, where an
  // entry pays out only one kind.
  return {Reward(UserInfo::GetCashReward(), 0), Reward(0, UserInfo::GetGoldReward()),
          Reward(player.GetItemRewards())};
}

engine::Routine MenuManager::CheckLevelUp() {
  co_await engine::WaitForSeconds(2.0f);
  const std::shared_ptr<UserInfo> player = CurrentPlayer;
  if (!player) co_return;
  // The worker step below changes and writes the record, so it needs the same flag as SaveRoutine.
  // SaveStats calls made meanwhile only set saveAgain_.
  co_await engine::WaitWhile([this] { return saving_; });
  saving_ = true;
  const engine::DateTime now = GameClock::Now();
  co_await engine::ToWorker();
  player->CheckNextLevelUp();
  const bool levelUp = player->Is_LVL_UP.value();
  std::vector<Reward> rewards;
  if (levelUp) {
    rewards = LevelUpRewards(*player);
    // The item list is granted once, when the level is first found reached; the rewards are
    // kept as drawn so that a later menu start shows the same ones and grants nothing again.
    for (Reward& reward : rewards) {
      // Cash and gold entries have no item list and are paid later by ClaimLevelUpReward. A list
      // that was granted at an earlier start comes back from storage with IsCollected set and is
      // skipped.
      if (!reward.GetItems() || reward.IsCollected) continue;
      for (const std::string& id : *reward.GetItems()) {
        // Follows the same steps as GrantPickup but works on the record held by this routine,
        // since CurrentPlayer may change while the worker runs.
        const ItemPtr item = player->Inventory.Find([&](const BaseItem& i) { return i.ID == id; });
        const auto* pickup = dynamic_cast<const PickupInfo*>(item.get());
        if (!pickup) continue;
        if (pickup->IsExpirable) {
          if (pickup->IsExpired(now)) player->UpdateItem(id, ItemOperation(ItemOperationType::SET_TIME_EXPIRABLE, now));
          player->UpdateItem(id, ItemOperation(ItemOperationType::ADD_TIME_EXPIRABLE, engine::TimeSpan(1, 0, 0)));
        } else {
          player->UpdateItem(id, ItemOperation(ItemOperationType::INCREMENT_PICKUP_OWNED, 1));
        }
      }
      reward.IsCollected = true;
    }
    // The marked list and the record with the granted items are stored in the same step, so a
    // later start finds both and does not grant the items twice.
    if (const std::optional<std::string> text = SaveManager::Serialize(rewards))
      SaveManager::SetString(LEVEL_UP_REWARDS, *text);
    player->SaveInstanceToDisk(false);
  }
  co_await engine::ToMain();
  saving_ = false;
  // No SaveRoutine is running to notice requests made during this step, so a waiting one has to be
  // started from here.
  if (saveAgain_) SaveStats();
  // If Init has replaced the record in the meantime, the popup is left to the check that belongs
  // to the new one.
  if (!levelUp || player != CurrentPlayer) co_return;
  // This list is what ClaimLevelUpReward pays out later. The popup gets its own queue, so taking
  // entries from that does not change what is owed.
  currentRewards = rewards;
  std::deque<Reward> queue(rewards.begin(), rewards.end());
  if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
    popups->ShowPopupLevelReached(PopupType::LVL_REACHED, player->LVL, std::move(queue));
}

void MenuManager::ClaimLevelUpReward() {
  if (!currentRewards || currentRewards->empty()) {
    engine::Log::Error("currentRewards is null or empty ");
    return;
  }
  UserInfo* player = CurrentPlayer.get();
  if (!player) return;
  // The first field above zero decides, so an entry with both cash and gold would pay only the
  // cash. Item lists were already granted in CheckLevelUp and are not handled here.
  for (const Reward& reward : *currentRewards) {
    if (reward.Cash > 0) {
      player->AddCoinToInstance(CoinType::CASH, reward.Cash);
    } else if (reward.Gold > 0) {
      player->AddCoinToInstance(CoinType::GOLD, reward.Gold);
    } else if (reward.XP > 0) {
      player->AddStatToInstance(UserStat::XP, reward.XP);
    } else if (!reward.RewardItem.empty()) {
      GrantPickup(reward.RewardItem, 1);
    }
  }
  // Claimed once: the kept rewards go with the flag.
  currentRewards.reset();
  // If the stored list stayed, LevelUpRewards would offer it again at the next level instead of
  // drawing a new one.
  SaveManager::DeleteKey(LEVEL_UP_REWARDS);
  player->SetIsLevelUp(false);
  SaveStats();
  RefreshStats();
}

// Gives no date both when nothing is stored and when the text cannot be read, and the callers
// treat either as a reward never taken.
std::optional<engine::DateTime> MenuManager::ReadDailyDate() {
  const std::string text = SaveManager::GetString(Keys::DAILY_LAST_DATE, "");
  if (text.empty()) return std::nullopt;
  // Written in the invariant culture; older saves carry the menu thread's en-US text.
  if (std::optional<engine::DateTime> date = engine::DateTime::Parse(text, engine::Culture::Invariant())) return date;
  return engine::DateTime::Parse(text, engine::Culture::EnUS());
}

void MenuManager::WriteDailyDate(engine::DateTime date) {
  // Has to use the culture that ReadDailyDate tries first, or the text could be read back
  // differently or not at all.
  SaveManager::SetString(Keys::DAILY_LAST_DATE, date.ToString("G", engine::Culture::Invariant()));
}

engine::Routine MenuManager::ShowDailyRewards() {
  co_await engine::WaitForSeconds(2.0f);
  // Taken here: the worker steps below reach the hooks without asking the engine for them.
  const MenuServices& services = MenuServices::Current();
  co_await engine::ToWorker();
  const std::optional<engine::DateTime> last = ReadDailyDate();
  co_await engine::ToMain();
  // Leaves before the list is read, so when no reward is due the list is not renewed and no claim
  // is opened.
  if (!DailyShouldGet(last)) co_return;
  engine::Log::Info("ShowDailyRewards: will show daily rewards");
  co_await engine::ToWorker();
  std::vector<Reward> current = DailyCurrent(services);
  const std::optional<std::vector<Reward>> reference = DailyReference();
  co_await engine::ToMain();
  if (UserInfo* player = CurrentPlayer.get()) {
    // Checks that each item named by the saved list is in the inventory. One unknown item is
    // enough to replace the whole list, since its reward could not be granted.
    for (const Reward& reward : current) {
      if (reward.RewardItem.empty()) continue;
      if (!player->Inventory.Find([&](const BaseItem& i) { return i.ID == reward.RewardItem; })) {
        engine::Log::Warning("Item not found in inventory. Regenerating daily rewards. Item ID: " + reward.RewardItem);
        co_await engine::ToWorker();
        current = DailyGenerate(services);
        co_await engine::ToMain();
        // The break is essential: current has just been replaced, so the loop's iterators and the
        // reward reference no longer point to anything valid.
        break;
      }
    }
  }
  // A saved list shorter than the one in the title data, say 5 entries against 7, is replaced.
  // Without readable title data there is nothing to compare with, and the list stays.
  if (reference && current.size() < reference->size()) {
    co_await engine::ToWorker();
    current = DailyGenerate(services);
    co_await engine::ToMain();
  }
  // Also true for an empty list. With every entry collected the round is over, and a fresh list
  // starts the next one.
  if (std::none_of(current.begin(), current.end(), [](const Reward& r) { return !r.IsCollected; })) {
    co_await engine::ToWorker();
    current = DailyGenerate(services);
    co_await engine::ToMain();
  }
  const engine::DateTime now = GameClock::Now();
  // At the very first showing the date is stored without a claim, so the waiting time has a
  // starting point. After that only a claim moves it.
  if (!last) {
    WriteDailyDate(now);
    SaveStats();
  }
  // Opens exactly one claim for this showing; ClaimDailyRewards closes it again.
  dailyClaimable_ = true;
  if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
    popups->ShowPopupDailyReward(PopupType::DAILY_REWARDS, current, now);
}

void MenuManager::ClaimDailyRewards(bool is2x) {
  const MenuServices& services = MenuServices::Current();
  std::vector<Reward> list = DailyCurrent(services);
  // Tested before the claim is used up, so a list that cannot be read leaves the claim open for
  // another try.
  if (list.empty()) {
    engine::Log::Error("dailyRewards is null or empty ");
    return;
  }
  // One claim for each showing of the calendar, whichever button or video asks for it.
  if (!dailyClaimable_) {
    engine::Log::Warning("ClaimDailyRewards: already claimed");
    return;
  }
  dailyClaimable_ = false;
  UserInfo* player = CurrentPlayer.get();
  // The first entry not yet collected is the one that is due: with the flags true, true, false,
  // false it is the third.
  const auto claimed = std::find_if(list.begin(), list.end(), [](const Reward& r) { return !r.IsCollected; });
  if (claimed != list.end() && player) {
    Reward& reward = *claimed;
    // Doubles what is paid out for cash, gold and XP but leaves the entry's own amount unchanged:
    // 500 cash pays 1000, while the list still says 500.
    const int factor = is2x ? 2 : 1;
    if (reward.Cash > 0) {
      player->AddCoinToInstance(CoinType::CASH, reward.Cash * factor);
      Helpers::DebugLogWarning("ClaimDailyRewards: cash: " + std::to_string(reward.Cash * factor));
    } else if (reward.Gold > 0) {
      player->AddCoinToInstance(CoinType::GOLD, reward.Gold * factor);
      Helpers::DebugLogWarning("ClaimDailyRewards: gold: " + std::to_string(reward.Gold * factor));
    } else if (reward.XP > 0) {
      player->AddStatToInstance(UserStat::XP, reward.XP * factor);
    } else if (!reward.RewardItem.empty()) {
      const bool owned = static_cast<bool>(
          player->Inventory.Find([&](const BaseItem& i) { return i.ID == reward.RewardItem && dynamic_cast<const PickupInfo*>(&i); }));
      // For an item the entry itself is doubled, for example from 3 to 6, so the stored list and
      // the copy kept for the confirmation carry the doubled amount. This happens only for a
      // pickup found in the inventory, as GrantPickup gives nothing otherwise.
      if (owned && is2x) reward.AmountItem = reward.AmountItem * 2;
      GrantPickup(reward.RewardItem, reward.AmountItem);
    }
    reward.IsCollected = true;
    Helpers::DebugLogWarning("Rew is collected: True");
    // The wait for the next reward counts from the claim, not from the moment the calendar was
    // shown.
    WriteDailyDate(GameClock::Now());
    if (const std::optional<std::string> text = SaveManager::Serialize(list))
      SaveManager::SetString(Keys::DAILY_REWARDS, *text);
    // Copied after the flag and the amount are final, for ShowRewardConfirmation, which runs half
    // a second later when this list is gone.
    lastDailyReward_ = reward;
  }
  SaveStats();
  RefreshStats();
  StartCoroutine(ShowRewardConfirmation(is2x));
}

engine::Routine MenuManager::ShowRewardConfirmation(bool is2x) {
  co_await engine::WaitForSeconds(0.5f);
  const MenuServices& services = MenuServices::Current();
  // Prefers the reward claimed in this session and otherwise looks for the last collected one. If
  // neither exists, the popup is shown with an empty list.
  std::optional<Reward> last = lastDailyReward_ ? lastDailyReward_ : DailyLastReward(services, DailyCurrent(services));
  std::vector<Reward> shown;
  if (last) shown.push_back(*last);
  if (PopupManager* popups = engine::FindObjectOfType<PopupManager>())
    popups->ShowPopupConfirmReward(PopupType::CONFIRM_REWARD, shown, is2x);
}
