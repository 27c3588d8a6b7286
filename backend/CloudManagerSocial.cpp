// The social requests of the backend client: friends and friend requests, player cards,
// reports and leaderboards.

#include "backend/CloudManager.h"
#include "backend/CloudManagerShared.h"
#include "backend/SocialFront.h"
#include "core/Helpers.h"
#include "core/text/LocMan.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "services/cloud/CloudClient.h"

#include <algorithm>

using namespace cloud_manager_detail;
using services::FriendInfo;
using services::FunctionResult;
using services::LeaderboardEntry;
using Json = nlohmann::json;

namespace {

// The underscore that ends each prefix is the one IdOfKey splits at, so a new prefix must hold no
// other underscore before the id.
constexpr std::string_view kRequestPrefix = "req_";
constexpr std::string_view kFriendPrefix = "friend_";

// Looked up at each use and never kept, so an answer that arrives later goes to the front that is
// current then.
SocialFront& Social() { return SocialFront::Current(); }

// The other player's id of a social key: the text after the first underscore, up to the next.
std::string IdOfKey(const std::string& key) {
  // In friend_AB12_x the underscores are at 6 and 11, so the id is the 11 - 6 - 1 = 4 characters
  // from 7, AB12. In req_AB12 there is no second underscore and the id runs to the end. A key
  // without an underscore gives an empty id, which RunFriendOperation and ProcessFriends ignore.
  // The id itself must hold no underscore, or it would be cut there.
  const auto first = key.find('_');
  if (first == std::string::npos) return {};
  const auto second = key.find('_', first + 1);
  return key.substr(first + 1, second == std::string::npos ? std::string::npos : second - first - 1);
}

void LogFunction(const std::string& label, const FunctionResult& result) {
  for (const auto& line : result.logs) Helpers::DebugLog(label + ": " + line.message + " " + line.data.dump());
  Helpers::DebugLog(label + ": " + result.functionResult.dump());
}

// The key names a text in LocMan and is not the text itself.
void SocialNotice(const char* key) { Notice(LocMan::Get(key), LocMan::Get("UI_TITLE_NOTICE")); }

}  // namespace

// ---- Reading function results ----

std::optional<std::map<std::string, CloudManager::SocialMap>> CloudManager::FunctionResultToDict(
    const FunctionResult& result) {
  // Turns an answer such as {"result": {"Data": {"req_AB12": {"Value": "acc"}}}} into a map from
  // req_AB12 to its fields, here Value with acc. Every way of failing gives nullopt, but only a
  // missing result object is logged as an error.
  const auto it = result.functionResult.find("result");
  if (it == result.functionResult.end() || !it->is_object()) {
    engine::Log::Error("FunctionResultToDict: return member \"result\" not found in " + result.functionName);
    return std::nullopt;
  }
  const auto data = it->find("Data");
  if (data == it->end()) return std::nullopt;
  Json parsed = *data;
  // Data may be an object or a string that holds JSON text. The parse is told not to throw, so bad
  // text comes back as a discarded value.
  if (data->is_string()) {
    parsed = Json::parse(data->get<std::string>(), nullptr, false);
    if (parsed.is_discarded()) return std::nullopt;
  }
  if (!parsed.is_object()) return std::nullopt;
  std::map<std::string, SocialMap> out;
  for (const auto& [key, entry] : parsed.items()) {
    // All or nothing: one entry that is not an object, or one field that is not a string (a number
    // or null, say), rejects the whole answer, so no caller works on half of it.
    if (!entry.is_object()) return std::nullopt;
    SocialMap fields;
    for (const auto& [field, value] : entry.items()) {
      if (!value.is_string()) return std::nullopt;
      fields.emplace(field, value.get<std::string>());
    }
    out.emplace(key, std::move(fields));
  }
  return out;
}

// Flattens each entry to its Value field, so req_AB12 with {"Value": "acc"} becomes req_AB12 with
// acc; entries without Value are skipped silently. An unreadable answer gives an empty map too, so
// a caller that must tell the two apart has to ask FunctionResultToDict first.
CloudManager::SocialMap CloudManager::DictByType(const FunctionResult& result) {
  SocialMap out;
  const auto dict = FunctionResultToDict(result);
  if (!dict) return out;
  for (const auto& [key, fields] : *dict)
    if (const auto value = fields.find("Value"); value != fields.end()) out.emplace(key, value->second);
  return out;
}

