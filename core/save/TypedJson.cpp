/*
 * Holds the one registry of record types and the parts of encoding that need no template.
 * Registration runs CanAdd and then Add under one exclusive lock, while look-ups share it.
 * EncodeRecord finds the entry for a type and lets its write function fill a JSON object through a
 * Writer, which comes back here for nested records.
 */
#include "core/save/TypedJson.h"

#include <map>

#include "engine/Log.h"

// byType owns the entries and byTag borrows them; each sits behind a unique_ptr, so its address
// survives a rehash.
struct TypedJson::Store {
  std::shared_mutex mutex;
  std::unordered_map<std::type_index, std::unique_ptr<const RecordEntry>> byType;
  std::map<std::string, const RecordEntry*, std::less<>> byTag;
};

TypedJson::Store& TypedJson::Storage() {
  static Store store;
  return store;
}

std::shared_mutex& TypedJson::RegistryMutex() { return Storage().mutex; }

const TypedJson::RecordEntry* TypedJson::FindRecord(std::type_index type) {
  Store& store = Storage();
  std::shared_lock lock(store.mutex);
  const auto it = store.byType.find(type);
  return it == store.byType.end() ? nullptr : it->second.get();
}

const TypedJson::RecordEntry* TypedJson::FindRecordByTag(std::string_view tag) {
  Store& store = Storage();
  std::shared_lock lock(store.mutex);
  const auto it = store.byTag.find(tag);
  return it == store.byTag.end() ? nullptr : it->second;
}

bool TypedJson::CanAdd(std::type_index type, const std::string& tag) {
  // Calling FindRecord here instead would lock the shared_mutex twice in one thread, which is
  // undefined behaviour.
  const Store& store = Storage();
  return !store.byType.contains(type) && !store.byTag.contains(tag);
}

void TypedJson::Add(std::type_index type, std::unique_ptr<RecordEntry> entry) {
  Store& store = Storage();
  // Taken before the move below, which leaves entry null.
  const RecordEntry* added = entry.get();
  store.byType.emplace(type, std::move(entry));
  store.byTag.emplace(added->tag, added);
}

std::string TypedJson::RecordTag(std::string_view name) {
  return std::string(name) + ", " + std::string(ASSEMBLY_NAME);
}

void TypedJson::Warn(std::string_view text) { engine::Log::Warning(text); }

std::string TypedJson::UnknownTypeMessage(std::string_view tag, std::string_view expected) {
  if (tag.empty()) return "the object has no \"$type\" where " + std::string(expected) + " belongs";
  // List and map tags are built by TypeName, not registered, so the prefix tests give them the
  // second message.
  if (FindRecordByTag(tag) == nullptr && !tag.starts_with("List[[") && !tag.starts_with("Dictionary[[")) {
    return "\"$type\" \"" + std::string(tag) + "\" names no registered type";
  }
  return "\"$type\" \"" + std::string(tag) + "\" cannot stand where " + std::string(expected) + " belongs";
}

std::string_view TypedJson::TagOf(const Json& object) {
  const auto it = object.find(TYPE);
  if (it == object.end()) return {};
  if (!it->is_string()) throw Error("\"$type\" must be a text");
  return it->get_ref<const std::string&>();
}

TypedJson::Json TypedJson::EncodeRecord(std::type_index type, const void* object, bool typed) {
  const RecordEntry* entry = FindRecord(type);
  if (!entry) throw Error(std::string("the type ") + type.name() + " is not registered");
  Json json = Json::object();
  // Goes in before the members because ordered_json keeps insertion order.
  if (typed) json[std::string(TYPE)] = entry->tag;
  Writer writer(json, typed);
  entry->write(writer, object);
  return json;
}
