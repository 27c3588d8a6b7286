/*
 * Runs a mission from its start to its results and the way back to the menu, and answers other
 * systems through hooks. A local game begins with the player's bootstrap, and Init picks the quest
 * and connects the enemies; a network game connects them in Start, and Init leaves it alone. Quest
 * progress, the countdown, a death and the failed popup all lead to InvokeMissionEnd, which starts
 * BeginMissionEnd, then FinishGame and SaveAll. IsGameEnded, IsPausedFlag and saveStarted_ keep
 * ends, pauses and bookings from happening twice, and Revive can call off an end until saving has
 * started.
 */
#include "missions/GameManager.h"

#include "core/GameHooks.h"
#include "core/Helpers.h"
#include "core/items/WeaponInfo.h"
#include "core/player/PlayerScoreItem.h"
#include "core/player/UserInfo.h"
#include "core/SoundManagerWrapper.h"
#include "core/save/SaveManager.h"
#include "core/settings/PlatformManager.h"
#include "core/text/LocMan.h"
#include "core/widgets/CountdownTimer.h"
#include "engine/Log.h"
#include "engine/SceneManager.h"
#include "engine/Time.h"
#include "engine/input/Input.h"
#include "missions/LevelManager.h"
#include "missions/MissionMenuHooks.h"
#include "missions/mission/BarrellSpawnPoint.h"
#include "missions/quests/QuestManager.h"
#include "missions/waves/EnemyRegistry.h"
#include "missions/waves/EnemySpawnPoint.h"
#include "missions/waves/SpawnManager.h"
#include "missions/zombies/AIPlayerAttackWaypoint.h"
#include "missions/zombies/AIZombie.h"
#include "player/manager/Boosts.h"
#include "player/body/FPSPlayer.h"
#include "player/input/InputControl.h"
#include "player/manager/MatchSession.h"
#include "player/manager/PlayerManager.h"
#include "player/manager/PlayerSpawnPoint.h"
#include "player/hud/UIDamage.h"
#include "ui/BleedBehavior.h"
#include "ui/ScreenFader.h"
#include "ui/TweenAlpha.h"
#include "ui/UIFollowTarget.h"
#include "ui/UILabel.h"
#include "ui/UISprite.h"

#include <deque>

namespace {

using Keys = SaveManager::SaveSettings;

// Quests drawn in the menu take their enemies from the wave generator of this build.
const bool questSourceConnected = (GameManager::ConnectQuestSource(), true);

// Null while no menu hooks are available. Callers test the pointer and then the single hook, since
// either may be unset.
MissionMenuHooks* MenuHooks() { return MissionMenuHooks::Available() ? &MissionMenuHooks::Current() : nullptr; }

}  // namespace

bool GameManager::IsTeamGameMode(MultiplayerGameMode mode) {
  switch (mode) {
    case MultiplayerGameMode::TEAM_SURVIVAL_PVE_PVP:
    case MultiplayerGameMode::ZOMBIES_VS_HUMANS:
    case MultiplayerGameMode::TEAM_DEATHMATCH:
    case MultiplayerGameMode::CAPTURE_THE_FLAG:
    case MultiplayerGameMode::CAPTURE_SUPPLIES: return true;
    default: return false;
  }
}

// Not the opposite of IsTeamGameMode: TEAM_SURVIVAL_PVE_PVP and CAPTURE_SUPPLIES are in both
// lists, while ZOMBIES_VS_HUMANS counts as a team mode but not as a zombie mode.
bool GameManager::IsZombieGameMode(MultiplayerGameMode mode) {
  switch (mode) {
    case MultiplayerGameMode::SURVIVAL_COOP_PVE:
    case MultiplayerGameMode::TEAM_SURVIVAL_PVE_PVP:
    case MultiplayerGameMode::CAPTURE_SUPPLIES:
    case MultiplayerGameMode::CORE_SURVIVAL: return true;
    default: return false;
  }
}

// The initialiser of questSourceConnected calls this while the program's globals are set up, so
// the source is in place without any GameManager existing. The lambda captures nothing and
// therefore depends on no mission.
void GameManager::ConnectQuestSource() {
  (void)questSourceConnected;
  QuestManager::SetSpawnActionSource(
      [](Difficulty difficulty, std::string_view map, int levelFactor) {
        return SpawnManager::GenerateSpawnAction(difficulty, map, levelFactor);
      });
}

const engine::MessageTable* GameManager::Messages() const {
  // Methods called by name are looked up here. Start passes "ResetHUDTween" to Invoke as text, so
  // renaming a method means changing its entry and the callers' strings together.
  static const auto table = engine::MessageTable::Of<GameManager>({
      {"ResetHUDTween", &GameManager::ResetHUDTween},
      {"CompleteSurviveQuest", &GameManager::CompleteSurviveQuest},
      {"TriggerQuestTask", &GameManager::TriggerQuestTask},
      {"ExitToMainMenu", &GameManager::ExitToMainMenu},
  });
  return &table;
}