// Keeps just the keys that start with prefix, and keeps them whole, prefix included. Here an entry
// without Value is logged as well as skipped.
CloudManager::SocialMap CloudManager::DictByType(const FunctionResult& result, const std::string& prefix) {
  SocialMap out;
  const auto dict = FunctionResultToDict(result);
  if (!dict) return out;
  for (const auto& [key, fields] : *dict) {
    if (!key.starts_with(prefix)) continue;
    const auto value = fields.find("Value");
    if (value == fields.end()) {
      engine::Log::Warning("DictByType: Value not found for " + prefix);
      continue;
    }
    out.emplace(key, value->second);
  }
  return out;
}

// ---- Social data and its reconciliation ----

void CloudManager::RefreshSocialData() {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  // One counter numbers the social data and the friend list requests in the order they are sent,
  // so that answers of the two kinds can be compared with each other.
  const std::uint64_t seq = ++socialSeq_;
  client->ExecuteFunction(
      "getSocialData", Json::object(), false,
      Guard<const FunctionResult&>([seq](CloudManager& self, const FunctionResult& result) {
        self.HideProgressPopup();
        LogFunction("getSocialData", result);
        // Answers can arrive out of order: if requests 4 and 9 are both open and 9 is answered
        // first, socialAppliedSeq_ is 9 and the answer to 4 is dropped.
        if (seq < self.socialAppliedSeq_) return;
        // DictByType would turn an unreadable answer into an empty map, and that would go to the
        // front as the new social data. Returning before socialAppliedSeq_ moves also lets an
        // older answer still under way be applied.
        if (!FunctionResultToDict(result)) return;
        self.socialAppliedSeq_ = seq;
        const SocialMap data = DictByType(result);
        Social().SetSocialDataCache(data);
        self.ProcessRequests(data);
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        self.HideProgressPopup();
        self.LogError(error);
      }));
}

// Settles the answered friend requests, then passes on what is left. Requests with a value other
// than acc or rej stay in the copy and reach the front through RefreshRequests.
void CloudManager::ProcessRequests(const SocialMap& data) {
  SocialMap copy = data;
  // The loop walks data and erases from copy, because erasing from the map being walked would
  // invalidate the loop's iterator.
  for (const auto& [key, value] : data) {
    if (!key.starts_with(kRequestPrefix)) continue;
    const std::string id = IdOfKey(key);
    if (value == "acc") {
      copy.erase(key);
      AddFriendToClientAndCopy(id);
    } else if (value == "rej") {
      copy.erase(key);
      ClientRemoveFriend(id);
      RemoveFriendRequest(id);
    }
  }
  Social().RefreshRequests(copy);
  // Both calls request the friend list. This one also reconciles it with the friend entries, and
  // it has the lower sequence number, so its list is not shown if the other's answer comes first.
  UpdateFriendLists(copy);
  ShowFriendsSynced(copy);
}

void CloudManager::UpdateFriendLists(const SocialMap& data) {
  services::CloudClient* client = Client();
  if (!client) return;
  const std::uint64_t seq = ++socialSeq_;
  client->GetFriendsList(
      Guard<const std::vector<FriendInfo>&>([seq, data](CloudManager& self, const std::vector<FriendInfo>& records) {
        // Runs ahead of the order check, so the friend entries are still reconciled when the list
        // itself arrives too late to be shown.
        self.ProcessFriends(records, data);
        // Say the social data was request 1, this list is 2 and that of ShowFriendsSynced is 3. If
        // 3 was answered first, or a refresh numbered 4 has been applied since, list 2 is outdated
        // and is not shown.
        if (seq < self.friendsAppliedSeq_ || seq < self.socialAppliedSeq_) return;
        self.friendsAppliedSeq_ = seq;
        SocialMap copy = data;
        // Entries marked rm are the ones ProcessFriends removes, so they are left out of the
        // display without waiting for the backend to confirm.
        for (const auto& [key, value] : data)
          if (key.starts_with(kFriendPrefix) && value.find("rm") != std::string::npos) copy.erase(key);
        Social().RefreshFriends(records, copy);
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) { self.LogError(error); }));
}

// Compares the friend entries with the records the client returned and starts what is needed to
// make them agree: an rm entry is removed, an fr entry that records lacks is added, and other
// values are left alone.
void CloudManager::ProcessFriends(const std::vector<FriendInfo>& records, const SocialMap& data) {
  // An entry can be seen again by a later refresh before its operation is answered; this check
  // keeps the same operation from being sent twice.
  auto inFlight = [this](const std::string& id) {
    return std::find(friendOpsInFlight_.begin(), friendOpsInFlight_.end(), id) != friendOpsInFlight_.end();
  };
  for (const auto& [key, value] : data) {
    if (!key.starts_with(kFriendPrefix)) continue;
    const std::string id = IdOfKey(key);
    if (id.empty() || inFlight(id)) continue;
    // Tested before fr, so a value that holds both marks counts as a removal.
    if (value.find("rm") != std::string::npos) {
      RemoveFriend(id);
    } else if (value.find("fr") != std::string::npos) {
      // Without this check an fr entry would send addFriend again at each refresh, even for a
      // friend already listed.
      const bool listed = std::any_of(records.begin(), records.end(), [&](const FriendInfo& r) { return r.playerId == id; });
      if (!listed) AddFriendToClientAndCopy(id);
    }
  }
}

