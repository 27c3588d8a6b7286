/*
 * Registers the quest task types with TypedJson, giving each a name and a pair of functions that
 * write and read its fields. Call RegisterTypes as often as needed: the first call does the work
 * and later ones change nothing.
 */
#include "missions/quests/BaseTask.h"

#include "core/save/TypedJson.h"
#include "engine/Log.h"

#include <mutex>

void BaseTask::RegisterTypes() {
  static std::once_flag once;
  // Callers on several threads wait here until the first one has finished registering.
  std::call_once(once, [] {
    // The base has no fields of its own to store, so both functions are empty; the types below
    // name it as their base.
    bool ok = TypedJson::Register<BaseTask>(
        "BaseTask", [](TypedJson::Writer&, const BaseTask&) {}, [](const TypedJson::Reader&, BaseTask&) {});
    // The registration stands before `&& ok`, so it runs even after an earlier failure, and one
    // failed type does not keep the others out.
    ok = TypedJson::Register<KillAmountTask, BaseTask>(
        "KillAmountTask",
        [](TypedJson::Writer& w, const KillAmountTask& t) {
          w.Put("ToKill", t.ToKill);
          w.Put("Killed", t.Killed);
          w.Put("Task", t.Task);
        },
        [](const TypedJson::Reader& r, KillAmountTask& t) {
          // The keys and field types must match those in the writer above, or a stored value is
          // not found again.
          r.Get("ToKill", t.ToKill);
          r.Get("Killed", t.Killed);
          r.Get("Task", t.Task);
        }) &&
         ok;
    ok = TypedJson::Register<SurviveTimeTask, BaseTask>(
             "SurviveTimeTask",
             [](TypedJson::Writer& w, const SurviveTimeTask& t) {
               w.Put("Task", t.Task);
               w.Put("SurviveTimeSeconds", t.SurviveTimeSeconds);
             },
             [](const TypedJson::Reader& r, SurviveTimeTask& t) {
               r.Get("Task", t.Task);
               r.Get("SurviveTimeSeconds", t.SurviveTimeSeconds);
             }) &&
         ok;
    ok = TypedJson::Register<CollectTask, BaseTask>(
             "CollectTask",
             [](TypedJson::Writer& w, const CollectTask& t) {
               w.Put("ToCollect", t.ToCollect);
               w.Put("Amount", t.Amount);
               w.Put("Collected", t.Collected);
             },
             [](const TypedJson::Reader& r, CollectTask& t) {
               r.Get("ToCollect", t.ToCollect);
               r.Get("Amount", t.Amount);
               r.Get("Collected", t.Collected);
             }) &&
         ok;
    ok = TypedJson::Register<ArenaTask, BaseTask>(
             "ArenaTask",
             [](TypedJson::Writer& w, const ArenaTask& t) {
               w.Put("MaxWaves", t.MaxWaves);
               w.Put("CurrentWave", t.CurrentWave);
               w.Put("Task", t.Task);
             },
             [](const TypedJson::Reader& r, ArenaTask& t) {
               r.Get("MaxWaves", t.MaxWaves);
               r.Get("CurrentWave", t.CurrentWave);
               r.Get("Task", t.Task);
             }) &&
         ok;
    // A failure is only logged, and call_once does not try again.
    if (!ok) engine::Log::Error("BaseTask: the task records could not all be registered");
  });
}