// ---- Creation and start ----------------------------------------------------------------------

void GameManager::Awake() {
  MissionSession::Register(*this);
  ConnectFoundation();
  // The time scale belongs to the engine, not to this object, and the end of a mission lowers it
  // as far as 0.01. Setting it here gives each mission the same starting speed.
  engine::Time::SetTimeScale(1.0f);
  failDiv = 5;
  if (LevelManager* level = engine::FindObjectOfType<LevelManager>(true)) {
    levelManager = level;
    level->DestroyLoadingUI();
  }
}

// The fader sits on an object of its own, so it has to be destroyed explicitly. The base class has
// its turn last, after the session has let go of this manager.
void GameManager::OnDestroy() {
  MissionSession::Unregister(*this);
  if (screenFader) engine::Destroy(screenFader->gameObject());
  Singleton<GameManager>::OnDestroy();
}

void GameManager::Start() {
  EnemyRegistry::Current().EnemiesList.clear();
  // Without the hook the value already held stays in force. It must be settled before the branch
  // below, and the isNetworkGame hook reads it later.
  if (MissionMenuHooks* menu = MenuHooks(); menu && menu->loadingGameType) CurrentGameTypeValue = menu->loadingGameType();
  if (CurrentGameTypeValue == GameType::LOCAL) {
    if (MatchSession* match = MatchSession::Current()) match->BeginPlayerBootstrap();
  } else {
    // Init returns at once for a network game, so the enemy hooks have to be connected here; for a
    // local game Init does it once the quest is chosen.
    ConnectEnemySide();
    InitRoom();
  }

  if (ui::TweenAlpha* tween = tweenHUD.Get()) {
    // The panel is made transparent before the tween starts, so the HUD does not show at full
    // strength before its fade-in. ResetHUDTween follows six seconds later and prepares the same
    // tween for fading out.
    if (ui::UIWidget* panel = tween->gameObject().GetComponent<ui::UIWidget>()) panel->SetAlpha(0.0f);
    tween->ResetToBeginning();
    tween->PlayForward();
  }
  StartCoroutine(FadeScreenAfterStart());
  if (const std::optional<std::string> map = LevelManager::LastLoadedScene())
    if (const std::optional<std::string_view> clip = LevelManager::GetAmbience(*map))
      SoundManagerWrapper::PlaySound(*clip, 1.0f);
  Invoke("ResetHUDTween", 6.0f);
  StartCoroutine(StartTutorial());
}

engine::Routine GameManager::FadeScreenAfterStart() {
  co_await engine::WaitForSeconds(2.0f);
  if (screenFader) screenFader->FadeOut(5.0f);
}

engine::Routine GameManager::StartTutorial() {
  co_await engine::WaitForSeconds(2.0f);
  MissionMenuHooks* menu = MenuHooks();
  // A missing hook counts as a finished tutorial, so a mission started without the menu runs as a
  // normal one.
  const bool finished = !menu || !menu->tutorialFinished || menu->tutorialFinished();
  if (finished) co_return;
  engine::Log::Info("GameManager: continue TUTORIAL");
  // Set before the tutorial continues, because the isTutorial hook answers from this flag and may
  // be asked as soon as the first step is shown.
  IsTutorial = true;
  if (menu->continueTutorial) menu->continueTutorial();
}

// Turns the fade-in into a fade-out: from 1 to 0 without delay, rewound to the visible end and
// left disabled. The HUD so stays visible until FadeOutHud plays the tween forward at the end of
// the mission.
void GameManager::ResetHUDTween() {
  ui::TweenAlpha* tween = tweenHUD.Get();
  if (!tween) return;
  tween->gameObject().SetActive(true);
  tween->from = 1.0f;
  tween->to = 0.0f;
  tween->delay = 0.0f;
  tween->ResetToBeginning();
  tween->SetEnabled(false);
}

// Asks the menu afresh and leaves CurrentGameTypeValue alone. Without the hook the answer is
// LOCAL.
GameType GameManager::GetGameTypeSaved() const {
  MissionMenuHooks* menu = MenuHooks();
  return menu && menu->loadingGameType ? menu->loadingGameType() : GameType::LOCAL;
}

// ---- Set-up ----------------------------------------------------------------------------------