void CloudManager::ShowFriendsSynced(const SocialMap& data) {
  services::CloudClient* client = Client();
  if (!client) return;
  // Taken after the number of UpdateFriendLists, so when both are answered in order this list
  // replaces that one. The callback holds its own copy of data, since the caller's map is gone by
  // the time the answer arrives.
  const std::uint64_t seq = ++socialSeq_;
  client->GetFriendsList(
      Guard<const std::vector<FriendInfo>&>([seq, data](CloudManager& self, const std::vector<FriendInfo>& records) {
        if (seq < self.friendsAppliedSeq_ || seq < self.socialAppliedSeq_) return;
        self.friendsAppliedSeq_ = seq;
        Social().RefreshFriends(records, data);
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) { self.LogError(error); }));
}

// ---- Requests ----

namespace {

// A function named by the other player's id whose answer is only logged.
void PlayerFunction(CloudManager& manager, const char* function, const std::string& id) {
  services::CloudClient* client = CloudManager::Client();
  if (!client) return;
  manager.ShowProgressPopup();
  // A Ref and not a plain pointer, because the manager can be gone when the answer arrives. The
  // answer is logged even then, as LogFunction needs no manager.
  engine::Ref<CloudManager> self(&manager);
  // A copy of the name, so the callbacks do not depend on how long the caller's pointer stays
  // valid.
  const std::string label = function;
  client->ExecuteFunction(
      function, Json{{"playerID", id}}, false,
      [self, label](const FunctionResult& result) {
        if (CloudManager* m = self.Get()) m->HideProgressPopup();
        LogFunction(label, result);
      },
      [self](const CloudError& error) {
        if (CloudManager* m = self.Get()) {
          m->HideProgressPopup();
          m->LogError(error);
        }
      });
}

}  // namespace

void CloudManager::AcceptFriendRequest(const std::string& id) { PlayerFunction(*this, "acceptFriendRequest", id); }
void CloudManager::RejectFriendRequest(const std::string& id) { PlayerFunction(*this, "rejectFriendRequest", id); }
void CloudManager::RemoveFriendRequest(const std::string& id) { PlayerFunction(*this, "removeFriendRequest", id); }

// Unlike the requests above, both outcomes are told to the player by a notice, and a failure is
// logged as well.
void CloudManager::SendFriendRequest(const std::string& id, const std::string& receiverName,
                                     const std::string& message) {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  // The backend writes both entries under the names it holds; the names sent are informative.
  const Json parameter{
      {"playerID", id}, {"message", message}, {"destDisplayName", receiverName}, {"myDisplayName", DisplayName()}};
  client->ExecuteFunction(
      "sendFriendRequest", parameter, false,
      Guard<const FunctionResult&>([](CloudManager& self, const FunctionResult& result) {
        self.HideProgressPopup();
        LogFunction("sendFriendRequest", result);
        SocialNotice("UI_REQUEST_SENT");
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        self.HideProgressPopup();
        self.LogError(error);
        SocialNotice("UI_REQUEST_FAILED");
      }));
}

// The course shared by adding and removing a friend: mark the id as in flight, run the function,
// unmark it, then call onDone if it succeeded. The pointer in function is kept until the answer,
// so callers must pass a string literal or something that lives as long.
void CloudManager::RunFriendOperation(const std::string& id, const char* function, const char* idKey,
                                      std::function<void(CloudManager&)> onDone) {
  services::CloudClient* client = Client();
  if (!client || id.empty()) return;
  // Marked before the request goes out, so a friend list answered in the meantime makes
  // ProcessFriends skip this id.
  friendOpsInFlight_.push_back(id);
  ShowProgressPopup();
  // Erases one occurrence only. ProcessRequests does not check for operations in flight, so an id
  // can be listed twice, and it then counts as in flight until both operations are answered.
  auto settle = [id](CloudManager& self) {
    const auto it = std::find(self.friendOpsInFlight_.begin(), self.friendOpsInFlight_.end(), id);
    if (it != self.friendOpsInFlight_.end()) self.friendOpsInFlight_.erase(it);
  };
  client->ExecuteFunction(
      function, Json{{idKey, id}}, false,
      Guard<const FunctionResult&>([function, settle, onDone](CloudManager& self, const FunctionResult& result) {
        settle(self);
        LogFunction(function, result);
        // The popup is still up here, unlike on the error path. It is left to onDone to start a
        // call that hides it, as ClientAddFriend and ClientRemoveFriend do when answered.
        onDone(self);
      }),
      Guard<const CloudError&>([settle](CloudManager& self, const CloudError& error) {
        settle(self);
        self.HideProgressPopup();
        self.LogError(error);
      }));
}

