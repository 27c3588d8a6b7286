/*
 * Exercises the process-wide application settings: the derived device identifier, opened URLs,
 * pause listeners, the quit flag and the device values. Everything goes through static calls on
 * Application, so the tests share one state and the fixture resets it after each of them. Expected
 * identifiers are computed here with OpenSSL, independently of the engine's own hashing.
 */
#include "engine/Application.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

std::string Sha256Hex(const std::string& data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr);
  std::string out;
  // Two hex digits plus the terminating zero: byte 0x0a becomes "0a", so the 32 digest bytes give
  // 64 characters.
  char buf[3];
  for (unsigned int i = 0; i < length; ++i) {
    std::snprintf(buf, sizeof buf, "%02x", digest[i]);
    out += buf;
  }
  return out;
}

class ApplicationFixture : public ::testing::Test {
 protected:
  // Static state outlives a test, so without this a product name or screen size set in one test
  // would still be there in the next.
  void TearDown() override { Application::Reset(); }
};

}  // namespace

TEST_F(ApplicationFixture, UniqueIdentifierIsDerivedNeverTheMachineId) {
  Application::SetMachineId("4c4c4544004d3510804ab2c04f4d4d32");
  Application::SetProductName("Ashfang");
  const std::string id = Application::deviceUniqueIdentifier();
  // The hash input is the machine id directly followed by the product name, with no separator.
  EXPECT_EQ(id, Sha256Hex("4c4c4544004d3510804ab2c04f4d4d32Ashfang"));
  EXPECT_EQ(id.find("4c4c4544"), std::string::npos);
  EXPECT_EQ(Application::deviceUniqueIdentifier(), id);  // stable
  Application::SetProductName("Other");
  EXPECT_NE(Application::deviceUniqueIdentifier(), id);  // per product
  Application::SetMachineId("");
  EXPECT_EQ(Application::deviceUniqueIdentifier(), "n/a");
}

TEST_F(ApplicationFixture, OpenUrlIsRecordedAndPauseReachesListenersInOrder) {
  Application::OpenURL("https://example.com/a");
  Application::OpenURL("mailto:support@example.com?subject=X");
  EXPECT_EQ(Application::openedURLs(),
            (std::vector<std::string>{"https://example.com/a", "mailto:support@example.com?subject=X"}));

  std::vector<std::string> calls;
  const int first = Application::AddPauseListener([&](bool p) { calls.push_back(p ? "1 paused" : "1 resumed"); });
  const int second = Application::AddPauseListener([&](bool p) { calls.push_back(p ? "2 paused" : "2 resumed"); });
  Application::NotifyPause(true);
  EXPECT_TRUE(Application::isPaused());
  // Removed between the two notifications, so "1 resumed" must be missing from calls while
  // listener 2 still hears both.
  Application::RemovePauseListener(first);
  Application::NotifyPause(false);
  EXPECT_EQ(calls, (std::vector<std::string>{"1 paused", "2 paused", "2 resumed"}));
  // The listeners capture the local calls by reference. TearDown runs after the test body has
  // returned, when calls no longer exists, so the last one is removed here.
  Application::RemovePauseListener(second);

  EXPECT_FALSE(Application::quitRequested());
  Application::Quit();
  EXPECT_TRUE(Application::quitRequested());
}

TEST_F(ApplicationFixture, DeviceValuesAreReadFromTheSystemAndSettable) {
  // The real values differ from machine to machine, so only their presence is checked before the
  // setters override them.
  EXPECT_FALSE(Application::deviceModel().empty());
  EXPECT_FALSE(Application::operatingSystem().empty());
  EXPECT_GT(Application::systemMemorySize(), 0);
  EXPECT_GT(Application::processorCount(), 0);
  Application::SetDeviceModel("Pixel 7");
  Application::SetSystemLanguage(SystemLanguage::German);
  Application::SetScreenSize(1920, 1080);
  Application::SetTargetFrameRate(60);
  EXPECT_EQ(Application::deviceModel(), "Pixel 7");
  EXPECT_EQ(Application::systemLanguageName(Application::systemLanguage()), "German");
  EXPECT_EQ(Application::screenWidth(), 1920);
  EXPECT_EQ(Application::targetFrameRate(), 60);
  Application::SetPersistentDataPath("/tmp/somewhere");
  EXPECT_EQ(Application::persistentDataPath(), "/tmp/somewhere");
}
