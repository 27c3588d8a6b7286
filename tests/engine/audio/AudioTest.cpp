/*
 * Checks the audio layer by its record of what was asked for, so no sound has to be heard. Sound
 * groups played through AudioManager and clips played through AudioSource components end up in the
 * same record list, in call order, with bus, volume, pitch, position and audibility. The driver
 * moves time on, which lets clips end and sources follow the time scale. Tests then compare the
 * whole list or single entries.
 */
#include "engine/audio/AudioManager.h"
#include "engine/audio/AudioSource.h"

#include "engine/GameObject.h"
#include "engine/TestDriver.h"
#include "engine/Time.h"
#include "engine/Transform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine {
namespace {

using Kind = AudioRecordKind;

// Turns the records into short lines such as "play reload SFX", with " muted" added for one that
// was not audible, so that a whole sequence can be compared at once.
std::vector<std::string> Summary() {
  std::vector<std::string> out;
  for (const AudioRecord& r : AudioManager::Records()) {
    // Indexed by the enum's number, so the order here must match AudioRecordKind; a new kind needs
    // an entry in the same place.
    const char* kinds[] = {"play", "oneshot", "at", "stop", "pause", "unpause"};
    out.push_back(std::string(kinds[static_cast<int>(r.kind)]) + " " + r.clip + " " + r.bus + (r.audible ? "" : " muted"));
  }
  return out;
}

struct AudioFixture : ::testing::Test {
  // The driver is a member and so is built before this body runs, although it is declared further
  // down. The groups are thus registered with the driver already in place.
  AudioFixture() {
    AudioManager::RegisterGroup({"pain_small", {{"pain_small_1", 0.5f}, {"pain_small_2", 0.5f}}, "SFX", 0.8f, 1.1f});
    // The last value makes the group loop, which is why the heartbeats still play after two
    // seconds with a clip of one.
    AudioManager::RegisterGroup({"heartbeat-02a", {{"heartbeat", 1.0f}}, "SFX", 1.0f, 1.0f, true});
    AudioManager::RegisterGroup({"Ambience", {{"ambience_city", 60.0f}}, "MUSIC"});
  }
  TestDriver driver;
};

TEST_F(AudioFixture, GroupsPlayAVariationOnTheirBusAndStopByName) {
  ASSERT_TRUE(AudioManager::PlaySound("pain_small", 0.5f));
  ASSERT_TRUE(AudioManager::PlaySound("heartbeat-02a", 1.0f));
  ASSERT_TRUE(AudioManager::PlaySound("heartbeat-02a", 1.0f, 0.5f));
  ASSERT_TRUE(AudioManager::PlaySoundAtPosition("Ambience", {1.0f, 2.0f, 3.0f}, 0.25f));

  // A copy, so the stop recorded later does not change the entries checked here.
  const std::vector<AudioRecord> r = AudioManager::Records();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_EQ(r[0].group, "pain_small");
  // The group has two variations and either may be picked, so the test accepts both.
  EXPECT_TRUE(r[0].clip == "pain_small_1" || r[0].clip == "pain_small_2") << r[0].clip;
  // 0.5 from the call times 0.8 from the group.
  EXPECT_FLOAT_EQ(r[0].volume, 0.4f);  // the play's volume times the group's
  EXPECT_FLOAT_EQ(r[0].pitch, 1.1f);   // the group's own pitch when none is given
  EXPECT_FLOAT_EQ(r[2].pitch, 0.5f);
  EXPECT_EQ(r[3].kind, Kind::PlayAtPoint);
  EXPECT_EQ(r[3].bus, "MUSIC");
  EXPECT_EQ(*r[3].position, Vector3(1.0f, 2.0f, 3.0f));
  EXPECT_FALSE(r[0].position.has_value());

  driver.Seconds(2.0f);  // the short pain has ended, the looping heartbeats play on
  EXPECT_FALSE(AudioManager::IsPlaying("pain_small"));
  EXPECT_TRUE(AudioManager::IsPlaying("heartbeat-02a"));
  // Returns how many sounds it stopped: both heartbeats here, and 0 below for the group whose clip
  // has already ended.
  EXPECT_EQ(AudioManager::StopSound("heartbeat-02a"), 2);
  EXPECT_FALSE(AudioManager::IsPlaying("heartbeat-02a"));
  EXPECT_EQ(AudioManager::StopSound("pain_small"), 0);
  EXPECT_EQ(AudioManager::Records().back().kind, Kind::Stop);
  EXPECT_GT(AudioManager::Records().back().frame, 0);

  EXPECT_FALSE(AudioManager::PlaySound("Nonexistent", 1.0f));
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Warning, "no sound group named 'Nonexistent'"));
}

