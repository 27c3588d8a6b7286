/*
 * Checks that TypedJson writes registered records, lists and string maps as JSON with their type
 * names under "$type", and reads them back as the right C++ types. The fixture registers a small
 * family first: Bag holds Thing objects through pointers, and Blade and Charm derive from Thing.
 * SampleBag and kSampleText are the same data as objects and as text, so a change to one, or to a
 * record's writer, needs the same change in the other. The remaining tests cover refusals, plain
 * JSON and type naming.
 */
#include "core/save/TypedJson.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// A value type that is not a record, as dates and spans are.
struct Stamp {
  std::int64_t ticks = 0;
  bool operator==(const Stamp&) const = default;
};

}  // namespace

// A specialisation has to be declared in the template's own enclosing namespace, so the unnamed
// namespace is closed before it and opened again after. It also has to precede the first use of
// Stamp as a field.
template <>
struct TypedJsonValue<Stamp> {
  static std::string TypeName() { return "Stamp"; }
  // Written as a text with a leading T: 5 ticks become "T5".
  static TypedJson::Json ToJson(const Stamp& value) { return "T" + std::to_string(value.ticks); }
  static void FromJson(const TypedJson::Json& json, Stamp& value) {
    // The kind is tested first because get_ref throws its own exception on a value that isn't a
    // string. rfind from position 0 can match at the start alone, so this is a prefix test.
    if (!json.is_string() || json.get_ref<const std::string&>().rfind('T', 0) != 0) throw TypedJson::Error("bad stamp");
    value.ticks = std::stoll(json.get_ref<const std::string&>().substr(1));
  }
};

namespace {

// The numbers skip 1 and 2, so FIRST written as 3 shows that the enum's value is stored and not
// its position.
enum class Slot { NONE = 0, FIRST = 3, SECOND = 4 };

struct Prize {
  int Cash = 0;
  std::string Label;
};

// The virtual destructor lets a Blade or Charm be deleted through a Thing pointer, and makes the
// type polymorphic, which dynamic_cast and typeid need in the tests. Thing isn't abstract, as it
// is also created itself when a text names no type.
struct Thing {
  virtual ~Thing() = default;
  std::string ID;
  bool IsLocked = false;
};

struct Blade : Thing {
  int Damage = 0;
  // A float such as 0.45f has to be written as 0.45, without the extra digits that show up when it
  // is widened to a double.
  float Range = 0;
  Slot EquipSlot = Slot::NONE;
  std::vector<Prize> Prizes;
};

struct Charm : Thing {
  // Empty is written as null, which differs from a stored 0.
  std::optional<double> Luck;
  std::int64_t Serial = 0;
  Stamp Until;
};

// Holds one field of each storage kind: owned pointers in a list, an ordered map, a record by
// value, a list of numbers and a shared pointer that may be null.
struct Bag {
  std::vector<std::unique_ptr<Thing>> Items;
  TypedJson::StringMap<std::string> Stats;
  Prize Bonus;
  std::vector<int> Counts;
  std::shared_ptr<Thing> Favourite;
};

// Has to stay out of the registry: one test expects it to be refused for writing and reading, and
// the attempts to register it elsewhere are expected to fail.
struct Unregistered {
  int Value = 0;
};

// Called first by the writers of Blade and Charm, so the inherited fields come before their own,
// in the order kSampleText expects.
void PutThing(TypedJson::Writer& w, const Thing& t) {
  w.Put("ID", t.ID);
  w.Put("IsLocked", t.IsLocked);
}

void GetThing(const TypedJson::Reader& r, Thing& t) {
  r.Get("ID", t.ID);
  r.Get("IsLocked", t.IsLocked);
}

bool RegisterRecords() {
  // Runs once per process through the static. SetUp calls this before each test, and a second
  // registration of the same names would return false.
  static const bool registered = [] {
    bool ok = TypedJson::Register<Prize>(
        "CodecTestPrize",
        [](TypedJson::Writer& w, const Prize& p) {
          w.Put("Cash", p.Cash);
          w.Put("Label", p.Label);
        },
        [](const TypedJson::Reader& r, Prize& p) {
          r.Get("Cash", p.Cash);
          r.Get("Label", p.Label);
        });
    // The call stands left of "&& ok" so that it runs even after an earlier failure; the other way
    // round, the rest would be skipped.
    ok = TypedJson::Register<Thing>("CodecTestThing", PutThing, GetThing) && ok;
    // Naming Thing as the base is what lets a Blade stand where a Thing pointer is expected, as in
    // Bag's Items.
    ok = TypedJson::Register<Blade, Thing>(
             "CodecTestBlade",
             [](TypedJson::Writer& w, const Blade& b) {
               PutThing(w, b);
               w.Put("Damage", b.Damage);
               w.Put("Range", b.Range);
               w.Put("EquipSlot", b.EquipSlot);
               w.Put("Prizes", b.Prizes);
             },
             [](const TypedJson::Reader& r, Blade& b) {
               GetThing(r, b);
               r.Get("Damage", b.Damage);
               r.Get("Range", b.Range);
               r.Get("EquipSlot", b.EquipSlot);
               r.Get("Prizes", b.Prizes);
             }) &&
         ok;
    ok = TypedJson::Register<Charm, Thing>(
             "CodecTestCharm",
             [](TypedJson::Writer& w, const Charm& c) {
               PutThing(w, c);
               w.Put("Luck", c.Luck);
               w.Put("Serial", c.Serial);
               w.Put("Until", c.Until);
             },
             [](const TypedJson::Reader& r, Charm& c) {
               GetThing(r, c);
               r.Get("Luck", c.Luck);
               r.Get("Serial", c.Serial);
               r.Get("Until", c.Until);
             }) &&
         ok;
    ok = TypedJson::Register<Bag>(
             "CodecTestBag",
             [](TypedJson::Writer& w, const Bag& b) {
               w.Put("Items", b.Items);
               w.Put("Stats", b.Stats);
               w.Put("Bonus", b.Bonus);
               w.Put("Counts", b.Counts);
               w.Put("Favourite", b.Favourite);
             },
             [](const TypedJson::Reader& r, Bag& b) {
               r.Get("Items", b.Items);
               r.Get("Stats", b.Stats);
               r.Get("Bonus", b.Bonus);
               r.Get("Counts", b.Counts);
               r.Get("Favourite", b.Favourite);
             }) &&
         ok;
    return ok;
  }();
  return registered;
}

class TypedJsonTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test works with a half-filled
  // registry.
  void SetUp() override { ASSERT_TRUE(RegisterRecords()); }

