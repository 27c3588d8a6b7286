/*
 * Gives objects a fresh life token and an instance id counted up from 1, and clears the token on
 * destruction.
 */
#include "engine/Object.h"

#include <atomic>

namespace engine {
namespace {
std::atomic<std::uint64_t> g_nextInstanceId{1};
}  // namespace

Object::Object()
    : life_(std::make_shared<detail::LifeToken>()),
      instanceId_(g_nextInstanceId.fetch_add(1, std::memory_order_relaxed)) {}

Object::Object(const Object& /*other*/) : Object() {}

Object::~Object() { life_->alive = false; }

}  // namespace engine
