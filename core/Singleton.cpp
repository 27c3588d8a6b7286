/*
 * Turns a type into readable text and reports how a search for a singleton ended.
 * Singleton<T>::Instance() calls exactly one of the three reporters after each search, and none
 * while its cached instance lives.
 */
#include "core/Singleton.h"

#include "core/Helpers.h"
#include "engine/Log.h"

#include <cstdlib>
#include <cxxabi.h>
#include <memory>

namespace singleton_detail {

std::string TypeName(const std::type_info& type) {
  int status = 0;
  // __cxa_demangle returns a malloc'ed buffer, so it has to be released with free, not delete.
  const std::unique_ptr<char, decltype(&std::free)> demangled(
      abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
  // If demangling fails, the raw type name still identifies the type in the message.
  return status == 0 && demangled ? std::string(demangled.get()) : std::string(type.name());
}

void ReportMany(const std::string& firstName) {
  engine::Log::Error(
      "[Singleton] Something went really wrong  - there should never be more than 1 singleton! Reopenning the "
      "scene might fix it. Object name: " +
      firstName);
}

void ReportNone(const std::string& typeName) {
  engine::Log::Error("Singleton of " + typeName + " doesn't belong in this scene.");
}

void ReportFound(const std::string& name) { Helpers::DebugLog("[Singleton] Using instance already created: " + name); }

}  // namespace singleton_detail
