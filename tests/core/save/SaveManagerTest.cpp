/*
 * Exercises SaveManager's static store of text values and its queue of modified keys. InitCloud
 * replaces the values, setters change one and queue its key, TakeModifiedKey hands out keys from
 * the head with their present values, and Requeue returns the keys of a failed push. Because this
 * state is shared by the whole process, the fixture resets it around each test. Two tests let
 * worker threads write while the main thread drains the queue; the last ones cover serialising,
 * settings and encryption.
 */
#include "core/save/SaveManager.h"

#include "core/Helpers.h"
#include "engine/Culture.h"
#include "engine/Log.h"
#include "engine/Settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace {

using Keys = std::vector<std::string>;

// Resets on both sides: SetUp drops what earlier code left in the static store, TearDown what this
// test leaves for later ones.
class SaveManagerTest : public ::testing::Test {
 protected:
  void SetUp() override { SaveManager::ResetForTests(); }
  void TearDown() override { SaveManager::ResetForTests(); }
  // Numbers are written and parsed in the thread's culture, so it is pinned for texts such as
  // "0.45" to be the same on each machine. As a member it is in force before SetUp and until after
  // TearDown.
  engine::CultureScope english_{engine::Culture::EnUS()};
};

TEST_F(SaveManagerTest, BeforeTheFirstLoginGettersGiveTheirDefaults) {
  // No InitCloud has run yet. Getters given a default return it, and those without one return
  // nullopt rather than an empty text.
  EXPECT_EQ(SaveManager::GetInt(SaveManager::SaveSettings::LVL, 1), 1);
  EXPECT_EQ(SaveManager::GetString(SaveManager::SaveSettings::INVENTORY), std::nullopt);
  EXPECT_EQ(SaveManager::GetString(SaveManager::SaveSettings::LAST_EXPLOSIVE,
                                   SaveManager::DefaultValues::DEFAULT_EXPLOSIVE),
            "mine");
  EXPECT_EQ(SaveManager::GetValue("cash"), std::nullopt);
  EXPECT_FALSE(SaveManager::HasKey("cash"));
  EXPECT_FALSE(SaveManager::HasModifiedKeys());
}

// Each row stores a text under "k" and reads it through one typed getter. The helpers below build
// that getter with its fallback bound and turn the result into text, so rows of different types
// share one table.
TEST_F(SaveManagerTest, TypedReadsParseTheStoredTextOrGiveTheDefault) {
  struct Case {
    const char* stored;
    std::function<std::string()> read;
    std::string expected;
  };
  const auto i = [](int fallback) { return [fallback] { return std::to_string(SaveManager::GetInt("k", fallback)); }; };
  const auto f = [](float fallback) {
    // Formats in a fixed culture, so the expected texts depend on the parsing alone.
    return [fallback] { return engine::Culture::EnUS().FormatRoundTrip(SaveManager::GetFloat("k", fallback)); };
  };
  const auto b = [](bool fallback) { return [fallback] { return std::string(SaveManager::GetBool("k", fallback) ? "T" : "F"); }; };
  const auto s = [] { return SaveManager::GetString("k", "dflt"); };
  // Edges worth keeping: 2147483648 is one above the largest int and falls back, while -2147483648
  // just fits. A group comma is refused for ints but accepted for floats, and 1e39 is beyond a
  // float. "1" is no bool, which takes two rows to show: it gives F with a false fallback and T
  // with a true one.
  const std::vector<Case> cases = {
      {"8000", i(-1), "8000"},
      {"  42 ", i(-1), "42"},
      {"-5", i(-1), "-5"},
      {"+7", i(-1), "7"},
      {"12ab", i(-1), "-1"},
      {"1,000", i(-1), "-1"},
      {"2147483648", i(-1), "-1"},
      {"-2147483648", i(-1), "-2147483648"},
      {"", i(-1), "-1"},
      {"0.45", f(-1), "0.45"},
      {" -1,234.5 ", f(-1), "-1234.5"},
      {"1e3", f(-1), "1000"},
      {"abc", f(-1), "-1"},
      {"1e39", f(-1), "-1"},
      {"True", b(false), "T"},
      {"true", b(false), "T"},
      {" FALSE ", b(true), "F"},
      {"1", b(false), "F"},
      {"1", b(true), "T"},
      {"yes", b(false), "F"},
      {"", s, "dflt"},
      {"text", s, "text"},
  };
  SaveManager::InitCloud(std::nullopt);
  for (const Case& c : cases) {
    SaveManager::SetString("k", c.stored);
    EXPECT_EQ(c.read(), c.expected) << "stored \"" << c.stored << '"';
  }
  // A key set to no value is still present: reads fall back as if it were missing, yet HasKey says
  // true. DeleteKey, by contrast, removes the key itself.
  SaveManager::SetValue("k", std::nullopt);
  EXPECT_EQ(SaveManager::GetString("k"), std::nullopt);
  EXPECT_EQ(SaveManager::GetInt("k", 3), 3);
  EXPECT_TRUE(SaveManager::HasKey("k"));
}

