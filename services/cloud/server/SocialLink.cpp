/*
 * Turns one player's view of a pair into store calls. The owner of an entry and the id in its key
 * are opposite players: with me_ "A" and them_ "B", Mine uses "req_B" under A and Theirs uses
 * "req_A" under B. The counts use the prefix alone and so take in everyone. The transaction is
 * held by reference and must outlive the link.
 */
#include "services/cloud/server/SocialLink.h"

namespace services {

SocialLink::SocialLink(CloudStoreTransaction& tx, std::string me, std::string them)
    : tx_(tx), me_(std::move(me)), them_(std::move(them)) {}

std::string SocialLink::Prefix(Entry entry) { return entry == Entry::Request ? "req_" : "friend_"; }

std::string SocialLink::Key(Entry entry, const std::string& aboutId) { return Prefix(entry) + aboutId; }

std::optional<std::string> SocialLink::Mine(Entry entry) const { return tx_.GetSocialEntry(me_, Key(entry, them_)); }

std::optional<std::string> SocialLink::Theirs(Entry entry) const { return tx_.GetSocialEntry(them_, Key(entry, me_)); }

void SocialLink::SetMine(Entry entry, const std::string& value) {
  tx_.SetSocialEntry(me_, Key(entry, them_), them_, value);
}

void SocialLink::SetTheirs(Entry entry, const std::string& value) {
  tx_.SetSocialEntry(them_, Key(entry, me_), me_, value);
}

void SocialLink::RemoveMine(Entry entry) { tx_.RemoveSocialEntry(me_, Key(entry, them_)); }

void SocialLink::RemoveTheirs(Entry entry) { tx_.RemoveSocialEntry(them_, Key(entry, me_)); }

std::int64_t SocialLink::CountMine(Entry entry) const { return tx_.CountSocialEntries(me_, Prefix(entry)); }

std::int64_t SocialLink::CountTheirs(Entry entry) const { return tx_.CountSocialEntries(them_, Prefix(entry)); }

}  // namespace services
