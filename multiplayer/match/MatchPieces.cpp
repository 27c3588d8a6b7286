/*
 * Fills the hook tables that the networked player, the combat code, the HUD, the spectator and the
 * results queries call through, so that those pieces need not include one another. Each entry is a
 * small lambda that forwards to a scene singleton or to the player it is handed. The singletons
 * are looked up at call time and may be absent, in which case a command does nothing and a
 * question gives a neutral answer. Control comes back here only through the stored lambdas once
 * Connect has run.
 */
#include "multiplayer/match/MatchPieces.h"

#include "engine/GameObject.h"
#include "engine/Transform.h"
#include "missions/GameManager.h"
#include "missions/zombies/AIZombie.h"
#include "multiplayer/TimerType.h"
#include "multiplayer/flags/TeamFlag.h"
#include "multiplayer/hud/MatchHudHooks.h"
#include "multiplayer/hud/NetworkNewsfeed.h"
#include "multiplayer/hud/UISpectator.h"
#include "multiplayer/match/NetworkSpawner.h"
#include "multiplayer/player/RemotePlayer.h"
#include "multiplayer/player/RemotePlayerViews.h"
#include "multiplayer/results/MatchQueries.h"
#include "multiplayer/results/UIGameResults.h"

// Plain assignment replaces whatever a slot held, so a second run leaves one handler per slot
// instead of stacking them.
void MatchPieces::Connect() {
  RemotePlayer::PlayerHooks& player = RemotePlayer::MatchHooks();
  player.setPopupLabel = [](const std::string& text, float seconds) {
    // The instance is fetched inside the lambda, not captured: the table can outlive a scene's
    // manager, and a captured pointer would then dangle.
    if (GameManager* game = GameManager::Instance()) game->SetPopupLabel(text, seconds);
  };
  player.addJoinedTeam = [](const std::string& nick, std::uint8_t team, std::uint8_t oldTeam) {
    if (NetworkNewsfeed* feed = NetworkNewsfeed::Instance()) feed->AddJoinedTeam(nick, team, oldTeam);
  };
  player.startNetworkGame = [] {
    if (GameManager* game = GameManager::Instance()) game->StartNetworkGame();
  };
  player.requestWeapon = [](RemotePlayer& replica) { replica.SendRequestCurrentWeapon(); };
  player.respawnEvent = [](RemotePlayer& owner) { owner.RespawnEvent(TimerType::RESPAWN); };

  RemotePlayer::CombatHooks& combat = RemotePlayer::Hooks();
  combat.addKilledBy = [](const std::string& victim, const std::string& killer, bool zombie) {
    if (NetworkNewsfeed* feed = NetworkNewsfeed::Instance()) feed->AddKilledBy(victim, killer, zombie);
  };
  combat.addKilledByTeam = [](std::uint8_t victimTeam, const std::string& victim, std::uint8_t killerTeam,
                              const std::string& killer) {
    if (NetworkNewsfeed* feed = NetworkNewsfeed::Instance()) feed->AddKilledByTeam(victimTeam, victim, killerTeam, killer);
  };
  combat.spectatePlayer = [](RemotePlayer* killer) {
    if (UISpectator* spectator = UISpectator::Instance()) spectator->SpectatePlayer(killer);
  };
  combat.stopSpectating = [] {
    if (UISpectator* spectator = UISpectator::Instance()) spectator->StopSpectating();
  };
  combat.hidePopupLabel = [] {
    if (GameManager* game = GameManager::Instance()) game->HidePopupLabel();
  };
  combat.showAdGame = [] {
    if (UIGameResults* results = UIGameResults::Instance()) results->ShowAdGame();
  };
  combat.dropCarriedFlag = [](RemotePlayer& carrier) { carrier.DropFlagOnDeath(); };
  combat.hideCarriedFlag = [](RemotePlayer& carrier) {
    // The flag object is switched off but stays referenced by its carrier; a carrier without a
    // flag is left alone.
    if (TeamFlag* flag = carrier.flagObject.Get()) flag->gameObject().SetActive(false);
  };
  combat.zombiePosition = [](const std::string& id) -> std::optional<engine::Vector3> {
    const NetworkSpawner* spawner = NetworkSpawner::Instance();
    // A missing spawner and an unknown id both end as "no position". The position is returned by
    // value, so the caller holds no pointer to a zombie that may be destroyed.
    const AIZombie* zombie = spawner ? spawner->FindZombie(id) : nullptr;
    if (!zombie) return std::nullopt;
    return zombie->transform().position();
  };

  MatchHudHooks& hud = MatchHudHooks::Get();
  // This copies the function set above, so it has to come after that assignment; copied earlier,
  // it would take the slot's previous content.
  hud.setPopupLabel = player.setPopupLabel;
  hud.setSpectateHUD = [](bool spectating) {
    if (GameManager* game = GameManager::Instance()) game->SetSpectateHUD(spectating);
  };
  UISpectator::CurrentRemoteWeapon() = [](const RemotePlayer& p) { return p.GetCurrentRemoteWeapon(); };

  MatchQueries& queries = MatchQueries::Current();
  queries.winningPlayerName = []() -> std::optional<std::string> {
    GameManager* game = GameManager::Instance();
    if (!game) return std::nullopt;
    const std::optional<MatchRoom::RankedPlayer> best = game->GetWinningPlayer();
    if (!best) return std::nullopt;
    return best->nickName;
  };
  // The return type is spelled out because the conditional mixes a byte with the literal 0 and
  // would otherwise yield int. Team 0 is the answer without a game manager.
  queries.winningTeam = []() -> std::uint8_t {
    GameManager* game = GameManager::Instance();
    return game ? static_cast<std::uint8_t>(game->GetWinningTeam()) : 0;
  };
  queries.teamScore = [](std::uint8_t team) {
    GameManager* game = GameManager::Instance();
    return game ? game->CalculateTeamScore(team) : 0;
  };
  queries.ping = [](const RemotePlayer& p) { return p.Ping; };
  queries.countryIcon = [](const RemotePlayer& p) { return p.PlayerCountryIcon(); };
  queries.switchToOppositeTeam = [](RemotePlayer& p) { p.SwitchToOppositeTeam(); };

  RemotePlayerViews::ConnectExplosives();
}