TEST_F(SaveManagerTest, NumbersAreWrittenInTheThreadsCulture) {
  SaveManager::InitCloud(std::nullopt);
  SaveManager::SetInt("cash", 8000);
  SaveManager::SetInt("delta", -5);
  SaveManager::SetFloat("set_aimsens", 0.45f);
  SaveManager::SetBool("set_shadows", true);
  EXPECT_EQ(SaveManager::GetValue("cash"), "8000");
  EXPECT_EQ(SaveManager::GetValue("delta"), "-5");
  EXPECT_EQ(SaveManager::GetValue("set_aimsens"), "0.45");
  EXPECT_EQ(SaveManager::GetValue("set_shadows"), "True");

  // Find may give null, so the pointer is asserted before the scope dereferences it. German writes
  // the decimal separator as a comma.
  const engine::Culture* comma = engine::Culture::Find("de-DE");
  ASSERT_NE(comma, nullptr);
  // Nested inside the fixture's English scope and in force until the test ends, so the writes and
  // reads below share one culture.
  engine::CultureScope scope(*comma);
  SaveManager::SetFloat("set_aimsens", 0.45f);
  SaveManager::SetInt("cash", 1234567);
  EXPECT_EQ(SaveManager::GetValue("set_aimsens"), "0,45");
  // Ints get no group separators, even in a culture that has them.
  EXPECT_EQ(SaveManager::GetValue("cash"), "1234567");
  // Reading works because the culture still matches the one that wrote "0,45"; the stored text
  // doesn't record which culture it was.
  EXPECT_FLOAT_EQ(SaveManager::GetFloat("set_aimsens", -1), 0.45f);
  EXPECT_EQ(SaveManager::GetInt("cash", -1), 1234567);
}

// One step on the store, and the queue and values expected after it.
struct Step {
  std::function<void()> run;
  Keys queue;
};

TEST_F(SaveManagerTest, TheQueueHoldsEachSetKeyOnceAtThePlaceOfItsFirstSetting) {
  // The steps build on each other, so moving one changes the queues after it. They show that
  // loaded values aren't queued, an empty key is ignored, deleting keeps a key queued, and a new
  // InitCloud drops the values but not the queue.
  const std::vector<Step> steps = {
      {[] { SaveManager::InitCloud(std::map<std::string, std::string>{{"lvl", "3"}}); }, {}},
      {[] { SaveManager::SetString("", "lost"); }, {}},
      {[] { SaveManager::SetInt("cash", 1); }, {"cash"}},
      {[] { SaveManager::SetInt("gold", 1); }, {"cash", "gold"}},
      {[] { SaveManager::SetInt("cash", 2); }, {"cash", "gold"}},
      {[] { SaveManager::SetInt("cash", 3); }, {"cash", "gold"}},
      {[] { SaveManager::SetString("xp", ""); }, {"cash", "gold", "xp"}},
      {[] { SaveManager::DeleteKey("gold"); }, {"cash", "gold", "xp"}},
      {[] { SaveManager::DeleteAll(); }, {"cash", "gold", "xp"}},
      {[] { SaveManager::SetInt("cash", 4); }, {"cash", "gold", "xp"}},
      {[] { SaveManager::InitCloud(std::nullopt); }, {"cash", "gold", "xp"}},
      {[] { SaveManager::SetInt("LVL", 9); }, {"cash", "gold", "xp", "LVL"}},
  };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    steps[i].run();
    EXPECT_EQ(SaveManager::ModifiedKeys(), steps[i].queue) << "after step " << i;
  }
  EXPECT_FALSE(SaveManager::HasKey(""));
  EXPECT_FALSE(SaveManager::HasKey("lvl"));  // replaced by the empty store; keys are case-sensitive
  EXPECT_EQ(SaveManager::GetInt("LVL", 0), 9);

  // The push takes keys from the head with the values they have now; gone keys come with none.
  SaveManager::SetString("xp", "");
  std::vector<std::pair<std::string, std::optional<std::string>>> taken;
  while (const std::optional<SaveManager::ModifiedEntry> entry = SaveManager::TakeModifiedKey())
    taken.emplace_back(entry->key, entry->value);
  // The 4 stored for "cash" went with the second InitCloud and "gold" was deleted, so both come
  // with none. "xp" was set again after it and carries "", which is a value and differs from none.
  const std::vector<std::pair<std::string, std::optional<std::string>>> expected = {
      {"cash", std::nullopt}, {"gold", std::nullopt}, {"xp", ""}, {"LVL", "9"}};
  EXPECT_EQ(taken, expected);
  EXPECT_FALSE(SaveManager::HasModifiedKeys());

  // A key taken can be queued again.
  SaveManager::SetInt("cash", 5);
  EXPECT_EQ(SaveManager::ModifiedKeys(), Keys{"cash"});
}

