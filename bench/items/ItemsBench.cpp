// The player record over an inventory of 200 items: building it from the store and the title
// data, saving it, and one item operation, beside a plain parse and dump of the same inventory
// JSON in the same run. The last lines give each as a multiple of that plain parse and dump, so
// the cost of reading and rewriting whole lists stays visible.

#include <benchmark/benchmark.h>

#include "bench/common/TimedReporter.h"
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/items/CustomizationInfo.h"
#include "core/items/EncryptedList.h"
#include "core/items/ItemOperation.h"
#include "core/items/PickupInfo.h"
#include "core/save/SaveManager.h"
#include "core/TitleData.h"
#include "core/player/UserInfo.h"
#include "core/items/WeaponInfo.h"
#include "engine/Culture.h"
#include "engine/Log.h"

namespace {

// Serves both as the registered name and as the key RatioReporter looks up, so the two cannot
// drift apart.
constexpr std::string_view kBaseline = "Plain JSON: parse and dump of the inventory";

// Builds 100 weapons at even indexes and 100 pickups at odd ones. The values depend only on the
// index, so each run measures the same inventory.
std::string Inventory() {
  ItemList items;
  for (int i = 0; i < 200; ++i) {
    if (i % 2 == 0) {
      auto weapon = std::make_shared<WeaponInfo>();
      weapon->ID = "weapon_" + std::to_string(i);
      weapon->Name = "Weapon " + std::to_string(i);
      weapon->Icon = "icon_" + std::to_string(i);
      // Weapons have even indexes, so this locks every second one: weapon_0 and weapon_4 are
      // locked, weapon_2 is not.
      weapon->IsLocked = i % 4 == 0;
      weapon->IsUpgradable = true;
      weapon->MaxUpgradeRank = 5;
      weapon->UpgradePrice = 1000 * i;
      weapon->UpgradeMultiplier = 1.07;
      weapon->Damage = 20 + i % 100;
      weapon->Ammo = 120;
      weapon->ReloadTime = 55.5f;
      weapon->FireRate = 80;
      items.push_back(weapon);
    } else {
      auto pickup = std::make_shared<PickupInfo>();
      pickup->ID = "pickup_" + std::to_string(i);
      pickup->Name = "Pickup " + std::to_string(i);
      pickup->Type = static_cast<PickupType>(i % 20);
      pickup->Value = 100 + i;
      pickup->PriceGold = 3;
      pickup->OwnedAmount = i % 7;
      pickup->IsExpirable = i % 3 == 0;
      // Three offers per pickup make the nested lists part of the cost; only the last has a time
      // span.
      pickup->VirtualItems = std::vector<VirtualItem>{{1, 3, {}}, {5, 12, {}}, {0, 40, engine::TimeSpan::FromHours(24)}};
      items.push_back(pickup);
    }
  }
  return *EncryptedList::Serialize(items);
}

struct Setup {
  // Initialized before the constructor body runs, so the body can give the same text to the title
  // data and to the store.
  std::string inventory = Inventory();
  Setup() {
    engine::Log::SetMinimumLevel(engine::LogLevel::Error);
    engine::Culture::SetCurrent(engine::Culture::EnUS());
    TitleData::Set("cash", "8000");
    TitleData::Set("gold", "15");
    TitleData::Set("health", "300");
    TitleData::Set("inventory_new", inventory);
    auto hat = std::make_shared<CustomizationInfo>();
    hat->ID = "Boonie";
    TitleData::Set("customization", *EncryptedList::Serialize({hat}));
    TitleData::Set("lvl_up_data", R"({"$type":"List[[LevelUp, Ashfang]]","$values":[)"
                                  R"({"$type":"LevelUp, Ashfang","LvlBetweenLower":1,"LvlBetweenUpper":100,"RetVal":1000,"RandomAdd":100}]})");
    ResetStore();
  }
  // The UserInfo benchmarks call this before their loops, so each begins from the same stored
  // values whatever an earlier one saved.
  void ResetStore() const {
    SaveManager::InitCloud(std::map<std::string, std::string>{{"inventory", inventory}, {"cash", "500"}, {"lvl", "3"}});
  }
};

// The setup runs on first use. Each benchmark calls this ahead of its loop, so the cost stays out
// of the timings.
const Setup& Shared() {
  static const Setup setup;
  return setup;
}

// Uses ordered_json, which keeps the keys in their original order, and counts one parse plus one
// dump as the unit for the ratios.
void PlainParseAndDump(benchmark::State& state) {
  const std::string& text = Shared().inventory;
  for (auto _ : state) {
    const auto json = nlohmann::ordered_json::parse(text);
    benchmark::DoNotOptimize(json.dump());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}

// The record is created and destroyed inside the loop, so both are timed. Reading Cash gives the
// compiler a result it must keep.
void BuildRecord(benchmark::State& state) {
  Shared().ResetStore();
  for (auto _ : state) {
    UserInfo player;
    benchmark::DoNotOptimize(player.Cash.value());
  }
}

// The record is built once outside the loop, so only the saving is timed.
void SaveRecord(benchmark::State& state) {
  Shared().ResetStore();
  UserInfo player;
  for (auto _ : state) player.SaveInstanceToDisk(false);
}

void UpdateOneItem(benchmark::State& state) {
  Shared().ResetStore();
  UserInfo player;
  // The target weapon_100 exists because even indexes are weapons. One record receives all the
  // updates, so their effects carry over from one iteration to the next.
  const ItemOperation op(ItemOperationType::INCREMENT_AMMO, 1);
  for (auto _ : state) player.UpdateItem("weapon_100", op);
}

class RatioReporter : public TimedReporter {
 protected:
  void Summarise(std::ostream& out, const std::map<std::string, double>& times) override {
    const auto base = times.find(std::string(kBaseline));
    // A filter can leave the baseline out, and then no ratios are printed. Otherwise 6 ms against
    // a 2 ms baseline prints 3x.
    if (base == times.end() || base->second <= 0) return;
    for (const auto& [name, time] : times) {
      if (name == kBaseline) continue;
      out << name << ": " << time / base->second << "x a plain parse and dump of the inventory\n";
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Registered by hand rather than with the macro, so that the names can be readable text and the
  // baseline can use the shared constant.
  benchmark::RegisterBenchmark(std::string(kBaseline).c_str(), PlainParseAndDump);
  benchmark::RegisterBenchmark("UserInfo: construction (200 items)", BuildRecord);
  benchmark::RegisterBenchmark("UserInfo: SaveInstanceToDisk (200 items)", SaveRecord);
  benchmark::RegisterBenchmark("UserInfo: one UpdateItem (200 items)", UpdateOneItem);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