void GameManager::Init() {
  if (IsNetworkGame()) return;
  const std::string id = QuestManager::GetCurrentQuestID();
  const std::vector<QuestInfo> quests = QuestManager::GetAllQuests();
  // A saved ID replaces whatever quest was set, and an ID that matches no quest leaves
  // CurrentQuest empty. An empty ID keeps the quest already there.
  if (!id.empty()) {
    CurrentQuest.reset();
    for (const QuestInfo& quest : quests)
      if (quest.QuestID == id) {
        CurrentQuest = quest;
        break;
      }
  }
  // Both calls must come before the registry's Init below: the enemy side asks for the quest
  // through the hooks and gets the view that SyncQuestView fills.
  ConnectEnemySide();
  SyncQuestView();
  // The HUD's indicators look for the player once, on their first frame, which comes before the
  // bootstrap has built the player.
  if (UIDamage* indicators = engine::FindObjectOfType<UIDamage>(); indicators && !indicators->target)
    if (engine::GameObject* body = engine::GameObject::FindWithTag(indicators->targetTag))
      indicators->target = &body->transform();

  if (CurrentQuest) {
    BaseTask* task = CurrentQuest->GetTask();
    if (auto* kill = dynamic_cast<KillAmountTask*>(task)) {
      SetObjectiveLabelAmount(kill->ToKill);
    } else if (dynamic_cast<CollectTask*>(task)) {
      // The manager is passed as a parameter and not captured. A coroutine copies its parameters
      // into its own frame, while the captures would live in the lambda object, which is gone by
      // the time the wait is over. After the wait the mission may have ended or the manager been
      // destroyed, hence the second test.
      StartCoroutine([](engine::Ref<GameManager> self) -> engine::Routine {
        co_await engine::WaitForSeconds(2.0f);
        if (self && !self->IsGameEnded) EnemyRegistry::Current().InitCollectableItems();
      }(engine::Ref<GameManager>(*this)));
      SetObjectiveLabelAmount(0);
    } else if (auto* survive = dynamic_cast<SurviveTimeTask*>(task)) {
      CountdownTimer& timer = gameObject().AddComponent<CountdownTimer>();
      survivalTimer = timer;
      timer.StartTimer(survive->SurviveTimeSeconds);
      engine::Ref<GameManager> self(*this);
      // The subscription's number is kept so that CompleteSurviveQuest can remove it. The callback
      // holds a reference that it tests, since the timer may fire when the manager is already
      // gone.
      survivalSubscription_ = timer.OnCountdownTimerFinished.Add([self] {
        if (self) self->CompleteSurviveQuest();
      });
    }
    const auto icon = QuestManager::QUEST_TO_ICON().find(CurrentQuest->QuestType);
    // A quest type without an icon gives an empty name, which is passed on to the sprite as it is.
    CurrentGameIcon = icon != QuestManager::QUEST_TO_ICON().end() ? std::string(icon->second) : std::string();
    SetObjectiveLabelIcon(CurrentGameIcon);
  } else {
    engine::Log::Warning("GameManager.Init: no open quest of id '" + id + "'");
  }
  // Empties the lists, stamps the boss clock and builds the queue (it logs a missing quest).
  EnemyRegistry::Current().Init();
  wasInit = true;
}

// Copies the quest into the plain form that the enemy side reads. It is a snapshot: whoever
// changes CurrentQuest must call this again, and TriggerQuestTask carries the kill count over by
// itself. The view is cleared before the early return, so nothing of an earlier quest remains when
// there is none.
void GameManager::SyncQuestView() {
  hasQuestView_ = CurrentQuest.has_value();
  questView_ = {};
  if (!CurrentQuest) return;
  questView_.difficulty = CurrentQuest->Difficulty;
  questView_.surviveOrCollect =
      CurrentQuest->QuestType == QuestType::SURVIVE_TIME || CurrentQuest->QuestType == QuestType::COLLECT;
  questView_.Enemies = CurrentQuest->Enemies;
  BaseTask* task = CurrentQuest->GetTask();
  if (auto* kill = dynamic_cast<KillAmountTask*>(task)) {
    questView_.killAmount = true;
    questView_.ToKill = kill->ToKill;
    questView_.Killed = kill->Killed;
  }
  if (auto* collect = dynamic_cast<CollectTask*>(task)) {
    questView_.collectAmount = collect->Amount;
    questView_.collectKind = static_cast<int>(collect->ToCollect);
  }
}

// The hooks are shared and can outlive this manager, so those that need it hold a tested reference
// and do nothing once it is gone. The player is looked up at each call and not stored, because
// Awake runs before the bootstrap has built it.
void GameManager::ConnectFoundation() {
  GameHooks& hooks = GameHooks::Current();
  engine::Ref<GameManager> self(*this);
  hooks.setShowCursor = [self](bool show) {
    if (self) self->ShowCursorFlag = show;
  };
  hooks.pauseKeyboardHelp = [self] {
    if (self) self->PauseKeyboardHelp();
  };
  hooks.lastLoadedScene = [] { return LevelManager::LastLoadedScene().value_or(std::string()); };
  hooks.localPlayerInput = []() -> PlayerInputTarget* {
    PlayerManager* player = PlayerManager::Instance();
    return player && player->fpsPlayer ? player->fpsPlayer->InputComponent.Get() : nullptr;
  };
}

