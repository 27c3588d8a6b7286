/*
 * Registers how a Reward is written to and read from typed JSON: one callback puts its eight
 * fields under fixed keys, the other fills a Reward from the same keys, and a once_flag lets only
 * the first call register.
 */
#include "core/player/Reward.h"

#include "core/save/TypedJson.h"
#include "engine/Log.h"

#include <mutex>

void Reward::RegisterType() {
  static std::once_flag once;
  std::call_once(once, [] {
    const bool ok = TypedJson::Register<Reward>(
        "Reward",
        [](TypedJson::Writer& w, const Reward& r) {
          w.Put("ID", r.ID);
          w.Put("XP", r.XP);
          w.Put("Cash", r.Cash);
          w.Put("Gold", r.Gold);
          w.Put("RewardItem", r.RewardItem);
          w.Put("AmountItem", r.AmountItem);
          w.Put("_items", r._items);
          w.Put("IsCollected", r.IsCollected);
        },
        [](const TypedJson::Reader& reader, Reward& r) {
          // A renamed key has to change in both callbacks, or the value written is no longer
          // found.
          reader.Get("ID", r.ID);
          reader.Get("XP", r.XP);
          reader.Get("Cash", r.Cash);
          reader.Get("Gold", r.Gold);
          reader.Get("RewardItem", r.RewardItem);
          reader.Get("AmountItem", r.AmountItem);
          reader.Get("_items", r._items);
          reader.Get("IsCollected", r.IsCollected);
        });
    if (!ok) engine::Log::Error("Reward: the record could not be registered");
  });
}