TEST_F(SaveManagerTest, InitCloudCopiesTheValuesAndKeepsTheQueue) {
  SaveManager::InitCloud(std::nullopt);
  SaveManager::SetInt("cash", 10);
  std::map<std::string, std::string> fetched{{"cash", "700"}, {"lvl", "4"}};
  // The fetched values replace the local ones: the unsaved 10 gives way to 700, while "cash" stays
  // queued from its earlier setting.
  SaveManager::InitCloud(fetched);
  // Changing the caller's map afterwards shows that the store holds its own copy.
  fetched["cash"] = "changed after";
  EXPECT_EQ(SaveManager::GetInt("cash", 0), 700);
  EXPECT_EQ(SaveManager::GetInt("lvl", 0), 4);
  // The key queued before the new login is pushed with the new store's value.
  const std::optional<SaveManager::ModifiedEntry> entry = SaveManager::TakeModifiedKey();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->key, "cash");
  EXPECT_EQ(entry->value, "700");
}

TEST_F(SaveManagerTest, WritersOnTwoThreadsWhileTheMainThreadDrains) {
  SaveManager::InitCloud(std::nullopt);
  constexpr int kKeys = 2000;
  // Set to 2 before either thread starts, so the draining loop can't see zero until both writers
  // have finished.
  std::atomic<int> writing{2};
  const auto writer = [&](char prefix) {
    for (int i = 0; i < kKeys; ++i) {
      const std::string key = prefix + std::to_string(i);
      // The two settings store different texts, "va7" and then "a7" for key "a7", so the drain can
      // accept either and reject anything else.
      SaveManager::SetString(key, "v" + key);
      SaveManager::SetString(key, key);  // the second setting must not queue it again
    }
    // Comes after the last write; counting down earlier could end the draining loop while keys are
    // still being added.
    --writing;
  };
  std::thread a(writer, 'a');
  std::thread b(writer, 'b');

  std::map<char, std::vector<int>> order;
  bool valuesMatch = true;
  const auto drain = [&] {
    // Ends when the queue is empty at that moment, which doesn't mean the writers are done, hence
    // the outer loop on their count.
    while (const std::optional<SaveManager::ModifiedEntry> entry = SaveManager::TakeModifiedKey()) {
      // The value is there as soon as the key is queued, whichever setting it comes from.
      valuesMatch = valuesMatch && entry->value &&
                    (*entry->value == entry->key || *entry->value == "v" + entry->key);
      // Sorted by writer: "a17" appends 17 to the list of 'a'. The two threads interleave freely,
      // so order can be checked within one writer only.
      order[entry->key[0]].push_back(std::stoi(entry->key.substr(1)));
    }
  };
  while (writing > 0) drain();
  a.join();
  b.join();
  // Keys may have been queued between the last look at the queue and the end of the writers; after
  // the joins nothing more can arrive.
  drain();

  EXPECT_TRUE(valuesMatch);
  for (const char prefix : {'a', 'b'}) {
    std::vector<int>& seen = order[prefix];
    // A key taken between its two settings is queued again by the second: drop those repeats.
    std::vector<int> firsts;
    // Each writer counts upwards and sets a key twice before the next one, so a repeat follows
    // directly: 0, 1, 1, 2 becomes 0, 1, 2. A lost or misplaced key leaves fewer than 2000.
    for (const int i : seen)
      if (firsts.empty() || i > firsts.back()) firsts.push_back(i);
    ASSERT_EQ(firsts.size(), static_cast<std::size_t>(kKeys)) << prefix;
    // Two settings per key can queue it twice at most.
    EXPECT_LE(seen.size(), 2u * kKeys);
  }
  EXPECT_FALSE(SaveManager::HasModifiedKeys());
}

