/*
 * Checks signed tickets from the claims down to the encodings beneath them: ServiceTicket binds a
 * player to one service until an expiry time, SignedToken keeps kinds of statement apart by their
 * prefix, and Crypto supplies the encodings and random bytes. Verify is given the current time, so
 * expiry is tested to the second without a real clock. Issue answers bad input with an empty
 * string, and Verify with an empty result.
 */
#include <gtest/gtest.h>

#include "services/common/Crypto.h"
#include "services/common/ServiceTicket.h"
#include "services/common/SignedToken.h"

namespace services {
namespace {

constexpr std::string_view kSecret = "a-test-secret-of-decent-length";
constexpr std::int64_t kNow = 1'700'000'000;

// The values fill the struct by position, so their order must match its fields; the last, empty
// one is the friends list. Tickets are for rooms unless a test says otherwise.
ServiceTicketClaims Claims(std::string pid, std::string name, std::int64_t expires,
                          std::string_view audience = ServiceTicket::kRooms) {
  return {std::move(pid), std::move(name), expires, std::string(audience), "ashfang", {}};
}

TEST(ServiceTicketTest, VerifiesWhatItIssuedForItsOwnService) {
  ServiceTicketClaims chat = Claims("PLAYER1", "Bob {x}", kNow + 60, ServiceTicket::kChat);
  chat.friends = {"F1", "F2"};
  const std::string ticket = ServiceTicket::Issue(chat, kSecret);
  const auto claims = ServiceTicket::Verify(ticket, kSecret, kNow, ServiceTicket::kChat);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->playerId, "PLAYER1");
  EXPECT_EQ(claims->displayName, "Bob {x}");
  EXPECT_EQ(claims->expiresAt, kNow + 60);
  EXPECT_EQ(claims->app, "ashfang");
  EXPECT_EQ(claims->friends, (std::vector<std::string>{"F1", "F2"}));
  // Secret and time are the same as in the successful check, so the service alone decides.
  EXPECT_FALSE(ServiceTicket::Verify(ticket, kSecret, kNow, ServiceTicket::kRooms)) << "a chat ticket opens no room";
  EXPECT_FALSE(ServiceTicket::Verify(ticket, kSecret, kNow, "")) << "every check names its service";
}

TEST(ServiceTicketTest, RefusesExpiredForgedAndForeignTickets) {
  const std::string ticket = ServiceTicket::Issue(Claims("PLAYER1", "Bob", kNow + 60), kSecret);
  const auto rooms = ServiceTicket::kRooms;
  // The expiry is exclusive: a ticket for kNow + 60 is already refused when the time equals that
  // value.
  EXPECT_FALSE(ServiceTicket::Verify(ticket, kSecret, kNow + 60, rooms)) << "expired at its expiry second";
  EXPECT_FALSE(ServiceTicket::Verify(ticket, "another-secret", kNow, rooms));
  EXPECT_FALSE(ServiceTicket::Verify(ticket, "", kNow, rooms));

  // A payload naming someone else, spliced onto the original signature.
  const std::string forgedPayload = "st1." + Crypto::Base64UrlEncode(
                                                 R"({"pid":"ADMIN","name":"Bob","exp":1700000060,"aud":"rooms","app":""})");
  // The cut keeps the dot, so payload and signature join into a well-formed ticket. The forged
  // expiry 1700000060 is kNow + 60, still ahead, so expiry is not what refuses it.
  const std::string signature = ticket.substr(ticket.rfind('.'));
  EXPECT_FALSE(ServiceTicket::Verify(forgedPayload + signature, kSecret, kNow, rooms));
  // A ticket of the earlier form, signed but bound to no service, opens nothing.
  const std::string unbound =
      SignedToken::Sign("st1.", {{"pid", "PLAYER1"}, {"name", "Bob"}, {"exp", kNow + 60}}, kSecret);
  EXPECT_FALSE(ServiceTicket::Verify(unbound, kSecret, kNow, rooms));

  // Covers an empty string, a bare prefix, junk parts, one character too many after the signature,
  // a changed prefix of the same length, and an oversized text.
  for (const std::string& bad : {std::string(), std::string("st1."), std::string("st1.x.y"), ticket + "A",
                                std::string("xx1") + ticket.substr(3), std::string(5000, 'a')})
    EXPECT_FALSE(ServiceTicket::Verify(bad, kSecret, kNow, rooms)) << bad.substr(0, 40);
}

TEST(ServiceTicketTest, IssuesNothingWithoutSecretPlayerOrService) {
  EXPECT_EQ(ServiceTicket::Issue(Claims("PLAYER1", "Bob", kNow + 60), ""), "");
  EXPECT_EQ(ServiceTicket::Issue(Claims("", "Bob", kNow + 60), kSecret), "");
  EXPECT_EQ(ServiceTicket::Issue(Claims("PLAYER1", "Bob", kNow + 60, ""), kSecret), "");
  ServiceTicketClaims many = Claims("PLAYER1", "Bob", kNow + 60, ServiceTicket::kChat);
  // Fills the list to its limit with 16-character ids. One friend more makes Issue return nothing;
  // the list is not cut short silently.
  many.friends.assign(ServiceTicket::kMaxFriends, "0123456789abcdef");
  EXPECT_NE(ServiceTicket::Issue(many, kSecret), "") << "the most friends a backend keeps fit one ticket";
  many.friends.push_back("0123456789abcdef");
  EXPECT_EQ(ServiceTicket::Issue(many, kSecret), "");
}

TEST(SignedTokenTest, OneKindIsNeverTakenForAnother) {
  const nlohmann::json claims = {{"pid", "PLAYER1"}, {"name", "Bob"}, {"exp", kNow + 60}};
  // Shows first that these claims open under their own prefix, so the refusal of the other kind
  // below is not due to the claims.
  EXPECT_TRUE(SignedToken::Open(SignedToken::Sign("st1.", claims, kSecret), "st1.", kSecret, 2048));
  // The same claims under the same secret, signed as another kind of statement.
  const std::string other = SignedToken::Sign("gs1.", claims, kSecret);
  EXPECT_FALSE(SignedToken::Open(other, "st1.", kSecret, 2048));
  // The prefix is four characters long, so substr(4) leaves payload and signature, which are put
  // behind the ticket prefix. Relabelling must not turn one kind into the other.
  EXPECT_FALSE(ServiceTicket::Verify("st1." + other.substr(4), kSecret, kNow, ServiceTicket::kRooms));
  EXPECT_FALSE(SignedToken::Open(SignedToken::Sign("st1.", nlohmann::json::array({1, 2}), kSecret), "st1.", kSecret, 2048))
      << "a payload is an object";
  EXPECT_EQ(SignedToken::Sign("st1.", claims, ""), "");
}

TEST(CryptoTest, EncodingsRoundTripAndRejectJunk) {
  const std::string bytes = Crypto::RandomBytes(33);
  EXPECT_EQ(Crypto::Base64UrlDecode(Crypto::Base64UrlEncode(bytes)), bytes);
  EXPECT_EQ(Crypto::FromHex(Crypto::ToHex(bytes)), bytes);
  // The characters + and / belong to the standard Base64 alphabet; the URL form uses - and _
  // instead. The hex cases below are an odd number of digits and letters that are not hex digits.
  EXPECT_FALSE(Crypto::Base64UrlDecode("ab+/"));
  EXPECT_FALSE(Crypto::FromHex("abc"));
  EXPECT_FALSE(Crypto::FromHex("zz"));
  EXPECT_NE(Crypto::RandomToken(), Crypto::RandomToken());
}

}  // namespace
}  // namespace services