// Audibility is settled when a sound starts. The first Ambience stays marked as not audible
// although its bus is unmuted before the records are read, and the second one, played after that,
// is audible.
TEST_F(AudioFixture, MutedBusesStillRecordButAreNotAudible) {
  AudioManager::SetBusMute("MUSIC", true);
  AudioManager::PlaySound("Ambience", 1.0f);
  AudioManager::PlaySound("pain_small", 1.0f);
  AudioManager::SetBusMute("MUSIC", false);
  AudioManager::SetBusMute("SFX", true);
  AudioSource& source = GameObject::Create("Weapon").AddComponent<AudioSource>();
  source.SetClip({"fire_ak", 0.3f});
  // No bus is set on the source, yet its sound is muted along with SFX, the bus it uses by
  // default.
  source.Play();
  AudioManager::PlaySound("Ambience", 1.0f);

  const std::vector<AudioRecord> r = AudioManager::Records();
  ASSERT_EQ(r.size(), 4u);
  EXPECT_FALSE(r[0].audible);
  EXPECT_TRUE(r[1].audible);
  EXPECT_FALSE(r[2].audible);
  EXPECT_EQ(r[2].source, "Weapon");
  EXPECT_TRUE(r[3].audible);
  EXPECT_TRUE(AudioManager::IsBusMuted("SFX"));
  AudioManager::SetBusMute("VOICE", true);
  EXPECT_TRUE(driver.logs().Contains(LogLevel::Warning, "no bus named 'VOICE'"));
}

TEST_F(AudioFixture, SourcePlaysPausesAndEndsAndEveryChangeIsRecorded) {
  GameObject& holder = GameObject::Create("WeaponHolder");
  holder.transform().SetPosition({0.0f, 1.5f, 0.0f});
  AudioSource& fx = holder.AddComponent<AudioSource>();
  fx.SetClip({"reload", 1.0f});
  fx.SetPitch(2.0f);
  fx.Play();
  // A one-shot plays beside the source's clip: time() and the pause record below still refer to
  // reload.
  fx.PlayOneShot({"click", 0.1f}, 0.5f);
  driver.Frames(15);  // 0.25 s at pitch 2
  EXPECT_NEAR(fx.time(), 0.5f, 1e-3f);
  fx.Pause();
  EXPECT_FALSE(fx.isPlaying());
  driver.Frames(30);
  EXPECT_NEAR(fx.time(), 0.5f, 1e-3f);
  fx.UnPause();
  // Half of the clip is left, which takes 15 frames at pitch 2; one more makes sure that the end
  // is passed.
  driver.Frames(16);
  EXPECT_FALSE(fx.isPlaying());  // ended on its own: no stop is recorded for that
  // Nothing is playing any more, so this call adds no record, as the expected list shows.
  fx.Stop();
  AudioSource::PlayClipAtPoint({"shell_drop", 0.2f}, {4.0f, 0.0f, 1.0f}, 0.75f);

  const std::vector<std::string> expected = {"play reload SFX", "oneshot click SFX", "pause reload SFX",
                                             "unpause reload SFX", "at shell_drop SFX"};
  EXPECT_EQ(Summary(), expected);
  const std::vector<AudioRecord> r = AudioManager::Records();
  EXPECT_EQ(*r[0].position, Vector3(0.0f, 1.5f, 0.0f));
  EXPECT_FLOAT_EQ(r[1].volume, 0.5f);
  EXPECT_FLOAT_EQ(r[0].pitch, 2.0f);
}

// Both clips last 5 s, so neither can end by itself within the few frames of this test. The weapon
// has opted in and pauses at time scale 0, while the radio plays on.
TEST_F(AudioFixture, SourcesAskedToPauseWithTimeDoSoAndResume) {
  AudioSource& weapon = GameObject::Create("Weapon").AddComponent<AudioSource>();
  AudioSource& music = GameObject::Create("Radio").AddComponent<AudioSource>();
  weapon.SetPauseWhenTimeStops(true);
  weapon.SetClip({"reload", 5.0f});
  music.SetClip({"song", 5.0f});
  weapon.Play();
  music.Play();
  driver.Frames(1);
  Time::SetTimeScale(0.0f);
  driver.Frames(3);
  EXPECT_TRUE(weapon.isPaused());
  EXPECT_TRUE(music.isPlaying());
  Time::SetTimeScale(1.0f);
  // The source reacts to the restored time scale during a frame, so one has to run before the
  // check.
  driver.Frames(1);
  EXPECT_TRUE(weapon.isPlaying());
  weapon.gameObject().SetActive(false);  // switching it off stops it
  EXPECT_FALSE(weapon.isPlaying());
  // Pauses caused by the time scale are recorded like those asked for by hand. The song has no
  // entry after its start, since its own object stays active.
  const std::vector<std::string> expected = {"play reload SFX", "play song SFX", "pause reload SFX",
                                             "unpause reload SFX", "stop reload SFX"};
  EXPECT_EQ(Summary(), expected);
}

}  // namespace
}  // namespace engine