// The request entry is removed only after the backend has added the friend. If the add fails, the
// entry is not touched and a later refresh can try again.
void CloudManager::AddFriendToClientAndCopy(const std::string& id) {
  RunFriendOperation(id, "addFriend", "addID", [id](CloudManager& self) {
    self.RemoveFriendRequest(id);
    self.ClientAddFriend(id);
  });
}

// The backend's function comes first and the client's friend list follows on success, so a failed
// removal leaves that list as it was.
void CloudManager::RemoveFriend(const std::string& id) {
  RunFriendOperation(id, "removeFriend", "removeID", [id](CloudManager& self) { self.ClientRemoveFriend(id); });
}

// Last step of an add, and the one that takes down the popup RunFriendOperation put up. An error
// here is not logged.
void CloudManager::ClientAddFriend(const std::string& id) {
  services::CloudClient* client = Client();
  if (!client) return;
  client->AddFriendById(
      id, Guard<>([](CloudManager& self) { self.HideProgressPopup(); }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError&) { self.HideProgressPopup(); }));
}

void CloudManager::ClientRemoveFriend(const std::string& id) {
  services::CloudClient* client = Client();
  if (!client) return;
  client->RemoveFriend(
      id,
      Guard<>([](CloudManager& self) {
        self.HideProgressPopup();
        // Only a removal that succeeded changes the list, so only then is the front asked to
        // refresh.
        Social().TimedRefresh();
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError&) { self.HideProgressPopup(); }));
}

// ---- The finder ----

void CloudManager::FindFriend(const std::string& displayName) {
  Helpers::DebugLog("Results for finding friend: " + displayName);
  FindNewlyAddedFriendByDisplayName(displayName);
}

void CloudManager::FindNewlyAddedFriendByDisplayName(const std::string& name) {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  client->ExecuteFunction(
      "findPlayer", Json{{"displayName", name}}, false,
      Guard<const FunctionResult&>([name](CloudManager& self, const FunctionResult& result) {
        self.HideProgressPopup();
        // This answer holds its fields directly under result, with no Data member, so
        // FunctionResultToDict cannot read it. Without a result object neither outcome is shown; a
        // missing found field counts as not found.
        const auto it = result.functionResult.find("result");
        if (it == result.functionResult.end() || !it->is_object()) return;
        if (it->value("found", false)) {
          Social().ShowFinderResults({FriendInfo{it->value("playerId", ""), it->value("displayName", "")}});
        } else {
          Social().ShowNoFinderResults(name);
        }
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        self.HideProgressPopup();
        self.LogError(error);
      }));
}

// ---- Player card and reports ----

void CloudManager::ShowPlayerCard(const std::string& playerID, const std::string& playerName) {
  // Ignores a second request while a card is loading. The client is checked before
  // StartCardLoading, so a request that cannot be sent does not start the loading state.
  if (Social().IsCardLoading()) return;
  services::CloudClient* client = Client();
  if (!client) return;
  Social().StartCardLoading();
  ShowProgressPopup();
  client->ExecuteFunction(
      "getUserStats", Json{{"userID", playerID}}, false,
      Guard<const FunctionResult&>([playerID, playerName](CloudManager& self, const FunctionResult& result) {
        self.HideProgressPopup();
        LogFunction("GetUserStats", result);
        SocialMap card = DictByType(result);
        // Overwrites a value of that key in the answer, so the card shows the name the caller
        // passed in.
        card["network_player_name"] = playerName;
        self.GetScoreForPlayer(playerID, std::move(card));
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        self.HideProgressPopup();
        self.LogError(error);
      }));
}

