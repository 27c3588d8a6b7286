#include "engine/Log.h"

int main() {
  engine::Log::Info("ashfang: starting");
  return 0;
}
