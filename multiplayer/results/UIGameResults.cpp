/*
 * Runs the panel that serves as both the pause screen during a network match and the results
 * screen after it. ShowView sets up tabs and buttons for the current state; once the round has
 * ended, the results view starts one coroutine that reveals the score rows and another that books
 * and saves them. Saving switches between the main thread and a worker, and only when it is
 * through do the leave buttons and the countdown to the next game appear. The countdown or a
 * button then leaves the match, with the wish for a next game left in NetworkManager's static
 * fields.
 */
#include "multiplayer/results/UIGameResults.h"

#include "backend/TextFormat.h"
#include "backend/TitleKeys.h"
#include "core/GameClock.h"
#include "core/Helpers.h"
#include "core/items/PickupInfo.h"
#include "core/widgets/UIStoreItem.h"
#include "core/SoundManagerWrapper.h"
#include "core/items/PickupType.h"
#include "core/player/PlayerScoreItem.h"
#include "core/player/RecordHooks.h"
#include "core/player/UserInfo.h"
#include "core/save/SaveManager.h"
#include "core/settings/SettingsManager.h"
#include "core/text/LocMan.h"
#include "core/widgets/CountdownTimer.h"
#include "core/widgets/UITweenNumber.h"
#include "engine/Log.h"
#include "engine/ObscuredPrefs.h"
#include "frontend/MenuServices.h"
#include "frontend/PopupManager.h"
#include "frontend/UITabManager.h"
#include "missions/GameManager.h"
#include "multiplayer/NetworkManager.h"
#include "multiplayer/player/RemotePlayer.h"
#include "multiplayer/results/MatchQueries.h"
#include "multiplayer/results/UIMultiplayerStatsPanel.h"
#include "multiplayer/results/UIScoreItem.h"
#include "player/body/FPSPlayer.h"
#include "player/manager/Boosts.h"
#include "player/manager/PlayerManager.h"
#include "player/weapons/PlayerWeapons.h"
#include "store/AchievementManager.h"
#include "store/AchievementRequiredProperty.h"
#include "store/AdsManager.h"
#include "store/UIStore.h"
#include "ui/UILabel.h"
#include "ui/UIWidget.h"

#include <cmath>
#include <exception>

namespace {

const char* const AD_DATE_KEY = "last_ad_start_vantor";

void SetShown(const engine::Ref<engine::GameObject>& object, bool shown) {
  if (object) object->SetActive(shown);
}

}  // namespace

void UIGameResults::Awake() { UIStore::SetOutsideMenuHandler(&UIGameResults::OnShopButton); }

// The countdown handler captures this panel, so it must not stay on the timer once the panel is
// gone. Clear empties the whole event, not just this handler.
void UIGameResults::OnDestroy() {
  if (timer && countdownSubscribed_) timer->OnCountdownTimerFinished.Clear();
}

bool UIGameResults::RoundEnded() const {
  const GameManager* game = GameManager::Instance();
  return game && game->IsGameEnded;
}

bool UIGameResults::IsCustomRoom() const {
  const GameManager* game = GameManager::Instance();
  return game && game->IsNetworkGameCustom;
}

bool UIGameResults::IsTeamMode() const {
  const GameManager* game = GameManager::Instance();
  return game && GameManager::IsTeamGameMode(game->CurrentGameMode);
}

void UIGameResults::Step(std::string step, bool worker) { saveSteps_.push_back((worker ? "worker: " : "main: ") + step); }

// Exactly one of the three views stays active when it is passed in; a null argument hides them
// all.
void UIGameResults::ShowOnly(engine::GameObject* shown) {
  for (engine::GameObject* view : {cntResultsView.Get(), cntShop.Get(), cntOverallView.Get()})
    if (view) view->SetActive(view == shown);
}