  static Bag SampleBag() {
    Bag bag;
    auto blade = std::make_unique<Blade>();
    blade->ID = "b1";
    blade->Damage = 40;
    blade->Range = 0.45f;
    blade->EquipSlot = Slot::FIRST;
    blade->Prizes.push_back({5, "gold"});
    auto charm = std::make_unique<Charm>();
    charm->ID = "c1";
    charm->IsLocked = true;
    // The value is 2^53 + 1; a codec that passed it through a double would give back a number
    // ending in 992.
    charm->Serial = 9007199254740993;  // not representable as a double
    charm->Until.ticks = 637000000000000000;
    bag.Items.push_back(std::move(blade));
    bag.Items.push_back(std::move(charm));
    // Inserted against alphabetical order, so a map that sorted its keys would give a different
    // text.
    bag.Stats["zeta"] = "1";
    bag.Stats["alpha"] = "2";
    bag.Bonus = {7, "Zażółć ☠"};
    bag.Counts = {1, 2};
    return bag;
  }
};

// The exact expected output. A list becomes an object with its type name and the elements under
// "$values", a map keeps its entries beside "$type", and a record's fields follow the order of its
// Put calls. Empty optionals and null pointers appear as null instead of being left out.
constexpr std::string_view kSampleText =
    R"({"$type":"CodecTestBag, Ashfang",)"
    R"("Items":{"$type":"List[[CodecTestThing, Ashfang]]","$values":[)"
    R"({"$type":"CodecTestBlade, Ashfang","ID":"b1","IsLocked":false,"Damage":40,"Range":0.45,"EquipSlot":3,)"
    R"("Prizes":{"$type":"List[[CodecTestPrize, Ashfang]]","$values":[{"$type":"CodecTestPrize, Ashfang","Cash":5,"Label":"gold"}]}},)"
    R"({"$type":"CodecTestCharm, Ashfang","ID":"c1","IsLocked":true,"Luck":null,"Serial":9007199254740993,"Until":"T637000000000000000"}]},)"
    R"("Stats":{"$type":"Dictionary[[String],[String]]","zeta":"1","alpha":"2"},)"
    R"("Bonus":{"$type":"CodecTestPrize, Ashfang","Cash":7,"Label":"Zażółć ☠"},)"
    R"("Counts":{"$type":"List[[Int32]]","$values":[1,2]},)"
    R"("Favourite":null})";

