/*
 * Runs two sign-in flows and checks what each hands out with the matching verifier: a server auth
 * code tied to a shared secret, and a player identity signed from a seed and checked with a public
 * key. Results arrive through callbacks that write into locals. The tests read those locals right
 * after the call, so both flows must call back before they return.
 */
#include <gtest/gtest.h>

#include "services/common/Crypto.h"
#include "services/common/ServiceTicket.h"
#include "services/signin/GameCenterSignIn.h"
#include "services/signin/GameCenterVerifier.h"
#include "services/signin/GameServicesAuthCode.h"
#include "services/signin/GameServicesSignIn.h"

namespace services {
namespace {

TEST(GameServicesSignInTest, SignsInTheLocalPlayerWithAVerifiableCode) {
  GameServicesSignIn signIn({"gs-42", "Alias", "shared-secret", true, 300});
  GameServicesSignInResult result;
  signIn.SignIn([&](const GameServicesSignInResult& r) { result = r; });
  EXPECT_EQ(result.status, "NOT_CONFIGURED");
  EXPECT_FALSE(signIn.IsSignedIn());

  signIn.Configure();
  signIn.SignIn([&](const GameServicesSignInResult& r) { result = r; });
  ASSERT_TRUE(result.success);
  EXPECT_EQ(result.userName, "Alias");
  EXPECT_EQ(signIn.UserName(), "Alias");
  const auto claims = GameServicesAuthCode::Verify(result.serverAuthCode, "shared-secret", ServiceTicket::NowUnix());
  ASSERT_TRUE(claims);
  EXPECT_EQ(claims->playerId, "gs-42");
  EXPECT_FALSE(GameServicesAuthCode::Verify(result.serverAuthCode, "other-secret", ServiceTicket::NowUnix()));
  // The third argument stands for the current time, so expiry is tested without waiting. At
  // exactly expiresAt the code is already refused.
  EXPECT_FALSE(GameServicesAuthCode::Verify(result.serverAuthCode, "shared-secret", claims->expiresAt));
  EXPECT_NE(signIn.RequestServerAuthCode(), result.serverAuthCode) << "each code is fresh";

  signIn.SignOut();
  EXPECT_EQ(signIn.RequestServerAuthCode(), "");
}

// Only the fourth setting differs from the test above. Configure has run, so the refusal reads
// CANCELED and not NOT_CONFIGURED.
TEST(GameServicesSignInTest, UnavailableServicesRefuseTheSignIn) {
  GameServicesSignIn signIn({"gs-42", "Alias", "shared-secret", false, 300});
  signIn.Configure();
  GameServicesSignInResult result;
  signIn.SignIn([&](const GameServicesSignInResult& r) { result = r; });
  EXPECT_FALSE(result.success);
  EXPECT_EQ(result.status, "CANCELED");
  EXPECT_EQ(result.serverAuthCode, "");
}

// Returns the identity made for these settings. It uses EXPECT because gtest's ASSERT macros work
// only in void functions, so after a failure the caller gets a default identity.
GameCenterIdentity SignedIdentity(const GameCenterSignInSettings& settings) {
  GameCenterSignIn signIn(settings);
  signIn.Authenticate(nullptr);
  GameCenterIdentity identity;
  std::string failure;
  signIn.GenerateIdentity([&](const GameCenterIdentity& i) { identity = i; },
                          [&](const std::string& reason) { failure = reason; });
  EXPECT_EQ(failure, "");
  return identity;
}

TEST(GameCenterSignInTest, IdentityVerifiesWithThePublicKeyOnly) {
  const GameCenterSignInSettings settings;
  const GameCenterIdentity identity = SignedIdentity(settings);
  EXPECT_EQ(identity.playerId, settings.playerId);
  const auto seed = Crypto::FromHex(settings.signingSeedHex);
  ASSERT_TRUE(seed);
  const std::string publicKey = GameCenterVerifier::PublicKeyFromSeed(*seed);
  ASSERT_EQ(publicKey.size(), 32u);
  EXPECT_TRUE(GameCenterVerifier::Verify(identity, publicKey));

  // Each case changes one field of a fresh copy, so a failing line names the field that the
  // signature does not cover. The lambdas capture nothing, which lets them convert to plain
  // function pointers.
  struct Case {
    const char* what;
    void (*change)(GameCenterIdentity&);
  };
  const Case cases[] = {
      {"player id", [](GameCenterIdentity& i) { i.playerId += "x"; }},
      {"bundle id", [](GameCenterIdentity& i) { i.bundleId = "com.other"; }},
      {"timestamp", [](GameCenterIdentity& i) { i.timestamp += 1; }},
      {"salt", [](GameCenterIdentity& i) { i.salt = Crypto::RandomToken(16); }},
      {"signature", [](GameCenterIdentity& i) { i.signature = Crypto::RandomToken(64); }},
      {"unreadable salt", [](GameCenterIdentity& i) { i.salt = "!!"; }},
  };
  for (const auto& c : cases) {
    GameCenterIdentity changed = identity;
    c.change(changed);
    EXPECT_FALSE(GameCenterVerifier::Verify(changed, publicKey)) << c.what;
  }
  // The identity is intact here and only the key is wrong, so the check must depend on the key it
  // is given.
  const std::string otherKey = GameCenterVerifier::PublicKeyFromSeed(std::string(32, 'k'));
  EXPECT_FALSE(GameCenterVerifier::Verify(identity, otherKey));
}

TEST(GameCenterSignInTest, RefusingPlayerGetsNoIdentity) {
  GameCenterSignInSettings settings;
  settings.available = false;
  GameCenterSignIn signIn(settings);
  // Starts as true so that the check below passes only if the callback really ran with false.
  bool authenticated = true;
  signIn.Authenticate([&](bool ok) { authenticated = ok; });
  EXPECT_FALSE(authenticated);
  std::string failure;
  bool succeeded = false;
  signIn.GenerateIdentity([&](const GameCenterIdentity&) { succeeded = true; },
                          [&](const std::string& reason) { failure = reason; });
  EXPECT_FALSE(succeeded);
  EXPECT_FALSE(failure.empty());
}

}  // namespace
}  // namespace services
