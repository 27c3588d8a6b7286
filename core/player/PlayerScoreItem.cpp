#include "core/player/PlayerScoreItem.h"

#include "core/save/TypedJson.h"

#include <mutex>

void PlayerScoreItem::RegisterJson() {
  static std::once_flag once;
  std::call_once(once, [] {
    TypedJson::Register<PlayerScoreItem>(
        "PlayerScoreItem",
        [](TypedJson::Writer& w, const PlayerScoreItem& s) {
          w.Put("Type", s.Type);
          w.Put("ItemValue", s.ItemValue.value());
          w.Put("ScoreXP", s.ScoreXP.value());
          w.Put("CashReward", s.CashReward.value());
        },
        [](const TypedJson::Reader& r, PlayerScoreItem& s) {
          int v = 0;
          r.Get("Type", s.Type);
          if (r.Get("ItemValue", v)) s.ItemValue = v;
          if (r.Get("ScoreXP", v)) s.ScoreXP = v;
          if (r.Get("CashReward", v)) s.CashReward = v;
        });
  });
}
