/*
 * Checks the two written forms of a spawn record, the JSON list and the star-separated text, by
 * writing records and reading them back. Reading JSON has two levels of failure: a record with bad
 * values is dropped and logged while its neighbours stay, but a text of the wrong shape gives no
 * list at all. JSON must return equal records, while the text form may lose some decimals in
 * position and rotation.
 */
#include "core/save/SaveManager.h"
#include "engine/Log.h"
#include "multiplayer/match/NetworkSpawnInfo.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

// The position and stats are exact in binary, so they can be compared for equality after a round
// trip. The quaternion takes w first and is a quarter turn about y, the 90 degrees the last test
// reads back.
NetworkSpawnInfo Doctor() {
  NetworkSpawnInfo record;
  record.PrefabName = "DOCTOR";
  record.ID = "0a1b2c3d";
  record.TargetID = "player-alpha";
  record.Pos = {1.5f, 0.0f, -3.25f};
  record.Rotation = engine::Quaternion(0.70710677f, 0.0f, 0.70710677f, 0.0f);
  record.Stats = {100.0f, 10.0f, 3.5f, 2.0f, 1.5f};
  return record;
}

TEST(NetworkSpawnInfo, AListTravelsAsPlainJsonInTheWireOrderAndReadsBackEqual) {
  NetworkSpawnInfo untargeted = Doctor();
  untargeted.ID = "ffff0000";
  // Covers the record without a target, which must be written as null and read back as empty, not
  // as an empty string.
  untargeted.TargetID.reset();
  const std::vector<NetworkSpawnInfo> list{Doctor(), untargeted};
  const std::optional<std::string> json = NetworkSpawnInfo::ToJson(list);
  ASSERT_TRUE(json);
  EXPECT_EQ(json->find("$type"), std::string::npos) << *json;
  // Cuts the text at the brace that closes the first record's rotation, so the order checks below
  // cannot find a key of the second record.
  const std::string first = json->substr(0, json->find('}', json->find("\"Rotation\"")) + 1);
  EXPECT_LT(first.find("\"PrefabName\""), first.find("\"ID\""));
  EXPECT_LT(first.find("\"ID\""), first.find("\"TargetID\""));
  EXPECT_LT(first.find("\"TargetID\""), first.find("\"Pos\""));
  EXPECT_LT(first.find("\"Pos\""), first.find("\"Rotation\""));
  EXPECT_NE(json->find("\"Pos\":{\"x\":1.5,\"y\":0.0,\"z\":-3.25}"), std::string::npos) << *json;
  EXPECT_NE(json->find("\"TargetID\":null"), std::string::npos) << *json;
  EXPECT_NE(json->find("\"Stats\":[100.0,10.0,3.5,2.0,1.5]"), std::string::npos) << *json;

  const std::optional<std::vector<NetworkSpawnInfo>> back = NetworkSpawnInfo::FromJson(*json);
  ASSERT_TRUE(back);
  EXPECT_EQ(*back, list);
}

TEST(NetworkSpawnInfo, RecordsThatCannotBeTrustedAreDroppedAndTheRestKept) {
  // Valid in every field and placed before each bad record. Its ID differs from all of theirs, so
  // the one record left can be recognised.
  const std::string good =
      R"({"PrefabName":"ROTTEN","ID":"12345678","TargetID":null,"Pos":{"x":0,"y":0,"z":0},)"
      R"("Rotation":{"x":0,"y":0,"z":0,"w":1},"Stats":[50,5,2,2,1]})";
  struct Case {
    const char* what;
    std::string record;
  };
  const Case cases[] = {
      {"a kind no template has", R"({"PrefabName":"../../etc/passwd","ID":"12345679","Stats":[1,1,1,1,1]})"},
      {"an id of another form", R"({"PrefabName":"ROTTEN","ID":"ABCDEF12","Stats":[1,1,1,1,1]})"},
      {"four stats", R"({"PrefabName":"ROTTEN","ID":"1234567a","Stats":[1,1,1,1]})"},
      {"a stat that is no number", R"({"PrefabName":"ROTTEN","ID":"1234567b","Stats":["NaN",1,1,1,1]})"},
      {"an infinite position", R"({"PrefabName":"ROTTEN","ID":"1234567c","Pos":{"x":"Infinity","y":0,"z":0},"Stats":[1,1,1,1,1]})"},
  };
  for (const Case& c : cases) {
    engine::LogCapture capture;
    const auto records = NetworkSpawnInfo::FromJson("[" + good + "," + c.record + "]");
    ASSERT_TRUE(records) << c.what;
    ASSERT_EQ(records->size(), 1u) << c.what;
    EXPECT_EQ(records->front().ID, "12345678") << c.what;
    EXPECT_TRUE(capture.Contains("spawn record refused")) << c.what;
  }
}

TEST(NetworkSpawnInfo, ATextThatIsNoListOfRecordsIsRefusedWhole) {
  // Every text here must give no list at all, in contrast to the test above, where the reader
  // returns the records that remain.
  for (const char* text : {"", "{}", "[1,2]", R"([{"$type":"Other, Ashfang","PrefabName":"ROTTEN","ID":"12345678"}])",
                           R"([{"PrefabName":"ROTTEN"}])", R"([{"PrefabName":"ROTTEN","ID":"12345678","Pos":{"x":1}}])"}) {
    engine::LogCapture capture;
    EXPECT_FALSE(NetworkSpawnInfo::FromJson(text)) << text;
  }
}

TEST(NetworkSpawnInfo, TheTextFormEndsWithTheShortestStatsAndReadsBackUpToItsDecimals) {
  const NetworkSpawnInfo record = Doctor();
  const std::string text = record.ToString();
  // The position opens with a bracket, so the first "*(" marks the end of the three leading
  // fields.
  EXPECT_EQ(text.substr(0, text.find("*(")), "DOCTOR*0a1b2c3d*player-alpha");
  // Whole numbers lose their decimals here, 100 instead of the 100.0 in the JSON.
  EXPECT_TRUE(text.ends_with("*100|10|3.5|2|1.5")) << text;
  const std::optional<NetworkSpawnInfo> back = NetworkSpawnInfo::FromString(text);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Stats, record.Stats);
  // The tolerance leaves room for a value rounded to two decimals, which is off by at most 0.005.
  EXPECT_NEAR(back->Pos.z, -3.25f, 0.006f);
  const engine::Vector3 euler = engine::EulerAngles(back->Rotation);
  EXPECT_NEAR(euler.y, 90.0f, 0.01f);
}

}  // namespace
