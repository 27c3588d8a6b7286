/*
 * Writes dates and time spans as JSON texts and reads them back for TypedJson. Reading throws
 * TypedJson::Error on a wrong JSON type or an unreadable text, and assigns the target only after
 * parsing has succeeded, so a failed read leaves it unchanged.
 */
#include "core/save/DateTimeJson.h"

#include "engine/Culture.h"

TypedJson::Json TypedJsonValue<engine::DateTime>::ToJson(const engine::DateTime& value) {
  return value.ToString("yyyy-MM-ddTHH:mm:ss.FFFFFFFK", engine::Culture::Invariant());
}

void TypedJsonValue<engine::DateTime>::FromJson(const TypedJson::Json& json, engine::DateTime& value) {
  // Null stands for the minimum date here, whereas the time span reader below rejects null as a
  // wrong type.
  if (json.is_null()) {
    value = engine::DateTime::MinValue();
    return;
  }
  if (!json.is_string()) throw TypedJson::Error("expected a date text, found " + std::string(json.type_name()));
  const auto parsed = engine::DateTime::ParseRoundTrip(json.get_ref<const std::string&>());
  if (!parsed) throw TypedJson::Error("\"" + json.get_ref<const std::string&>() + "\" is not a date");
  value = *parsed;
}

TypedJson::Json TypedJsonValue<engine::TimeSpan>::ToJson(const engine::TimeSpan& value) { return value.ToString(); }

void TypedJsonValue<engine::TimeSpan>::FromJson(const TypedJson::Json& json, engine::TimeSpan& value) {
  if (!json.is_string()) throw TypedJson::Error("expected a span text, found " + std::string(json.type_name()));
  const auto parsed = engine::TimeSpan::Parse(json.get_ref<const std::string&>());
  if (!parsed) throw TypedJson::Error("\"" + json.get_ref<const std::string&>() + "\" is not a time span");
  value = *parsed;
}