// Fetches the player manager anew before anything else, since the result and saving code below
// works from pm. IsPauseActive is set here and cleared in Hide, and keeps the panel from being
// opened again by an application pause.
void UIGameResults::ShowView(View view) {
  curView = view;
  pm = PlayerManager::Instance();
  SetShown(container, true);
  IsPauseActive = true;
  if (tabs) tabs->Init();

  const bool ended = RoundEnded();
  if (ended) {
    engine::ObscuredPrefs::DeleteKey(NetworkManager::NETWORK_LAST_ERR);
    if (tabs) tabs->SetTabActive("btnTabMyResults", true);
    // The complete and exit buttons are not switched on here: SaveResults shows them after the
    // record has been saved.
    for (const auto* button : {&btnSwitchTeamFree, &btnOptions, &btnNetowrkResume, &btnNetworkLeaveGame})
      SetShown(*button, false);
  } else {
    if (tabs) {
      tabs->SetTabActive("btnTabOverall", true);
      tabs->SetTabActive("btnTabMyResults", false);
    }
    SetShown(btnSwitchTeamFree, IsTeamMode());
    for (const auto* button : {&btnOptions, &btnNetowrkResume, &btnNetworkLeaveGame}) SetShown(*button, true);
    SetShown(btnCompleteNetworkGame, false);
    SetShown(btnExitToMenu, false);
  }

  StartCoroutine(SetUpShop());

  switch (view) {
    case View::Results:
      if (tabs) tabs->ActivateWithoutExecute("btnTabMyResults");
      ShowOnly(cntResultsView.Get());
      // Results exist only after the round, so opening this view earlier books nothing.
      if (ended) ShowMyResults();
      break;
    case View::Shop:
      if (tabs) tabs->ActivateWithoutExecute("btnTabShop");
      ShowOnly(cntShop.Get());
      break;
    case View::Stats:
      if (tabs) tabs->ActivateWithoutExecute("btnTabOverall");
      ShowOnly(cntOverallView.Get());
      ShowOverall();
      break;
  }

  if (lblTitle) {
    const GameManager* game = GameManager::Instance();
    if (IsCustomRoom() && game) {
      // A custom room shows its room name as the game id; elsewhere the title is emptied and
      // hidden.
      lblTitle->SetText(LocMan::Get("UI_GAME_ID") + Helpers::GetColoredString(SaveManager::Colors::COLOR_GOLD, game->RoomName));
      lblTitle->gameObject().SetActive(true);
    } else {
      lblTitle->SetText("");
      lblTitle->gameObject().SetActive(false);
    }
  }
}

void UIGameResults::Hide() {
  if (pm) StartCoroutine(SaveInv());
  IsPauseActive = false;
  SetShown(container, false);
}

// The shared pointer keeps the record alive while the worker writes, even if the player manager
// lets go of it. Changed keys are pushed from the main thread, and not at all when the save threw.
engine::Routine UIGameResults::SaveInv() {
  const std::shared_ptr<UserInfo> record = pm ? pm->CurrentPlayer : nullptr;
  if (!record || !record->IsLoaded()) co_return;
  co_await engine::ToWorker();
  try {
    record->SaveInventory();
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("SaveInv: ") + error.what());
    co_return;
  }
  co_await engine::ToMain();
  RecordHooks::PushChangedKeys();
}

void UIGameResults::ShowOverall() {
  if (IsTeamMode()) {
    SetShown(cntTeamView, true);
    SetShown(cntSingleView, false);
    // Blue first, then red.
    for (auto [panel, team] : {std::pair{teamBluePanel.Get(), std::uint8_t{2}}, std::pair{teamRedPanel.Get(), std::uint8_t{1}}}) {
      if (!panel) continue;
      // The view mode and team are set before RefreshItems, so the refresh works with the panel's
      // new settings.
      panel->IsTeamView = true;
      panel->Team = team;
      panel->gameObject().SetActive(true);
      panel->RefreshItems();
    }
  } else {
    SetShown(cntTeamView, false);
    SetShown(cntSingleView, true);
    if (UIMultiplayerStatsPanel* panel = singlePanel.Get()) {
      panel->IsTeamView = false;
      panel->gameObject().SetActive(true);
      panel->RefreshItems();
    }
  }
}

