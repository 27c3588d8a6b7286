#include <gtest/gtest.h>

#include "services/common/Crypto.h"
#include "services/common/ServiceTicket.h"
#include "services/common/SignedToken.h"

namespace services {
namespace {

constexpr std::string_view kSecret = "a-test-secret-of-decent-length";
constexpr std::int64_t kNow = 1'700'000'000;

TEST(ServiceTicketTest, VerifiesWhatItIssued) {
  const std::string ticket = ServiceTicket::Issue({"PLAYER1", "Bob {x}", kNow + 60}, kSecret);
  const auto claims = ServiceTicket::Verify(ticket, kSecret, kNow);
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->playerId, "PLAYER1");
  EXPECT_EQ(claims->displayName, "Bob {x}");
  EXPECT_EQ(claims->expiresAt, kNow + 60);
}

TEST(ServiceTicketTest, RefusesExpiredForgedAndForeignTickets) {
  const std::string ticket = ServiceTicket::Issue({"PLAYER1", "Bob", kNow + 60}, kSecret);
  EXPECT_FALSE(ServiceTicket::Verify(ticket, kSecret, kNow + 60)) << "expired at its expiry second";
  EXPECT_FALSE(ServiceTicket::Verify(ticket, "another-secret", kNow));
  EXPECT_FALSE(ServiceTicket::Verify(ticket, "", kNow));

  // A payload naming someone else, spliced onto the original signature.
  const std::string forgedPayload =
      "st1." + Crypto::Base64UrlEncode(R"({"pid":"ADMIN","name":"Bob","exp":1700000060})");
  const std::string signature = ticket.substr(ticket.rfind('.'));
  EXPECT_FALSE(ServiceTicket::Verify(forgedPayload + signature, kSecret, kNow));

  for (const std::string& bad : {std::string(), std::string("st1."), std::string("st1.x.y"), ticket + "A",
                                std::string("xx1") + ticket.substr(3), std::string(5000, 'a')})
    EXPECT_FALSE(ServiceTicket::Verify(bad, kSecret, kNow)) << bad.substr(0, 40);
}

TEST(ServiceTicketTest, IssuesNothingWithoutSecretOrPlayer) {
  EXPECT_EQ(ServiceTicket::Issue({"PLAYER1", "Bob", kNow + 60}, ""), "");
  EXPECT_EQ(ServiceTicket::Issue({"", "Bob", kNow + 60}, kSecret), "");
}

TEST(SignedTokenTest, OneKindIsNeverTakenForAnother) {
  const nlohmann::json claims = {{"pid", "PLAYER1"}, {"name", "Bob"}, {"exp", kNow + 60}};
  EXPECT_TRUE(SignedToken::Open(SignedToken::Sign("st1.", claims, kSecret), "st1.", kSecret, 2048));
  // The same claims under the same secret, signed as another kind of statement.
  const std::string other = SignedToken::Sign("gs1.", claims, kSecret);
  EXPECT_FALSE(SignedToken::Open(other, "st1.", kSecret, 2048));
  EXPECT_FALSE(ServiceTicket::Verify("st1." + other.substr(4), kSecret, kNow));
  EXPECT_FALSE(SignedToken::Open(SignedToken::Sign("st1.", nlohmann::json::array({1, 2}), kSecret), "st1.", kSecret, 2048))
      << "a payload is an object";
  EXPECT_EQ(SignedToken::Sign("st1.", claims, ""), "");
}

TEST(CryptoTest, EncodingsRoundTripAndRejectJunk) {
  const std::string bytes = Crypto::RandomBytes(33);
  EXPECT_EQ(Crypto::Base64UrlDecode(Crypto::Base64UrlEncode(bytes)), bytes);
  EXPECT_EQ(Crypto::FromHex(Crypto::ToHex(bytes)), bytes);
  EXPECT_FALSE(Crypto::Base64UrlDecode("ab+/"));
  EXPECT_FALSE(Crypto::FromHex("abc"));
  EXPECT_FALSE(Crypto::FromHex("zz"));
  EXPECT_NE(Crypto::RandomToken(), Crypto::RandomToken());
}

}  // namespace
}  // namespace services
