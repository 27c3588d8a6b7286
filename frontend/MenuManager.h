#pragma once

#include "core/items/CoinType.h"
#include "core/player/Reward.h"
#include "core/Singleton.h"
#include "engine/DateTime.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "missions/quests/QuestInfo.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class UIMapElement;
class UIRank;
class UIStore;
class UserInfo;

namespace ui {
class ScreenFader;
class TweenAlpha;
class UILabel;
}  // namespace ui

// The main menu's controller: its start-up sequence builds the player record, fills the header
// and the badges, places the three solo missions on the map, starts the tutorial, level-up and
// daily-reward checks, connects the services and saves once. Afterwards it is the menu's hub:
// the player record, the selected mission, the panels and the profile's save.
class MenuManager : public Singleton<MenuManager> {
 public:
  static constexpr engine::Color DIFF_COLOR_EASY{115 / 255.0f, 191 / 255.0f, 67 / 255.0f, 1.0f};
  static constexpr engine::Color DIFF_COLOR_MEDIUM{255 / 255.0f, 144 / 255.0f, 0.0f, 1.0f};
  static constexpr engine::Color DIFF_COLOR_HARD{246 / 255.0f, 49 / 255.0f, 49 / 255.0f, 1.0f};
  static constexpr float FADEOUT_DELAY = 2.0f;
  // The level-up rewards drawn when the level was reached, kept until they are claimed.
  static constexpr std::string_view LEVEL_UP_REWARDS = "lvl_up_rewards";

  // Scene references.
  engine::Ref<ui::TweenAlpha> missionsTween;
  engine::Ref<engine::GameObject> Missions;
  engine::Ref<engine::GameObject> StoreWindow;
  engine::Ref<engine::GameObject> CharacterWindow;
  engine::Ref<engine::GameObject> AchievementWindow;
  engine::Ref<engine::GameObject> DailyChallengeWindow;
  engine::Ref<engine::GameObject> MultiplayerLobbyWindow;
  engine::Ref<engine::GameObject> freeGoldButton;
  engine::Ref<engine::GameObject> footerButtons;
  engine::Ref<engine::GameObject> mainFriendList;
  // The two store screens; the store reaches them through the menu.
  engine::Ref<UIStore> MainStore;
  engine::Ref<UIStore> EquipCharacter;
  engine::Ref<UIRank> rankModule;
  engine::Ref<ui::UILabel> lblPlayerName;
  engine::Ref<ui::UILabel> lblCash;
  engine::Ref<ui::UILabel> lblGeld;
  engine::Ref<ui::UILabel> lblMissionTitle;
  engine::Ref<ui::UILabel> lblMissionDesc;
  engine::Ref<ui::UILabel> lblDifficulty;
  engine::Ref<ui::UILabel> lblRewardCash;
  engine::Ref<ui::UILabel> lblRewardGold;
  engine::Ref<ui::UILabel> lblRewardXP;
  engine::Ref<engine::GameObject> preBattlePanel;
  engine::Ref<ui::ScreenFader> screenFader;
  bool DEBUG_SERIALIZE = false;

  // Run-time state.
  std::shared_ptr<UserInfo> CurrentPlayer;
  std::vector<engine::Ref<UIMapElement>> MapElements;
  std::optional<std::vector<QuestInfo>> quests;
  std::optional<QuestInfo> CurrentlySelectedQuest;
  engine::Ref<UIMapElement> currentMapElement;
  std::optional<std::vector<Reward>> currentRewards;
  bool finishedLoading = false;

  engine::GameObject* StoreWindowObject() const { return StoreWindow.Get(); }
  engine::GameObject* CharacterWindowObject() const { return CharacterWindow.Get(); }
  engine::GameObject* MissionsObject() const { return Missions.Get(); }

  engine::Routine Init();
  void RefreshStats();
  void SaveStats();
  void RefreshNotifications();
  void RefreshQuests();
  void AssignQuests();
  static engine::Color GetDifficultyColor(const QuestInfo& quest);
  void SelectQuest(UIMapElement& element, const std::string& id, bool showPre);
  void SelectTutorialQuest(UIMapElement& element, const std::string& id) { SelectQuest(element, id, true); }
  void ShowBattleScreen(const QuestInfo& quest);
  void UpdateMissionWindow(const QuestInfo& quest);
  void ShowHideStorePanel(engine::GameObject* panel, bool save);
  void ShowHideStore();
  void ShowHideCharacter();
  void ShowHideAchievemntPanel();
  void ShowHideMultiplayerLobbyPanel();
  void ShowHideDailyPanel();
  void ShowHideProfile();
  void ShowHideMissionsPanel();
  void ShowPrebattlePanel();
  void SetFooter(bool active);
  void DoFadeIn();
  void BeginSave();
  // Takes an amount of a currency from the player, saves the profile and redraws the header.
  void SubtractSaveStats(CoinType coin, int amount, bool playSound);
  // Marks the store and equipment panels as covered while a popup is up.
  void SetStoreOverlays(bool covered);
  bool StoreOverlays() const { return storeCovered_; }
  // Whether a save is being written or pushed.
  bool IsSaving() const { return saving_; }

  // Level-up and daily rewards.
  engine::Routine CheckLevelUp();
  engine::Routine ShowDailyRewards();
  void ClaimLevelUpReward();
  void ClaimDailyRewards(bool is2x);
  engine::Routine ShowRewardConfirmation(bool is2x);
  // The pickup grant of both claims: hours for an expirable pickup, units for any other.
  void GrantPickup(const std::string& itemID, int amount);
  // The daily claim date as stored; none for a missing or unreadable text.
  static std::optional<engine::DateTime> ReadDailyDate();
  static void WriteDailyDate(engine::DateTime date);

  // Points the mission map's and the briefing's hooks at this menu.
  void FillMissionHooks();

  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;

  const engine::MessageTable* Messages() const override;

 private:
  engine::Routine SceneFade();
  engine::Routine ReleaseButtons();
  engine::Routine FinishLoading();
  engine::Routine SaveRoutine();
  engine::Routine UpgradeLater(std::shared_ptr<UserInfo> player);
  engine::Routine TutorialCheck();
  engine::Routine Later(float seconds, std::function<void()> action);
  engine::Routine FadeInLater();
  void HardwareReport();
  void ReconnectNotice();
  void StartupAd();
  std::vector<Reward> LevelUpRewards(UserInfo& player);

  bool storeCovered_ = false;
  bool dailyClaimable_ = false;
  std::optional<Reward> lastDailyReward_;
  bool saving_ = false;
  bool saveAgain_ = false;
  engine::RoutineHandle levelCheck_;
  engine::RoutineHandle dailyCheck_;
  engine::RoutineHandle tutorialCheck_;
};