void UIGameResults::ShowMyResults() {
  // Guards against a second run: switching back to this tab would otherwise start SaveResults
  // again and book the same rewards twice.
  if (resultsAlreadyGenerated) return;
  const std::vector<PlayerScoreItem> scores = pm ? pm->PlayerScores : std::vector<PlayerScoreItem>{};
  if (IsCustomRoom()) {
    SetShown(vipAd, false);
    SetShown(cntTotalScores, false);
    SetShown(customGameNotice, true);
  } else {
    SetShown(cntTotalScores, true);
    SetShown(customGameNotice, false);
    const int cash = PlayerScoreItem::GetTotalCash(scores);
    const int xp = PlayerScoreItem::GetTotalScore(scores);
    if (lblTotalCash) lblTotalCash->SetNumber(cash);
    if (lblTotalScore) lblTotalScore->SetNumber(xp);
    // SaveResults tests the same boost, so what is shown matches what is booked: 250 cash appears
    // as 500 and is added as 500.
    const bool doubled = pm && pm->Boosts && pm->Boosts->CheckIsActive(static_cast<int>(PickupType::DOUBLE_MONEY_XP));
    if (doubled) {
      SetShown(vipAd, false);
      if (lblBoostedCash) lblBoostedCash->SetNumber(cash * 2);
      if (lblBoostedScore) lblBoostedScore->SetNumber(xp * 2);
    } else {
      SetShown(vipAd, true);
      // Without the boost the label's parent is hidden, which takes everything grouped with the
      // number along.
      for (UITweenNumber* boosted : {lblBoostedCash.Get(), lblBoostedScore.Get()})
        if (boosted && boosted->transform().parent()) boosted->transform().parent()->gameObject().SetActive(false);
    }
  }
  // Rows left over from the scene are hidden first; FadeResults then switches on just those it
  // fills.
  for (const engine::Ref<UIScoreItem>& row : scoreItems) {
    if (!row) continue;
    if (ui::UIWidget* widget = row->GetComponent<ui::UIWidget>()) widget->SetAlpha(0.0f);
    row->gameObject().SetActive(false);
  }
  StartCoroutine(FadeResults());
  StartCoroutine(SaveResults());
  resultsAlreadyGenerated = true;
}

// Fills the rows one after another with a pause between them. Scores and row slots are counted
// separately: with a barrel score second among three, the first and third scores take slots 0 and
// 1.
engine::Routine UIGameResults::FadeResults() {
  const std::vector<PlayerScoreItem> scores = pm ? pm->PlayerScores : std::vector<PlayerScoreItem>{};
  const bool custom = IsCustomRoom();
  // The barrel row is not shown; the rows after it move up into its place.
  std::size_t shown = 0;
  for (const PlayerScoreItem& row : scores) {
    if (row.Type == PlayerScoreItem::ScoreItem::BARRELL_KILL) continue;
    UIScoreItem* item = shown < scoreItems.size() ? scoreItems[shown].Get() : nullptr;
    // Counted before the null test, so an empty slot costs one score its row but does not shift
    // the rest.
    ++shown;
    if (!item) {
      std::string text = "FadeResults: psi is null! Scores count: " + std::to_string(scores.size());
      for (const PlayerScoreItem& each : scores)
        text += " " + std::to_string(static_cast<int>(each.Type)) + ":" + std::to_string(each.ScoreXP.value());
      engine::Log::Warning(text);
      continue;
    }
    item->gameObject().SetActive(true);
    const auto title = PlayerScoreItem::SCORE_TOTALS_LOCALE().find(row.Type);
    const auto icon = PlayerScoreItem::SCORE_ICONS().find(row.Type);
    // An unknown score type gets an empty title or icon instead of failing. Custom rooms pay
    // nothing, so their XP and cash read 0 while the item count stays.
    item->SetItem(title != PlayerScoreItem::SCORE_TOTALS_LOCALE().end() ? LocMan::Get(title->second) : std::string(),
                  icon != PlayerScoreItem::SCORE_ICONS().end() ? icon->second : std::string(), row.ItemValue,
                  custom ? 0 : row.ScoreXP.value(), custom ? 0 : row.CashReward.value());
    SoundManagerWrapper::PlaySound("points_countSnd", 1.0f);
    co_await engine::WaitForSeconds(0.3f);
  }
}