// Second half of ShowPlayerCard: the stats travel along in cardData until the score arrives, and
// only then is the card shown, once, with both.
void CloudManager::GetScoreForPlayer(const std::string& playerID, SocialMap cardData) {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  client->ExecuteFunction(
      "getScoreForPlayer", Json{{"userID", playerID}}, false,
      Guard<const FunctionResult&>([cardData](CloudManager& self, const FunctionResult& result) mutable {
        self.HideProgressPopup();
        const SocialMap score = DictByType(result);
        // A missing or unreadable score does not hold the card back; it is then shown with what
        // the stats gave.
        if (const auto it = score.find("player_score"); it != score.end()) cardData["player_score"] = it->second;
        Social().ShowPlayerCard(cardData);
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        self.HideProgressPopup();
        self.LogError(error);
      }));
}

void CloudManager::ReportPlayer(const std::string& id, const std::string& comment) {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  client->ReportPlayer(
      id, comment,
      Guard<>([](CloudManager& self) {
        self.HideProgressPopup();
        Notice(LocMan::Get("UI_REPORT_SENT_MSG"), LocMan::Get("UI_REPORT_SENT"));
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        self.HideProgressPopup();
        self.LogError(error);
      }));
}

// ---- Leaderboards ----

namespace {

// The four leaderboard requests differ in two ways: whether they begin at a position or around the
// player, and whether they cover all players or friends.
enum class Page { Start, Around, Friends, FriendsAround };

// Common path of the four leaderboard getters below, which differ only in the page they pass. The
// board is held as a Ref and resolved when the answer arrives, so no raw pointer is kept over the
// wait.
void RequestPage(CloudManager& manager, Page page, engine::Ref<engine::GameObject> board, const std::string& stat,
                 int start, int max) {
  services::CloudClient* client = CloudManager::Client();
  if (!client) return;
  manager.ShowProgressPopup();
  engine::Ref<CloudManager> self(&manager);
  // Friend pages are passed through FriendsOnly before display; the other two are shown as
  // received.
  const bool friends = page == Page::Friends || page == Page::FriendsAround;
  auto onResult = [self, board, friends](const std::vector<LeaderboardEntry>& entries) {
    CloudManager* m = self.Get();
    if (!m) return;
    m->HideProgressPopup();
    Social().ShowLeaderboardPage(board.Get(), friends ? Social().FriendsOnly(entries) : entries);
  };
  auto onError = [self](const CloudError& error) {
    if (CloudManager* m = self.Get()) {
      m->HideProgressPopup();
      m->LogError(error);
    }
  };
  switch (page) {
    case Page::Start: client->GetLeaderboard(stat, start, max, onResult, onError); break;
    // The two around-player requests take no start position, so start has no effect on them.
    case Page::Around: client->GetLeaderboardAroundPlayer(stat, max, onResult, onError); break;
    case Page::Friends: client->GetFriendLeaderboard(stat, start, max, onResult, onError); break;
    case Page::FriendsAround: client->GetFriendLeaderboardAroundPlayer(stat, max, onResult, onError); break;
  }
}

}  // namespace

void CloudManager::GetLeaderboard(engine::Ref<engine::GameObject> board, const std::string& statName, int startPos,
                                  int maxResults) {
  RequestPage(*this, Page::Start, board, statName, startPos, maxResults);
}

void CloudManager::GetLeaderboardAroundPlayer(engine::Ref<engine::GameObject> board, const std::string& statName,
                                              int startPos, int maxResults) {
  RequestPage(*this, Page::Around, board, statName, startPos, maxResults);
}

void CloudManager::GetFriendLeaderboard(engine::Ref<engine::GameObject> board, const std::string& statName,
                                        int startPos, int maxResults) {
  RequestPage(*this, Page::Friends, board, statName, startPos, maxResults);
}

void CloudManager::GetFriendLeaderboardAroundPlayer(engine::Ref<engine::GameObject> board,
                                                    const std::string& statName, int startPos, int maxResults) {
  RequestPage(*this, Page::FriendsAround, board, statName, startPos, maxResults);
}

// The answer is only written to the debug log; nothing is passed to the front.
void CloudManager::GetLeaderboardWithPlayerData(const std::string& statName, int startPos, int maxResults) {
  services::CloudClient* client = Client();
  if (!client) return;
  ShowProgressPopup();
  client->ExecuteFunction(
      "getLeaderboardsWithPlayerData", Json{{"statName", statName}, {"startPos", startPos}, {"maxResults", maxResults}},
      false,
      Guard<const FunctionResult&>([](CloudManager& self, const FunctionResult& result) {
        self.HideProgressPopup();
        LogFunction("GetLeaderboardWithPlayerData", result);
      }),
      Guard<const CloudError&>([](CloudManager& self, const CloudError& error) {
        self.HideProgressPopup();
        self.LogError(error);
      }));
}
