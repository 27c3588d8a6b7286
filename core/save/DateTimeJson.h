#pragma once

#include "core/save/TypedJson.h"
#include "engine/DateTime.h"
#include "engine/TimeSpan.h"

#include <string>

// Dates and spans inside typed JSON, as the stored records keep them: a date as ISO 8601 text
// with the fraction trimmed and the kind marked ("0001-01-01T00:00:00",
// "2024-05-01T12:00:00.5Z"), a span in its constant form ("1.03:00:00").
template <>
struct TypedJsonValue<engine::DateTime> {
  static std::string TypeName() { return "DateTime"; }
  static TypedJson::Json ToJson(const engine::DateTime& value);
  static void FromJson(const TypedJson::Json& json, engine::DateTime& value);
};

template <>
struct TypedJsonValue<engine::TimeSpan> {
  static std::string TypeName() { return "TimeSpan"; }
  static TypedJson::Json ToJson(const engine::TimeSpan& value);
  static void FromJson(const TypedJson::Json& json, engine::TimeSpan& value);
};