TEST_F(SaveManagerTest, RequeuePutsTakenKeysBackAtTheHeadWithTheValuesTheyHaveNow) {
  SaveManager::InitCloud(std::map<std::string, std::string>{});
  for (const char* key : {"a", "b", "c", "d"}) SaveManager::SetString(key, std::string("old ") + key);
  std::vector<std::string> batch;
  // Dereferenced unchecked because four keys were just queued and three are taken.
  for (int i = 0; i < 3; ++i) batch.push_back(SaveManager::TakeModifiedKey()->key);
  ASSERT_EQ(batch, (Keys{"a", "b", "c"}));

  // Meanwhile "b" is written again (queued at the tail) and "c" removed.
  SaveManager::SetString("b", "new b");
  SaveManager::DeleteKey("c");
  // The second "a" and the empty key check that neither adds an entry. "a" and "c" go ahead of the
  // waiting "d" in their old order, and "b", queued again meanwhile, keeps its place at the tail.
  // "c" returns though it was deleted, so the next push can still report it gone.
  SaveManager::Requeue({"a", "b", "c", "a", ""});
  EXPECT_EQ(SaveManager::ModifiedKeys(), (Keys{"a", "c", "d", "b"}));
  EXPECT_EQ(SaveManager::GetValue("a"), "old a");
  EXPECT_EQ(SaveManager::GetValue("b"), "new b");
  EXPECT_FALSE(SaveManager::HasKey("c")) << "a removed key is not brought back";

  // With no queue yet (before the first push) the keys still go back.
  SaveManager::ResetForTests();
  // The reset has emptied store and queue, and no InitCloud follows, so this runs with nothing set
  // up.
  SaveManager::Requeue({"x", "y"});
  EXPECT_EQ(SaveManager::ModifiedKeys(), (Keys{"x", "y"}));
}

TEST_F(SaveManagerTest, AWorkerWritingWhileFailedPushesRequeueLosesNothing) {
  SaveManager::InitCloud(std::map<std::string, std::string>{});
  constexpr int kKeys = 20;
  // 3000 rounds over 20 keys make 60000 settings, giving a write many chances to fall between a
  // take and its Requeue.
  constexpr int kWrites = 3000;
  const auto key = [](int i) { return "k" + std::to_string(i); };
  std::atomic<bool> writing{true};
  std::thread worker([&] {
    for (int n = 1; n <= kWrites; ++n)
      for (int i = 0; i < kKeys; ++i) SaveManager::SetString(key(i), std::to_string(n));
    writing = false;
  });
  // Every push fails: what it took goes back.
  const auto failedPush = [] {
    std::vector<std::string> taken;
    while (const std::optional<SaveManager::ModifiedEntry> entry = SaveManager::TakeModifiedKey())
      taken.push_back(entry->key);
    SaveManager::Requeue(taken);
  };
  while (writing) failedPush();
  worker.join();
  // With the worker joined, this takes whatever it queued last and puts it back, so the queue can
  // be judged in a settled state.
  failedPush();

  std::vector<std::string> queued = SaveManager::ModifiedKeys();
  // The queue order depends on thread timing, so both lists are sorted. Text order puts "k10"
  // before "k2", which is why the expected list needs sorting too.
  std::sort(queued.begin(), queued.end());
  Keys all;
  for (int i = 0; i < kKeys; ++i) all.push_back(key(i));
  std::sort(all.begin(), all.end());
  EXPECT_EQ(queued, all) << "every key waits for the next push, once";
  // Requeue passes keys without values, so an older value that a failed push had taken can't
  // overwrite the last one written.
  for (int i = 0; i < kKeys; ++i) EXPECT_EQ(SaveManager::GetValue(key(i)), std::to_string(kWrites)) << key(i);
}