// Books and saves one match in a fixed order: wait for a running save, add rewards and statistics,
// count the win and achievements, save the loadout, write the record, push. The worker does the
// booking and the disk write; room, avatars and widgets are touched on the main thread.
engine::Routine UIGameResults::SaveResults() {
  PlayerManager* player = pm.Get();
  const std::shared_ptr<UserInfo> record = player ? player->CurrentPlayer : nullptr;
  if (!record || !record->IsLoaded()) {
    engine::Log::Error("SaveResults: there is no loaded player record; the match's results are not saved");
    co_return;
  }
  const GameManager* game = GameManager::Instance();
  const bool custom = IsCustomRoom();
  // Scores, boost, deaths and kills are copied before the first suspension, so the worker uses
  // these values and does not read the player manager.
  const std::vector<PlayerScoreItem> scores = player->PlayerScores;
  const bool doubled = player->Boosts && player->Boosts->CheckIsActive(static_cast<int>(PickupType::DOUBLE_MONEY_XP));
  const int deaths = player->Deaths;
  const int kills = player->PlayerKills;
  const engine::DateTime started = game ? game->StartDate : engine::DateTime::Now();
  int cash = 0;

  const auto saving = [] {
    const PlayerManager* manager = PlayerManager::Instance();
    return manager && manager->IsSaving();
  };
  // Waits until the player manager's own save is over, so the two do not work on the record at
  // once. Without a manager it goes on at once.
  co_await engine::WaitWhile(saving);

  // Custom rooms skip rewards, statistics, wins and achievements, but their loadout and record are
  // still saved below.
  if (!custom) {
    co_await engine::ToWorker();
    try {
      Step("rewards and statistics", true);
      cash = PlayerScoreItem::GetTotalCash(scores);
      int xp = PlayerScoreItem::GetTotalScore(scores);
      if (doubled) {
        cash *= 2;
        xp *= 2;
      }
      record->SetPlayerStatsModified(true);
      record->AddStatToInstance(UserStat::XP, xp);
      record->AddCoinToInstance(CoinType::CASH, cash);
      if (record->Totals) {
        // Negative counts become 0 before the cast; -5 would otherwise wrap to
        // 18446744073709551611 and ruin the total.
        const auto count = [](int n) { return static_cast<std::uint64_t>(n > 0 ? n : 0); };
        record->Totals->IncreaseStatInt(GameType::NETWORK, "tot_cash", count(cash));
        record->Totals->IncreaseStatInt(GameType::NETWORK, "tot_deaths", count(deaths));
        record->Totals->IncreaseStatInt(GameType::NETWORK, "tot_kills", count(kills));
        // Without a game manager the start defaults to the time this coroutine began, so just the
        // wait for the save is counted.
        record->Totals->IncreaseStatSpan(GameType::NETWORK, "tot_playtime", engine::DateTime::Now() - started);
      }
      record->CalculateMostUsedWeapons();
      if (record->Totals) record->Totals->IncreaseStatInt(GameType::NETWORK, "tot_missions_played", 1);
      // Comes after the XP has been added, so the level check sees the new total.
      record->CheckNextLevelUp();
    } catch (const std::exception& error) {
      engine::Log::Error(std::string("SaveResults: booking the results failed: ") + error.what());
      co_return;
    }
    co_await engine::ToMain();

    Step("won and achievements", false);
    const MatchQueries& queries = MatchQueries::Current();
    const std::optional<std::string> winner = queries.winningPlayerName ? queries.winningPlayerName() : std::nullopt;
    NetworkManager* network = NetworkManager::Instance();
    const std::string localName = network ? network->LocalName() : std::string();
    // The winner is known by nickname, so an empty local name is ruled out before the comparison.
    if (winner && !localName.empty() && *winner == localName && record->Totals)
      record->Totals->IncreaseStatInt(GameType::NETWORK, "tot_missions_won", 1);
    if (record->AchievementMan) {
      using Achievements::AchievementRequiredProperty;
      record->AchievementMan->IncrementProgress(GameType::NETWORK, AchievementRequiredProperty::COMPLETE_MISSIONS, 1);
      // This is the amount booked above, already doubled when the boost was active.
      record->AchievementMan->IncrementProgress(GameType::NETWORK, AchievementRequiredProperty::CASH_EARNED, cash);
      record->AchievementMan->SaveInstance();
    }
  }

  co_await PlayerManager::SaveLoadout(record, [this](std::string step) { Step(std::move(step), false); });
  player = nullptr;

  co_await engine::ToWorker();
  try {
    Step("player record", true);
    record->SaveInstanceToDisk(false);
  } catch (const std::exception& error) {
    engine::Log::Error(std::string("SaveResults: saving the record failed: ") + error.what());
    co_return;
  }
  co_await engine::ToMain();

  Step("push", false);
  RecordHooks::PushChangedKeys();
  // The way out appears only now that the record is on disk and pushed, so neither these buttons
  // nor the countdown can end the match in the middle of the save.
  SetShown(btnCompleteNetworkGame, true);
  SetShown(btnExitToMenu, true);
  StartCountdown();
  saveFinished_ = true;
  co_await engine::WaitForSeconds(0.5f);
  ShowAdGame();
}