// Gives the enemies their view of the mission without making them depend on this class. With the
// manager or the player gone, the questions answer false, null or 0 and the reports are dropped,
// so callers need no checks for a scene being torn down.
void GameManager::ConnectEnemySide() {
  MissionHooks& hooks = MissionHooks::Current();
  engine::Ref<GameManager> self(*this);
  hooks.isPaused = [self] { return self && self->IsPausedFlag; };
  // A failed mission counts as ended too, so the enemies get one answer for both outcomes.
  hooks.isGameEnded = [self] { return self && (self->IsGameEnded || self->IsGameFailed); };
  hooks.isNetworkGame = [self] { return self && self->CurrentGameTypeValue != GameType::LOCAL; };
  hooks.isTutorial = [self] { return self && self->IsTutorial; };
  hooks.currentQuest = [self]() -> MissionHooks::Quest* {
    // Points into this manager, so callers should ask again and not keep the pointer.
    // hasQuestView_ tells a missing quest, which gives null, from a view that is merely empty.
    return self && self->hasQuestView_ ? &self->questView_ : nullptr;
  };
  hooks.triggerQuestTask = [self] {
    if (self) self->TriggerQuestTask();
  };
  hooks.playerTransform = []() -> engine::Transform* {
    PlayerManager* player = PlayerManager::Instance();
    return player && player->fpsPlayer ? &player->fpsPlayer->transform() : nullptr;
  };
  hooks.playerCamera = []() -> engine::Transform* {
    PlayerManager* player = PlayerManager::Instance();
    return player && player->fpsPlayer ? player->fpsPlayer->MainCamTransform.Get() : nullptr;
  };
  hooks.isPlayerDead = [] {
    PlayerManager* player = PlayerManager::Instance();
    return player && player->IsDead;
  };
  hooks.applyPlayerDamage = [](engine::GameObject& body, float damage) {
    if (FPSPlayer* fps = body.GetComponent<FPSPlayer>()) fps->ApplyDamage(damage);
  };
  hooks.holdsMeleeWeapon = [] {
    const PlayerManager* player = PlayerManager::Instance();
    return player && player->CurrentWeponInfo && player->CurrentWeponInfo->IsMelee;
  };
  // A score event is worth what the title data's event table says; a kind without a row is
  // worth nothing.
  hooks.bookScore = [](MissionHooks::Score score) {
    PlayerManager* player = PlayerManager::Instance();
    if (!player) return;
    // The cast goes by number, so MissionHooks::Score and PlayerScoreItem::ScoreItem must keep the
    // same values for the same events. Inserting an entry into one of them alone would pay the
    // wrong rewards.
    const std::optional<PlayerScoreItem> row =
        PlayerScoreItem::GetScoreItemByType(static_cast<PlayerScoreItem::ScoreItem>(score));
    if (!row) return;
    player->IncreasePlayerScore(*row);
    player->AddCurrentCash(row->CashReward);
  };
  hooks.addKillStreak = [] {
    if (PlayerManager* player = PlayerManager::Instance()) player->AddKillStreak();
  };
  hooks.addCash = [](int cash) {
    if (PlayerManager* player = PlayerManager::Instance()) player->AddCurrentCash(cash);
  };
  hooks.addKilledZombie = [] {
    if (PlayerManager* player = PlayerManager::Instance()) player->AddKilledZombies();
  };
  // A kill or headshot counts into the player's totals and achievements when it happens; the
  // mission's save writes them with the rest.
  hooks.increaseStat = [self](std::string_view statistic) {
    PlayerManager* player = PlayerManager::Instance();
    if (!self || !player || !player->CurrentPlayer || !player->CurrentPlayer->Totals) return;
    player->CurrentPlayer->Totals->IncreaseStatInt(self->CurrentGameTypeValue, statistic, 1);
  };
  hooks.incrementAchievement = [self](std::string_view property) {
    PlayerManager* player = PlayerManager::Instance();
    MissionMenuHooks* menu = MenuHooks();
    if (!self || !player || !player->CurrentPlayer || !menu || !menu->incrementAchievement) return;
    menu->incrementAchievement(*player->CurrentPlayer, self->CurrentGameTypeValue, property, 1);
  };
  hooks.thrownExplosiveDamage = [](bool mine) {
    PlayerManager* player = PlayerManager::Instance();
    return player ? (mine ? player->MineDmg : player->GrenadeDmg) : 0;
  };
}