struct Record {
  int Cash = 0;
  std::string Name;
  std::vector<int> Counts;
};

TEST_F(SaveManagerTest, SerialisedObjectsReadBackAndFailuresGiveNone) {
  // A name can be registered once, so the result is kept in a static; repeating the test in one
  // process then doesn't register again.
  static const bool registered = TypedJson::Register<Record>(
      "SaveManagerTest.Record",
      [](TypedJson::Writer& w, const Record& r) {
        w.Put("Cash", r.Cash);
        w.Put("Name", r.Name);
        w.Put("Counts", r.Counts);
      },
      [](const TypedJson::Reader& r, Record& out) {
        r.Get("Cash", out.Cash);
        r.Get("Name", out.Name);
        r.Get("Counts", out.Counts);
      });
  ASSERT_TRUE(registered);
  const std::optional<std::string> text = SaveManager::Serialize(Record{5, "Ann", {1, 2}});
  ASSERT_TRUE(text);
  EXPECT_EQ(text->find('\n'), std::string::npos);
  EXPECT_NE(text->find("\"$type\":\"SaveManagerTest.Record, Ashfang\""), std::string::npos);
  const std::optional<Record> back = SaveManager::Deserialize<Record>(*text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Name, "Ann");
  EXPECT_EQ(back->Counts, (std::vector<int>{1, 2}));

  engine::LogCapture logs;
  EXPECT_FALSE(SaveManager::Deserialize<Record>(std::nullopt));
  // Reading from no text gives none in both build kinds, but the error is logged in debug builds
  // alone, so the expectation follows the build.
  EXPECT_EQ(logs.Contains(engine::LogLevel::Error, "SaveManager->DESERIALIZE error: "),
            Helpers::IsDebugBuildThreadSafe());
  logs.Clear();
  // A present text whose type name isn't registered must be logged in each build, unlike the
  // missing text above.
  EXPECT_FALSE(SaveManager::Deserialize<Record>(R"({"$type":"Elsewhere.Bomb, Other","Cash":1})",
                                                std::type_identity<Record>{}));
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "SaveManager->DESERIALIZE error: "));
  logs.Clear();
  // "$type" is the member that holds the type name, so a map with that key can't be written and
  // Serialize gives none.
  EXPECT_FALSE(SaveManager::Serialize(TypedJson::StringMap<std::string>{{"$type", "x"}}));
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "SaveManager->SERIALIZE error: "));
}

TEST_F(SaveManagerTest, TheSaveKeyAndLinksComeFromTheSettings) {
  // Settings are shared by the process too, so they are cleared before loading and again at the
  // end.
  engine::Settings::Clear();
  ASSERT_TRUE(engine::Settings::LoadJson(R"({"save_key":"Kx7Qm2Vw9Tz4Rb8Np3Lc6Hd1Fs","pp_url":"https://a.example/pp"})"));
  // Must come after LoadJson: this call carries the key and links from Settings into SaveManager.
  EXPECT_TRUE(SaveManager::LoadSettings());
  EXPECT_EQ(SaveManager::SaveKey(), "Kx7Qm2Vw9Tz4Rb8Np3Lc6Hd1Fs");
  EXPECT_EQ(SaveManager::DefaultValues::PP_URL(), "https://a.example/pp");
  // A link missing from the settings reads as an empty text.
  EXPECT_EQ(SaveManager::DefaultValues::TOS_URL(), "");

  // Neither call takes a password; both use the save key loaded above.
  const std::string cipher = SaveManager::Encrypt("{\"cash\":\"1\"}");
  EXPECT_EQ(SaveManager::Decrypt(cipher), "{\"cash\":\"1\"}");
  engine::LogCapture logs;
  EXPECT_EQ(SaveManager::Decrypt("not a DES text"), "");
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Error, "Decrypt: failed to decrypt!"));
  // Checked without a level, so the key may not appear in a line of any severity.
  EXPECT_FALSE(logs.Contains("Kx7Qm2Vw9Tz4Rb8Np3Lc6Hd1Fs"));
  engine::Settings::Clear();
}

}  // namespace