// At a chance of 30, a draw of 30 shows the ad and a draw of 31 does not.
bool UIGameResults::AdDrawShows(int draw, int chance) {
  // A draw of 0..100 against "at most the chance" would show an ad at a chance of 0; the draw
  // is taken as 1..100 so that 0 never shows one and 100 always does.
  return draw >= 1 && draw <= chance;
}

void UIGameResults::ShowAdGame() {
  const int draw = Helpers::RandomRange(1, 100);
  if (!AdDrawShows(draw, TitleKeys::AdChance)) return;
  if (AdsManager* ads = AdsManager::Instance()) ads->ShowVantorAd(AD_DATE_KEY);
}

void UIGameResults::StartCountdown() {
  if (!timer) timer = gameObject().AddComponent<CountdownTimer>();
  // The handler is added once even if the countdown is started again; a second one would run
  // StartNewGame twice.
  if (!countdownSubscribed_) {
    timer->OnCountdownTimerFinished.Add([this] { StartNewGame(); });
    countdownSubscribed_ = true;
  }
  timer->StartTimer(static_cast<int>(NEXT_GAME_SECONDS));
}

void UIGameResults::FixedUpdate() {
  if (!timer || !timer->IsRunning() || !lblCountdownNextGame) return;
  // Rounds up, so 9.2 seconds left reads 10 and the label does not show 0 while time remains.
  const int seconds = static_cast<int>(std::ceil(timer->CurrentTime));
  lblCountdownNextGame->SetText(TextFormat::Format(LocMan::Get("UI_LBL_COMPLETE_GAME"), {std::to_string(seconds)}));
}

// Reached from the countdown or the button, so the timer is stopped first to keep it from firing
// again. The wishes for the next game sit in static fields and are set before LeaveGame, because
// they must outlast this match.
void UIGameResults::StartNewGame() {
  if (timer) timer->Stop();
  NetworkManager::IsNextGame = true;
  const GameManager* game = GameManager::Instance();
  if (IsCustomRoom() && game) {
    NetworkManager::IsNextGameCustom = true;
    NetworkManager::CustomGameMap = game->MapName;
  } else {
    // Clears what an earlier custom game left behind, so the next game is not tied to its map.
    NetworkManager::IsNextGameCustom = false;
    NetworkManager::CustomGameMap.clear();
  }
  if (game) NetworkManager::NextGameMode = static_cast<int>(game->CurrentGameMode);
  Hide();
  if (NetworkManager* network = NetworkManager::Instance()) network->LeaveGame();
}

void UIGameResults::LateUpdate() {
  if (!pm || !container || !container->activeSelf()) return;
  // Repeated in each frame while the panel is open, so a crosshair switched on elsewhere is hidden
  // again.
  if (FPSPlayer* body = pm->FPSPlayerObj()) body->SetCrosshairActive(false);
  if (curView != View::Shop || !inf || storeItems.empty() || !storeItems[CARD_INFINITE_AMMO]) return;
  // One time value serves both calls, so the ammo cannot expire between the test and the text.
  const engine::DateTime now = GameClock::Now();
  storeItems[CARD_INFINITE_AMMO]->SetTime(inf->IsActive(now) ? inf->GetRemainingSpanToString(now)
                                                               : LocMan::Get("UI_EXPIRED_2"));
}

