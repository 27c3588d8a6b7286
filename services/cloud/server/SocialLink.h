#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "services/cloud/server/CloudStore.h"

namespace services {

// The social entries two players keep about each other, seen from the caller's side. Each
// player keys an entry about the other by the other's id ("req_" + id for a friend request,
// "friend_" + id for a friendship), and the entry names the other player; building every key
// here keeps the two sides from ever naming the wrong player.
class SocialLink {
 public:
  enum class Entry { Request, Friendship };

  SocialLink(CloudStoreTransaction& tx, std::string me, std::string them);

  const std::string& Them() const { return them_; }

  std::optional<std::string> Mine(Entry entry) const;
  std::optional<std::string> Theirs(Entry entry) const;
  void SetMine(Entry entry, const std::string& value);
  void SetTheirs(Entry entry, const std::string& value);
  void RemoveMine(Entry entry);
  void RemoveTheirs(Entry entry);
  // How many entries of the kind each side keeps, about anyone.
  std::int64_t CountMine(Entry entry) const;
  std::int64_t CountTheirs(Entry entry) const;

 private:
  static std::string Prefix(Entry entry);
  static std::string Key(Entry entry, const std::string& aboutId);

  CloudStoreTransaction& tx_;
  std::string me_;
  std::string them_;
};

}  // namespace services
