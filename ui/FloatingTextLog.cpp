/*
 * Keeps the records as a service of the current engine rather than in a global list. With no
 * current engine, recording and clearing do nothing and the list reads as empty.
 */
#include "ui/FloatingTextLog.h"

#include "engine/Engine.h"

namespace ui {

namespace {
struct Records {
  std::vector<FloatingTextRecord> all;
};
Records* Current() {
  return engine::Engine::HasCurrent() ? &engine::Engine::Current().Service<Records>() : nullptr;
}
}  // namespace

void FloatingTextLog::Record(FloatingTextRecord record) {
  if (Records* r = Current()) r->all.push_back(std::move(record));
}

std::vector<FloatingTextRecord> FloatingTextLog::All() {
  const Records* r = Current();
  return r ? r->all : std::vector<FloatingTextRecord>{};
}

void FloatingTextLog::Clear() {
  if (Records* r = Current()) r->all.clear();
}

}  // namespace ui