void GameManager::SetPlayerPosition() {
  // The bootstrap has already put the player at a random spawn point with its random offset;
  // moving it again to the first point would throw that offset away.
  if (!PlayerMain) {
    if (PlayerManager* player = PlayerManager::Instance()) PlayerMain = player->gameObject();
  }
  // Only reported: the player is activated all the same, wherever it stands.
  if (!engine::FindObjectOfType<PlayerSpawnPoint>()) engine::Log::Error("SetPlayerPosition: player spawn point is null");
  if (PlayerMain) PlayerMain->SetActive(true);
}

void GameManager::InitSpawnPoints() {
  for (EnemySpawnPoint* point : engine::FindObjectsOfType<EnemySpawnPoint>()) point->Init();
}

// ---- Objective -------------------------------------------------------------------------------

void GameManager::SetObjectiveLabelAmount(int amount) {
  // What the amount means depends on the quest: for kills it is the number still to go, for
  // supplies the number already collected, shown against the total, as in 3/10. Other quest types
  // leave the label alone; survival uses the text overload.
  if (!CurrentQuest || !lblObjective) return;
  if (CurrentQuest->QuestType == QuestType::KILL_AMOUNT) {
    lblObjective->SetText(LocMan::Get("UI_MSG_KILL") + " " + std::to_string(amount) + " " + LocMan::Get("UI_MSG_ZOMBIES"));
  } else if (CurrentQuest->QuestType == QuestType::COLLECT) {
    const auto* collect = dynamic_cast<const CollectTask*>(CurrentQuest->GetTask());
    const int total = collect ? collect->Amount : 0;
    lblObjective->SetText(LocMan::Get("UI_MSG_COLLECT") + " " + std::to_string(amount) + "/" + std::to_string(total) + " " +
                          LocMan::Get("UI_MSG_SUPPLIES"));
  }
}

void GameManager::SetObjectiveLabelAmount(const std::string& text) {
  if (!CurrentQuest || !lblObjective || CurrentQuest->QuestType != QuestType::SURVIVE_TIME) return;
  lblObjective->SetText(LocMan::Get("UI_MSG_SURVIVE") + " " + text);
}

void GameManager::SetObjectiveLabelIcon(std::string_view sprite) {
  if (!objectiveIcon) return;
  if (!objectiveIcon->gameObject().activeSelf()) objectiveIcon->gameObject().SetActive(true);
  objectiveIcon->SetSpriteName(std::string(sprite));
}

void GameManager::LateUpdate() {
  // Comes before the check for a network game, so the key switches the cursor there as well.
  if (engine::Input::GetKeyDown(engine::KeyCode::F3)) ShowCursorFlag = !ShowCursorFlag;
  if (IsNetworkGame()) return;
  // Once the timer has stopped the label is no longer written and keeps its last text.
  if (CurrentQuest && CurrentQuest->QuestType == QuestType::SURVIVE_TIME && survivalTimer && survivalTimer->IsRunning())
    SetObjectiveLabelAmount(survivalTimer->GetCurrentTimeConverted(true));
}

// ---- Victory and defeat ----------------------------------------------------------------------

void GameManager::TriggerQuestTask() {
  // After the end nothing counts any more. This also covers the enemies that KillAllEnemies brings
  // down, as IsGameEnded is set before they die.
  if (IsGameEnded || !CurrentQuest) return;
  BaseTask* task = CurrentQuest->GetTask();
  bool complete = false;
  if (CurrentQuest->QuestType == QuestType::COLLECT) {
    auto* collect = dynamic_cast<CollectTask*>(task);
    if (!collect) return;
    // The count stops at the amount. With 3 to collect, the third report sets 3/3 and completes
    // the quest.
    if (collect->Collected < collect->Amount) {
      collect->Collected += 1;
      SetObjectiveLabelAmount(collect->Collected);
    }
    complete = collect->Collected >= collect->Amount;
  } else if (CurrentQuest->QuestType == QuestType::KILL_AMOUNT) {
    auto* kill = dynamic_cast<KillAmountTask*>(task);
    if (!kill) return;
    kill->IncreaseKilledAmount();
    // The enemy side reads the count from the view and not from the task, so both have to move
    // together.
    questView_.Killed = kill->Killed;
    // Keeps the label from going negative when kills run past the goal: with 10 to kill, the tenth
    // shows 0 and an eleventh would leave it there.
    if (kill->ToKill - kill->Killed >= 0) SetObjectiveLabelAmount(kill->ToKill - kill->Killed);
    complete = kill->Killed >= kill->ToKill;
  } else {
    return;
  }
  if (!complete) return;
  engine::Log::Info("MISSION COMPLETE");
  InvokeMissionEnd(false);
}