TEST_F(TypedJsonTest, WritesTypeNamesOnEveryRecordListAndMap) {
  std::string error;
  EXPECT_EQ(TypedJson::Serialize(SampleBag(), &error), kSampleText) << error;
}

TEST_F(TypedJsonTest, ReadsNestedRecordsBackAsTheirOwnTypes) {
  std::string error;
  const std::optional<Bag> bag = TypedJson::Deserialize<Bag>(kSampleText, &error);
  ASSERT_TRUE(bag) << error;
  ASSERT_EQ(bag->Items.size(), 2u);
  // The list is declared with Thing pointers, so a successful cast shows that the type name in the
  // text chose the object created.
  const auto* blade = dynamic_cast<const Blade*>(bag->Items[0].get());
  ASSERT_NE(blade, nullptr);
  EXPECT_EQ(blade->ID, "b1");
  // Compared exactly, since the written digits must lead back to the same float.
  EXPECT_EQ(blade->Range, 0.45f);
  EXPECT_EQ(blade->EquipSlot, Slot::FIRST);
  ASSERT_EQ(blade->Prizes.size(), 1u);
  EXPECT_EQ(blade->Prizes[0].Label, "gold");
  const auto* charm = dynamic_cast<const Charm*>(bag->Items[1].get());
  ASSERT_NE(charm, nullptr);
  EXPECT_TRUE(charm->IsLocked);
  EXPECT_EQ(charm->Luck, std::nullopt);
  EXPECT_EQ(charm->Serial, 9007199254740993);
  EXPECT_EQ(charm->Until.ticks, 637000000000000000);
  EXPECT_EQ(bag->Bonus.Label, "Zażółć ☠");
  EXPECT_EQ(bag->Counts, (std::vector<int>{1, 2}));
  EXPECT_EQ(bag->Favourite, nullptr);
  // Writing what was read gives the same text: nothing reordered, nothing lost.
  EXPECT_EQ(TypedJson::Serialize(*bag), kSampleText);
}

TEST_F(TypedJsonTest, StringMapsKeepInsertionOrder) {
  TypedJson::StringMap<int> stats;
  // Since C++17 the right side of an assignment is evaluated first, so size() is read before
  // stats[key] inserts: the first key gets 0, the second 1.
  for (const char* key : {"TOTAL_KILLS", "ACCURACY", "zz", "HEADSHOTS", "aa", "Ω"}) stats[key] = static_cast<int>(stats.size());
  const std::optional<std::string> text = TypedJson::Serialize(stats);
  ASSERT_TRUE(text);
  EXPECT_EQ(*text, R"({"$type":"Dictionary[[String],[Int32]]","TOTAL_KILLS":0,"ACCURACY":1,"zz":2,"HEADSHOTS":3,"aa":4,"Ω":5})");
  const auto back = TypedJson::Deserialize<TypedJson::StringMap<int>>(*text);
  ASSERT_TRUE(back);
  // Keys are collected by iterating, as a lookup by name would pass whatever the order.
  std::vector<std::string> keys;
  for (const auto& [key, value] : *back) keys.push_back(key);
  EXPECT_EQ(keys, (std::vector<std::string>{"TOTAL_KILLS", "ACCURACY", "zz", "HEADSHOTS", "aa", "Ω"}));
  EXPECT_EQ(back->at("HEADSHOTS"), 3);
}

