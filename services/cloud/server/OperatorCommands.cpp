/*
 * Carries out operator actions on the backend's store, each as one transaction whose lambda
 * returns true to keep its work and false to drop it. The lambda fills a captured Outcome, and the
 * code after Run replaces that only when the store reports Busy or Failed, so a refusal reaches
 * the operator in its own words. SetLevel and ReadUserData find their account through Resolve,
 * while Ban and Unban take a player id and look it up themselves.
 */
#include "services/cloud/server/OperatorCommands.h"

#include "services/cloud/server/TitleDataFile.h"

namespace services {
namespace {

// Counted with size(), so in bytes: a character that takes three bytes in UTF-8 counts as three.
// The messages of Ban and Unban spell the number out and have to change with it.
constexpr std::size_t kMaxReasonBytes = 1000;

OperatorCommands::Outcome StoreTrouble(StoreStatus status) {
  return {false, status == StoreStatus::Busy ? "the store is busy; try again" : "the store failed; see the log"};
}

// The player id an operator names, found in the open transaction; empty with `outcome` set
// when there is none.
std::string Resolve(CloudStoreTransaction& tx, const OperatorCommands::Player& player, OperatorCommands::Outcome& outcome) {
  // The two negations are equal when both names are given (true == true) or neither is (false ==
  // false), and both cases are refused. Exactly one name gives true == false and passes.
  if (!player.playerId.empty() == !player.customId.empty()) {
    outcome = {false, "name the player by exactly one of player id and custom id"};
    return {};
  }
  std::string id = player.playerId;
  if (!player.customId.empty()) {
    const auto found = tx.FindLogin(LoginKind::CustomId, player.customId);
    if (!found) {
      outcome = {false, "no player logs in with that custom id"};
      return {};
    }
    id = *found;
  }
  // Both routes end here, so an id typed by the operator and one found through a login must each
  // belong to an account before a caller reads or writes under it.
  if (!tx.FindAccount(id)) {
    outcome = {false, "no player has the id " + id};
    return {};
  }
  return id;
}

}  // namespace

OperatorCommands::Outcome OperatorCommands::SetLevel(CloudStore& store, const Player& player, int level,
                                                     std::int64_t now, std::string* playerId) {
  // Checked before a transaction opens: 0 or 101 is refused without touching the store.
  if (level < 1 || level > kMaxLevel) return {false, "a level is 1 to " + std::to_string(kMaxLevel)};
  Outcome outcome;
  const StoreStatus status = store.Run(CloudStore::Access::Write, [&](CloudStoreTransaction& tx) {
    const std::string id = Resolve(tx, player, outcome);
    if (id.empty()) return false;
    tx.SetPlayerData(id, DataScope::User, {{LEVEL_KEY, std::to_string(level)}}, now);
    // Written before the transaction has ended, so the caller may rely on it only when the outcome
    // is ok.
    if (playerId) *playerId = id;
    outcome = {true, "player " + id + " is level " + std::to_string(level)};
    return true;
  });
  // RolledBack is left out on purpose: it means Resolve refused the player, and `outcome` already
  // says why.
  if (status == StoreStatus::Busy || status == StoreStatus::Failed) return StoreTrouble(status);
  return outcome;
}

OperatorCommands::Outcome OperatorCommands::ReadUserData(CloudStore& store, const Player& player,
                                                         const std::vector<std::string>& keys, CloudStringMap& data,
                                                         std::string* playerId) {
  Outcome outcome;
  const StoreStatus status = store.Run(CloudStore::Access::Read, [&](CloudStoreTransaction& tx) {
    const std::string id = Resolve(tx, player, outcome);
    if (id.empty()) return false;
    // Reached only for a resolved player; after a refusal the caller's `data` is as it was.
    data = tx.GetPlayerData(id, DataScope::User, keys);
    if (playerId) *playerId = id;
    outcome = {true, std::to_string(data.size()) + " keys"};
    return true;
  });
  if (status == StoreStatus::Busy || status == StoreStatus::Failed) return StoreTrouble(status);
  return outcome;
}

OperatorCommands::Outcome OperatorCommands::ReloadTitleData(CloudStore& store, const std::string& titleDataPath) {
  std::string error;
  // The file is loaded before the write transaction opens, so one that cannot be loaded leaves the
  // stored title data as it is and returns the loader's own error.
  const auto data = TitleDataFile::Load(titleDataPath, error);
  if (!data) return {false, error};
  const StoreStatus status = store.Run(CloudStore::Access::Write, [&](CloudStoreTransaction& tx) {
    tx.ReplaceTitleData(*data);
    return true;
  });
  // The lambda has no refusal of its own, so here anything but Committed is the store's trouble.
  if (status != StoreStatus::Committed) return StoreTrouble(status);
  return {true, "title data reloaded: " + std::to_string(data->size()) + " keys"};
}

OperatorCommands::Outcome OperatorCommands::Ban(CloudStore& store, const std::string& playerId,
                                                const std::string& reason, std::int64_t now) {
  if (reason.empty() || reason.size() > kMaxReasonBytes) return {false, "a ban needs a reason of 1 to 1000 bytes"};
  Outcome outcome;
  const StoreStatus status = store.Run(CloudStore::Access::Write, [&](CloudStoreTransaction& tx) {
    // Adding the ban in the transaction that found the account keeps the check and the write
    // together.
    if (!tx.FindAccount(playerId)) {
      outcome = {false, "no player has the id " + playerId};
      return false;
    }
    const auto id = tx.AddBan(playerId, reason, now);
    outcome = {true, "player " + playerId + " banned (ban " + std::to_string(id) + ")"};
    return true;
  });
  if (status == StoreStatus::Busy || status == StoreStatus::Failed) return StoreTrouble(status);
  return outcome;
}

OperatorCommands::Outcome OperatorCommands::Unban(CloudStore& store, const std::string& playerId,
                                                  const std::string& reason, std::int64_t now) {
  if (reason.empty() || reason.size() > kMaxReasonBytes) return {false, "an unban needs a reason of 1 to 1000 bytes"};
  Outcome outcome;
  const StoreStatus status = store.Run(CloudStore::Access::Write, [&](CloudStoreTransaction& tx) {
    const auto account = tx.FindAccount(playerId);
    if (!account) {
      outcome = {false, "no player has the id " + playerId};
      return false;
    }
    // Zero ended bans still counts as success: unbanning a player who was not banned is ok and
    // differs only in its message.
    const int ended = tx.EndBans(playerId, reason, now);
    outcome = {true, ended > 0 ? "player " + playerId + " unbanned" : "player " + playerId + " was not banned"};
    return true;
  });
  if (status == StoreStatus::Busy || status == StoreStatus::Failed) return StoreTrouble(status);
  return outcome;
}

}  // namespace services