void GameManager::CompleteSurviveQuest() {
  if (!CurrentQuest || CurrentQuest->QuestType != QuestType::SURVIVE_TIME ||
      !dynamic_cast<SurviveTimeTask*>(CurrentQuest->GetTask()))
    return;
  // Unsubscribed first, with -1 marking that nothing is left to remove, so a later call skips this
  // step. This method can also be reached by name through the message table, and InvokeMissionEnd
  // turns away a second end.
  if (survivalTimer && survivalSubscription_ >= 0) survivalTimer->OnCountdownTimerFinished.Remove(survivalSubscription_);
  survivalSubscription_ = -1;
  engine::Log::Info("MISSION COMPLETE");
  InvokeMissionEnd(false);
}

void GameManager::FailGame() {
  // The body's death, a fall after it and the failed popup's exit may all report the same end.
  if (IsGameEnded) return;
  IsGameFailed = true;
  engine::Log::Info("GameManager: mission failed");
  // Stopped so that the countdown cannot run out and report a survived mission after the player
  // has died.
  if (survivalTimer) survivalTimer->Stop();
  if (PlayerManager* player = PlayerManager::Instance()) player->SelectNoWeapon();
  engine::Time::SetTimeScale(0.1f);
  InvokeMissionEnd(true);
}

void GameManager::InvokeMissionEnd(bool failed) {
  if (IsGameEnded) return;  // one end per mission, whichever path reaches it first
  // Set before the enemies are touched, since their deaths may report back into TriggerQuestTask
  // while the loop is still running.
  IsGameEnded = true;
  if (failed) {
    StopEnemies();
  } else {
    KillAllEnemies();
  }
  // The routine is kept so that Revive can stop it during the short wait before FinishGame.
  endRoutine_ = StartCoroutine(BeginMissionEnd(failed, 0.1f));
}

void GameManager::KillAllEnemies() {
  // Each death takes the zombie out of the list.
  std::deque<engine::Ref<AIZombie>> queue(EnemyRegistry::Current().EnemiesList.begin(),
                                          EnemyRegistry::Current().EnemiesList.end());
  // The loop walks the copy, because Die changes the registry's list and would invalidate an
  // iterator into it. The references are tested one by one, as one death may take another zombie
  // with it. Both flags are set before Die so that they hold while it runs.
  for (engine::Ref<AIZombie>& zombie : queue) {
    if (!zombie) continue;
    zombie->CanExplode = true;
    zombie->IsGameEndKill = true;
    zombie->Die();
  }
}

// After a defeat the zombies are stopped but stay alive, which is why Revive clears them away with
// KillAllEnemies.
void GameManager::StopEnemies() {
  std::deque<engine::Ref<AIZombie>> queue(EnemyRegistry::Current().EnemiesList.begin(),
                                          EnemyRegistry::Current().EnemiesList.end());
  for (engine::Ref<AIZombie>& zombie : queue)
    if (zombie) zombie->StopDistance();
}

engine::Routine GameManager::BeginMissionEnd(bool failed, float wait) {
  co_await engine::WaitForSeconds(wait);
  if (!failed) ui::BleedBehavior::minBloodAmount = 0.0f;
  if (lblObjective && lblObjective->transform().parent()) lblObjective->transform().parent()->gameObject().SetActive(false);
  engine::Time::SetTimeScale(0.05f);
  // With the flag set, PauseGame, PauseKeyboardHelp and PauseDeath return at once, so no pause
  // view opens over the results. SetPaused leaves the time scale alone, so the slow motion set
  // above goes on.
  SetPaused(true);
  FinishGame(failed);
}

void GameManager::FinishGame(bool failed) {
  PlayerManager* player = PlayerManager::Instance();
  if (player) player->StopKillStreak();
  if (PlatformManager* platform = PlatformManager::Instance()) platform->PauseControls(true);
  if (player && player->fpsPlayer && player->fpsPlayer->InputComponent) player->fpsPlayer->InputComponent->CancelInput();
  StartCoroutine(FadeOutHud());
  SoundManagerWrapper::StopSound(SoundManagerWrapper::HEARTBEAT);
  if (lblFinishGame) {
    lblFinishGame->SetColor(SaveManager::Colors::COLOR_GOLD);
    lblFinishGame->SetText(LocMan::Get("UI_MISSION_COMPLETED"));
  }
  StartCoroutine(failed ? FadeInMissionFailed() : FadeInMissionCompleted(false));
  // The doubling comes before ShowFinished and SaveAll are started, so that both work with the
  // final sum: 150 collected becomes 300 shown and saved.
  if (player && player->Boosts && player->Boosts->CheckIsActive(static_cast<int>(PickupType::DOUBLE_MONEY_XP))) {
    Helpers::DebugLog("DOUBLE MONEY: before 2x: " + std::to_string(player->CurrentCash));
    player->SetCash(player->CurrentCash * 2);
    Helpers::DebugLog("DOUBLE MONEY: after 2x: " + std::to_string(player->CurrentCash));
  }
  StartCoroutine(ShowFinished(failed));
  if (saveStarted_) return;  // the results of a mission are booked once
  saveStarted_ = true;
  StartCoroutine(SaveAll(failed));
}