TEST_F(TypedJsonTest, RefusesTypeNamesOutsideTheRegistry) {
  struct Case {
    const char* what;
    const char* text;
    const char* message;
  };
  // Two kinds of refusal are told apart by message. A record name that isn't in the registry
  // "names no registered type", while a registered record in the wrong place, or a container name
  // unlike the declared one, "cannot stand" there.
  const Case cases[] = {
      {"unknown record", R"({"$type":"System.Diagnostics.Process, System","Items":[]})", "names no registered type"},
      {"unknown list element", R"({"Items":[{"$type":"Evil, Ashfang","ID":"x"}]})", "names no registered type"},
      {"unknown pointer", R"({"Favourite":{"$type":"Evil, Ashfang"}})", "names no registered type"},
      {"record where a base belongs", R"({"Items":[{"$type":"CodecTestPrize, Ashfang"}]})", "cannot stand"},
      {"subtype stored by value", R"({"Bonus":{"$type":"CodecTestBlade, Ashfang"}})", "cannot stand"},
      {"foreign list", R"({"Items":{"$type":"List[[Evil, Ashfang]]","$values":[]}})", "cannot stand"},
      {"foreign map", R"({"Stats":{"$type":"Dictionary[[String],[Evil]]"}})", "cannot stand"},
      {"type name not a text", R"({"$type":5})", "must be a text"},
  };
  for (const Case& c : cases) {
    std::string error;
    EXPECT_EQ(TypedJson::Deserialize<Bag>(c.text, &error), std::nullopt) << c.what;
    EXPECT_NE(error.find(c.message), std::string::npos) << c.what << ": " << error;
  }
}