// The hooks look the panel or manager up on each call instead of holding one, so they keep working
// when a scene replaces those objects and do nothing when there is none.
void UIGameResults::InstallServices() {
  MenuServices& services = MenuServices::Current();
  services.showGameResultsView = [](int view) {
    // The range is tested before the cast to View. This relies on Results being the highest value
    // of the enum; a view added after it would be refused here.
    if (view < 0 || view > static_cast<int>(View::Results)) return;
    if (UIGameResults* results = engine::FindObjectOfType<UIGameResults>(true)) results->ShowView(static_cast<View>(view));
  };
  PopupManager::NetworkPauseHooks& pause = PopupManager::NetworkPause();
  pause.setPaused = [](bool paused) {
    if (NetworkManager* network = engine::FindObjectOfType<NetworkManager>(true)) network->IsPausedFlag = paused;
  };
  pause.hidePanel = [] {
    if (UIGameResults* results = engine::FindObjectOfType<UIGameResults>(true)) results->Hide();
  };
}

void UIGameResults::OnApplicationPause(bool paused) {
  // Acts on going into the background, not on coming back, and leaves a panel that is already open
  // as it is.
  if (!paused || IsPauseActive) return;
  const GameManager* game = GameManager::Instance();
  if (!game || !game->IsNetworkGame()) return;
  if (PopupManager* popups = PopupManager::Instance()) popups->ShowNetworkPause(static_cast<int>(View::Stats));
}

// ---- Buttons ----

void UIGameResults::Resume() {
  SoundManagerWrapper::PlayClickSound();
  if (PopupManager* popups = PopupManager::Instance()) popups->HideNetworkPause();
}

void UIGameResults::Leave() {
  SoundManagerWrapper::PlayClickSound();
  // Only asks for confirmation; the match is not left here.
  if (PopupManager* popups = PopupManager::Instance()) popups->ShowPopupConfirmExit(PopupType::CONFIRM_EXIT, true);
}

void UIGameResults::Complete() {
  SoundManagerWrapper::PlayClickSound();
  // A countdown still running would otherwise call StartNewGame while the player is leaving for
  // good.
  if (timer) timer->Stop();
  if (NetworkManager* network = NetworkManager::Instance()) network->LeaveGame();
}

void UIGameResults::NextGame() {
  SoundManagerWrapper::PlayClickSound();
  StartNewGame();
}

void UIGameResults::SwitchTeamFree() {
  const GameManager* game = GameManager::Instance();
  // Outside a running team match the click is ignored, even its sound.
  if (!game || !game->IsMatchRunning || !IsTeamMode()) return;
  SoundManagerWrapper::PlayClickSound();
  NetworkManager* network = NetworkManager::Instance();
  RemotePlayer* self = network ? network->remotePlayer.Get() : nullptr;
  if (self) {
    if (const MatchQueries& queries = MatchQueries::Current(); queries.switchToOppositeTeam)
      queries.switchToOppositeTeam(*self);
    // The team is switched before the avatar dies, so whatever the death sets off already finds
    // the new team.
    self->Die();
  }
  if (PopupManager* popups = PopupManager::Instance()) popups->HideNetworkPause();
}

void UIGameResults::SwitchTeamPaid() { SoundManagerWrapper::PlayClickSound(); }

void UIGameResults::ShowOptions() {
  if (SettingsManager* settings = SettingsManager::Instance()) settings->ShowSettingsWindow();
}

// The names are the messages this panel answers to, so renaming one here cuts off whatever sends
// it. The table is built once and shared by all instances.
const engine::MessageTable* UIGameResults::Messages() const {
  static const auto table = engine::MessageTable::Of<UIGameResults>({
      {"Resume", &UIGameResults::Resume},
      {"Leave", &UIGameResults::Leave},
      {"Complete", &UIGameResults::Complete},
      {"NextGame", &UIGameResults::NextGame},
      {"SwitchTeamFree", &UIGameResults::SwitchTeamFree},
      {"SwitchTeamPaid", &UIGameResults::SwitchTeamPaid},
      {"ShowOptions", &UIGameResults::ShowOptions},
  });
  return &table;
}