engine::Routine GameManager::FadeOutHud() {
  co_await engine::WaitForSeconds(1.0f);
  if (ui::TweenAlpha* tween = tweenHUD.Get()) {
    tween->gameObject().SetActive(true);
    tween->ResetToBeginning();
    tween->PlayForward();
  }
}

void GameManager::SetCrosshair(bool active) const {
  if (PlayerManager* player = PlayerManager::Instance(); player && player->fpsPlayer)
    player->fpsPlayer->SetCrosshairActive(active);
}

engine::Routine GameManager::FadeInMissionCompleted(bool isTeam) {
  SetCrosshair(false);
  co_await engine::WaitForSeconds(2.0f);
  SoundManagerWrapper::PlaySound(SoundManagerWrapper::MISSION_COMPLETE, 1.0f);
  if (ui::TweenAlpha* tween = (isTeam ? tweenMissionCompleteTeam : tweenMissionComplete).Get()) {
    tween->gameObject().SetActive(true);
    tween->ResetToBeginning();
    tween->PlayForward();
  }
  // Replaces the 0.05 of BeginMissionEnd. The scale stays above zero, so the scene creeps on
  // behind the results and does not stand still.
  engine::Time::SetTimeScale(0.01f);
}

engine::Routine GameManager::FadeInMissionFailed() {
  SetCrosshair(false);
  co_await engine::WaitForSeconds(2.0f);
  if (ui::TweenAlpha* tween = tweenMissionFailed.Get()) {
    tween->gameObject().SetActive(true);
    tween->ResetToBeginning();
    tween->PlayForward();
  }
  engine::Time::SetTimeScale(0.01f);
}

void GameManager::HideMissionCompleted() {
  if (tweenMissionComplete) tweenMissionComplete->gameObject().SetActive(false);
  if (tweenMissionFailed) tweenMissionFailed->gameObject().SetActive(false);
}

// ---- Revive ----------------------------------------------------------------------------------

bool GameManager::Revive() {
  PlayerManager* player = PlayerManager::Instance();
  if (!player || !player->CurrentPlayer) {
    engine::Log::Warning("Revive: there is no player record");
    return false;
  }
  const int price = SaveManager::DefaultValues::REVIVE_PRICE;
  int missing = 0;
  // This only asks whether the gold is there and fills in what is missing. The price is taken
  // further down, after the last refusal, so a revive that is turned down costs nothing.
  if (!player->CurrentPlayer->CheckTransaction(CoinType::GOLD, price, missing)) {
    if (MissionMenuHooks* menu = MenuHooks(); menu && menu->showNotEnoughGold) menu->showNotEnoughGold(missing);
    return false;
  }
  if (saveStarted_) {
    // The defeat is already booked; bringing the player back now would book the mission twice.
    engine::Log::Warning("Revive: the mission's results are already being saved");
    return false;
  }
  // The end that the death began is called off: the mission runs on.
  if (endRoutine_.IsRunning()) StopCoroutine(endRoutine_);
  // Both flags must be cleared, because the isGameEnded hook answers from either of them, and a
  // later end would be ignored while IsGameEnded is set.
  IsGameEnded = false;
  IsGameFailed = false;
  player->Reset();
  KillAllEnemies();
  if (!IsPausedFlag) SetPaused(true);  // the death froze the game; resuming lifts it
  // ResumeGame does nothing unless the pause flag is set, hence the line above. With true it
  // closes the failed view in place of the pause menu, and it brings the time scale back to 1.
  ResumeGame(true);
  player->CurrentPlayer->SubtractCoinFromInstance(CoinType::GOLD, price);
  if (MissionMenuHooks* menu = MenuHooks(); menu && menu->designEvent) menu->designEvent("UseRevive");
  return true;
}

// ---- Pausing ---------------------------------------------------------------------------------

void GameManager::SetPaused(bool paused) {
  // Keeps the flag and the registry in step, so it should not be written directly. The time scale
  // is left to the caller, since a pause stops time and the end of a mission merely slows it.
  IsPausedFlag = paused;
  EnemyRegistry::Current().SetPaused(paused);
}

void GameManager::PauseGame() {
  if (IsPausedFlag) return;
  Helpers::SetCursor(true);
  SetCrosshair(false);
  SetPaused(true);
  if (gameMenu) gameMenu->SetActive(true);
  engine::Time::SetTimeScale(0.0f);
}

// Like PauseGame, but without the menu or the cursor, as the help has a view of its own. The first
// pause wins: while one is in force the others are ignored.
void GameManager::PauseKeyboardHelp() {
  if (IsPausedFlag) return;
  SetCrosshair(false);
  SetPaused(true);
  engine::Time::SetTimeScale(0.0f);
}