TEST_F(TypedJsonTest, RefusesValuesOfTheWrongKind) {
  // Each row breaks one expectation. 1099511627776 is 2^40, too large for an int, and 1e300 fits a
  // double but no float, so the range of the declared field counts.
  const char* texts[] = {
      R"({"Bonus":{"Cash":"5"}})",                  // text for a number
      R"({"Bonus":{"Cash":1099511627776}})",        // beyond 32 bits
      R"({"Bonus":{"Cash":1.5}})",                  // not whole
      R"({"Items":[{"$type":"CodecTestBlade, Ashfang","Range":1e300}]})",  // beyond a float
      R"({"Items":[{"IsLocked":1}]})",              // a number for a flag
      R"({"Items":7})",                             // a number for a list
      R"({"Items":{"$type":"List[[CodecTestThing, Ashfang]]"}})",  // no values
      R"({"Bonus":[1]})",                           // a list for a record
      R"({"Bonus":{"Cash":)",                       // cut short
      "null",
      "",
  };
  for (const char* text : texts) {
    std::string error;
    EXPECT_EQ(TypedJson::Deserialize<Bag>(text, &error), std::nullopt) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  // Deep nesting is refused without exhausting the stack.
  const std::string deep = "{\"Items\":" + std::string(200000, '[') + std::string(200000, ']') + "}";
  EXPECT_EQ(TypedJson::Deserialize<Bag>(deep), std::nullopt);
}

TEST_F(TypedJsonTest, ReadsTextsWithoutTypeNamesAsTheDeclaredTypes) {
  // The first item names no type and becomes a plain Thing, the second becomes a Charm. The
  // unknown member "Extra" is skipped, and Label, missing from the text, keeps its default.
  const auto bag = TypedJson::Deserialize<Bag>(
      R"({"Items":[{"ID":"plain"},{"$type":"CodecTestCharm, Ashfang","Luck":0.5}],"Bonus":{"Cash":3},"Extra":1})");
  ASSERT_TRUE(bag);
  ASSERT_EQ(bag->Items.size(), 2u);
  // typeid on a reference to a polymorphic type gives the type of the object itself, so this would
  // tell a derived object from a plain Thing.
  const Thing& first = *bag->Items[0];
  EXPECT_EQ(typeid(first), typeid(Thing));
  EXPECT_EQ(bag->Items[0]->ID, "plain");
  // Asserted before the reference cast below, which would throw on a mismatch.
  ASSERT_NE(dynamic_cast<const Charm*>(bag->Items[1].get()), nullptr);
  EXPECT_EQ(dynamic_cast<const Charm&>(*bag->Items[1]).Luck, 0.5);
  EXPECT_EQ(bag->Bonus.Cash, 3);
  EXPECT_EQ(bag->Bonus.Label, "");
}

TEST_F(TypedJsonTest, PlainJsonHasNoTypeNamesAndIgnoresThem) {
  const std::optional<std::string> plain = TypedJson::SerializeNoSettings(SampleBag());
  ASSERT_TRUE(plain);
  EXPECT_EQ(plain->find("$type"), std::string::npos);
  // Without type names a list is a bare array, with no wrapping object or "$values".
  EXPECT_NE(plain->find(R"("Items":[{"ID":"b1")"), std::string::npos);
  // The same unknown name is refused by Deserialize; here it is ignored and the declared type,
  // Thing, is created.
  const auto bag = TypedJson::DeserializeNoSettings<Bag>(R"({"Items":[{"$type":"Evil, Ashfang","ID":"x"}]})");
  ASSERT_TRUE(bag);
  const Thing& first = *bag->Items[0];
  EXPECT_EQ(typeid(first), typeid(Thing));
  EXPECT_EQ(bag->Items[0]->ID, "x");
}

TEST_F(TypedJsonTest, NonFiniteFloatsRoundTripAsTexts) {
  Charm charm;
  // JSON has no number for NaN, so it has to travel as the text "NaN" and be accepted back for a
  // double field.
  charm.Luck = std::nan("");
  const std::optional<std::string> text = TypedJson::Serialize(charm);
  ASSERT_TRUE(text);
  EXPECT_NE(text->find(R"("Luck":"NaN")"), std::string::npos);
  const auto back = TypedJson::Deserialize<Charm>(*text);
  ASSERT_TRUE(back);
  ASSERT_TRUE(back->Luck);
  // NaN isn't equal to itself, so a comparison with EXPECT_EQ would fail even on a correct result.
  EXPECT_TRUE(std::isnan(*back->Luck));
}

TEST_F(TypedJsonTest, RefusesWhatCannotBeWrittenFaithfully) {
  std::string error;
  EXPECT_EQ(TypedJson::Serialize(Unregistered{}, &error), std::nullopt);
  EXPECT_NE(error.find("not registered"), std::string::npos);
  TypedJson::StringMap<std::string> map;
  // As an entry this would collide with the member that carries the map's own type name, so
  // writing is refused.
  map["$type"] = "spoof";
  EXPECT_EQ(TypedJson::Serialize(map, &error), std::nullopt);
  EXPECT_EQ(TypedJson::Deserialize<Unregistered>(R"({"Value":1})", &error), std::nullopt);
}

TEST_F(TypedJsonTest, ANameOrTypeIsRegisteredOnce) {
  const auto put = [](TypedJson::Writer&, const Unregistered&) {};
  const auto get = [](const TypedJson::Reader&, Unregistered&) {};
  // Three separate reasons to refuse: here the name is taken, next the type is already registered
  // under another name, and last the name is empty.
  EXPECT_FALSE(TypedJson::Register<Unregistered>("CodecTestPrize", put, get));
  EXPECT_FALSE(TypedJson::Register<Prize>("CodecTestOther", [](TypedJson::Writer&, const Prize&) {},
                                          [](const TypedJson::Reader&, Prize&) {}));
  EXPECT_FALSE(TypedJson::Register<Unregistered>("", put, get));
  // The refused second registration must leave the first name of Prize in force.
  EXPECT_EQ(TypedJson::TypeName<Prize>(), "CodecTestPrize, Ashfang");
}

TEST_F(TypedJsonTest, NamesContainersAfterTheirElements) {
  // The pointer doesn't show in the name: a list of owned Things is named after Thing itself.
  EXPECT_EQ(TypedJson::TypeName<std::vector<std::unique_ptr<Thing>>>(), "List[[CodecTestThing, Ashfang]]");
  // Names nest, the inner list's name standing whole inside the map's. Stamp appears exactly as
  // its TypeName returns it, without the ending that registered records carry.
  EXPECT_EQ(TypedJson::TypeName<TypedJson::StringMap<std::vector<Stamp>>>(), "Dictionary[[String],[List[[Stamp]]]]");
  EXPECT_EQ(TypedJson::TypeName<std::vector<std::string>>(), "List[[String]]");
  EXPECT_EQ(TypedJson::TypeName<std::vector<double>>(), "List[[Double]]");
}

}  // namespace