void GameManager::PauseDeath() {
  if (IsPausedFlag) return;
  SetCrosshair(false);
  SetPaused(true);
  if (gameFailed) gameFailed->SetActive(true);
  engine::Time::SetTimeScale(0.0f);
}

void GameManager::ResumeGame(bool fromDead) {
  if (!IsPausedFlag) return;
  SetPaused(false);
  if (fromDead) {
    if (gameFailed) gameFailed->SetActive(false);
  } else if (gameMenu) {
    gameMenu->SetActive(false);
  }
  if (PlayerManager* player = PlayerManager::Instance(); player && player->fpsPlayer && player->fpsPlayer->InputComponent)
    player->fpsPlayer->InputComponent->FreezeControls = false;
  // Undoes what the three pause methods have in common: the crosshair hidden and the time stopped.
  SetCrosshair(true);
  engine::Time::SetTimeScale(1.0f);
}

void GameManager::OnApplicationPause(bool /*paused*/) {
  if (IsNetworkGame()) return;  // the match shows its own pause view
  // The argument is ignored, so leaving and returning both end in a paused game; PauseGame drops
  // the second call.
  PauseGame();
}

void GameManager::ConfirmExit(bool fromPause) {
  // From the pause menu the player leaves directly, without passing through FinishGame. From the
  // failed popup the mission ends as a defeat, so its results are shown and saved.
  if (fromPause) {
    ExitToMainMenu();
    return;
  }
  if (gameFailed) gameFailed->SetActive(false);
  if (PlayerManager* player = PlayerManager::Instance()) player->SelectNoWeapon();
  // PauseDeath has stopped time altogether; a scale above zero lets the end play out.
  engine::Time::SetTimeScale(0.1f);
  InvokeMissionEnd(true);
}

// ---- Leaving ---------------------------------------------------------------------------------

void GameManager::ExitToMainMenu() {
  // Leaving happens once, so a second press during the loading does not destroy the objects and
  // load the menu again.
  if (IsExiting) return;
  IsExiting = true;
  MissionMenuHooks* menu = MenuHooks();
  if (menu && menu->setLoadingStatus) menu->setLoadingStatus(LocMan::Get("MSG_LOADING"));
  CleanUpSceneObjects();
  if (IsNetworkGame()) {
    engine::Log::Warning("ExitToMainMenu");
    // In a network game the room handles the way out, so the picture and the menu scene below are
    // left to the local game.
    if (MatchRoom* room = MatchRoom::Current()) room->LeaveMatchScene();
    return;
  }
  // Cleared first, so an unknown map leaves no picture from before. The picture is settled before
  // the menu's hook runs and the scene starts loading.
  ExitPicture.clear();
  const std::string map = CurrentQuest ? CurrentQuest->MapName : std::string();
  if (const std::optional<std::string_view> scene = QuestManager::GetMissionScene(map)) {
    ExitPicture = std::string(LevelManager::GetIconName(*scene).value_or(""));
  } else {
    engine::Log::Warning("ExitToMainMenu: the quest's map '" + map + "' is not a map of the game; no map picture");
  }
  if (menu && menu->exitToMainMenu) menu->exitToMainMenu();
  engine::Time::SetTimeScale(1.0f);
  engine::SceneManager::LoadSceneAsync(LevelManager::SCENE_MAINMENU, engine::LoadSceneMode::Single);
}

void GameManager::CleanUpSceneObjects() {
  // These outlive the additive load of the gameplay scene and would otherwise reach the next one.
  if (LevelManager* level = levelManager.Get()) engine::Destroy(level->gameObject());
  const auto destroyAll = [](auto components) {
    // Takes the whole object and not just the component, so whatever else sits on it goes too.
    for (auto* component : components) engine::Destroy(component->gameObject());
  };
  destroyAll(engine::FindObjectsOfType<EnemySpawnPoint>(true));
  destroyAll(engine::FindObjectsOfType<PlayerSpawnPoint>(true));
  destroyAll(engine::FindObjectsOfType<AIPlayerAttackWaypoint>(true));
  destroyAll(engine::FindObjectsOfType<BarrellSpawnPoint>(true));
  destroyAll(engine::FindObjectsOfType<ui::UIFollowTarget>(true));
}

// Looked up from the quest itself, so it does not depend on Init having filled CurrentGameIcon.
// Empty without a quest or for a type that has no icon.
std::string GameManager::GameIcon() const {
  if (!CurrentQuest) return {};
  const auto& icons = QuestManager::QUEST_TO_ICON();
  const auto it = icons.find(CurrentQuest->QuestType);
  return it == icons.end() ? std::string() : std::string(it->second);
}
