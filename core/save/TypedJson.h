#pragma once

#include <charconv>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <shared_mutex>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

// Value types that are not records (dates, spans, engine vectors) are taught to the serialiser
// by specialising this template before they are first serialised:
//
//   template <> struct TypedJsonValue<Stamp> {
//     static std::string TypeName();                               // its name inside list and map tags
//     static TypedJson::Json ToJson(const Stamp& value);
//     static void FromJson(const TypedJson::Json& json, Stamp& value);  // throws TypedJson::Error
//   };
template <class T, class = void>
struct TypedJsonValue {};

// JSON with type names, as the save store keeps objects: single-line JSON in which every record
// starts with a "$type" member naming its type, a list is {"$type": ..., "$values": [...]} and a
// text-keyed map is {"$type": ..., "key": value, ...} in insertion order.
//
// Only record types registered here are ever built from a text: a "$type" that names no
// registered type, or a type that cannot stand where it appears, is an error. Errors never leave
// Serialize and Deserialize as exceptions; they answer none and give the message.
//
// Supported values: bool, integers, floats, enumerations (as integers), std::string,
// std::optional, std::vector, StringMap (text keys, insertion order), registered records by value
// and through std::unique_ptr / std::shared_ptr (polymorphic: the pointee's dynamic type is
// written and the "$type" picks the type read back), and TypedJsonValue specialisations.
class TypedJson {
 public:
  using Json = nlohmann::ordered_json;
  template <class V>
  using StringMap = nlohmann::ordered_map<std::string, V>;

  // Record type names are "<name>, <ASSEMBLY_NAME>".
  static constexpr std::string_view ASSEMBLY_NAME = "Ashfang";
  static constexpr std::string_view TYPE = "$type";
  static constexpr std::string_view VALUES = "$values";

  class Error : public std::runtime_error {
   public:
    using std::runtime_error::runtime_error;
  };

  // The members of one record being written.
  class Writer {
   public:
    template <class V>
    void Put(std::string_view name, const V& value) {
      if (name == TYPE) throw Error("a member cannot be called \"$type\"");
      object_[std::string(name)] = Encode(value, typed_);
    }
    bool Typed() const { return typed_; }

   private:
    friend class TypedJson;
    Writer(Json& object, bool typed) : object_(object), typed_(typed) {}
    Json& object_;
    bool typed_;
  };

  // The members of one record being read. A member that is absent leaves the field as it is; a
  // member of the wrong kind is an error.
  class Reader {
   public:
    template <class V>
    bool Get(std::string_view name, V& value) const {
      const auto it = object_.find(name);
      if (it == object_.end()) return false;
      Decode(*it, value, typed_);
      return true;
    }
    bool Has(std::string_view name) const { return object_.contains(name); }
    bool Typed() const { return typed_; }

   private:
    friend class TypedJson;
    Reader(const Json& object, bool typed) : object_(object), typed_(typed) {}
    const Json& object_;
    bool typed_;
  };

  template <class T>
  using WriteFunction = std::function<void(Writer&, const T&)>;
  template <class T>
  using ReadFunction = std::function<void(const Reader&, T&)>;

  TypedJson() = delete;

  // Registers record type T under "<name>, Ashfang". Bases are the record types T may be read as
  // through a pointer (each a base of T with a virtual destructor). A name or type registered
  // before is refused (logged, false). Register at start-up, before the type is first read.
  template <class T, class... Bases>
  static bool Register(std::string_view name, WriteFunction<T> write, ReadFunction<T> read);

  // The "$type" text of T: "List[[<element>]]", "Dictionary[[String],[<value>]]", a record's
  // registered name, or a simple name ("Int32", "String", ...). Throws Error for an unregistered
  // record.
  template <class T>
  static std::string TypeName();

  template <class T>
  static std::optional<std::string> Serialize(const T& value, std::string* error = nullptr) {
    return SerializeAs(value, true, error);
  }
  template <class T>
  static std::optional<T> Deserialize(std::string_view text, std::string* error = nullptr) {
    return DeserializeAs<T>(text, true, error);
  }
  // Plain JSON: no type names written, none needed or checked on reading.
  template <class T>
  static std::optional<std::string> SerializeNoSettings(const T& value, std::string* error = nullptr) {
    return SerializeAs(value, false, error);
  }
  template <class T>
  static std::optional<T> DeserializeNoSettings(std::string_view text, std::string* error = nullptr) {
    return DeserializeAs<T>(text, false, error);
  }

 private:
  struct RecordEntry {
    std::string tag;
    std::function<void(Writer&, const void*)> write;
    std::function<void(const Reader&, void*)> read;
  };

  template <class B>
  using Factory = std::function<std::unique_ptr<B>(const Reader&)>;

  // Registry, guarded by one lock; entries are never changed or removed once added.
  struct Store;
  static Store& Storage();
  static std::shared_mutex& RegistryMutex();
  static const RecordEntry* FindRecord(std::type_index type);      // takes the lock
  static const RecordEntry* FindRecordByTag(std::string_view tag);  // takes the lock
  // Called with the lock held exclusively.
  static bool CanAdd(std::type_index type, const std::string& tag);
  static void Add(std::type_index type, std::unique_ptr<RecordEntry> entry);

  template <class B>
  static std::unordered_map<std::string, Factory<B>>& Factories() {
    static std::unordered_map<std::string, Factory<B>> factories;
    return factories;
  }

  static std::string UnknownTypeMessage(std::string_view tag, std::string_view expected);
  static std::string RecordTag(std::string_view name);
  static void Warn(std::string_view text);

  template <class T>
  struct Shape {
    static constexpr bool optional = false, vector = false, map = false, pointer = false;
  };
  template <class U>
  struct Shape<std::optional<U>> {
    static constexpr bool optional = true, vector = false, map = false, pointer = false;
    using Inner = U;
  };
  template <class U, class A>
  struct Shape<std::vector<U, A>> {
    static constexpr bool optional = false, vector = true, map = false, pointer = false;
    using Inner = U;
  };
  template <class U>
  struct Shape<StringMap<U>> {
    static constexpr bool optional = false, vector = false, map = true, pointer = false;
    using Inner = U;
  };
  template <class U>
  struct Shape<std::unique_ptr<U>> {
    static constexpr bool optional = false, vector = false, map = false, pointer = true;
    using Inner = U;
  };
  template <class U>
  struct Shape<std::shared_ptr<U>> {
    static constexpr bool optional = false, vector = false, map = false, pointer = true;
    using Inner = U;
  };

  template <class T>
  static constexpr bool kHasValueTraits = requires(const T& v, const Json& j, T& out) {
    { TypedJsonValue<T>::ToJson(v) };
    { TypedJsonValue<T>::FromJson(j, out) };
    { TypedJsonValue<T>::TypeName() };
  };

  template <class T>
  static constexpr bool kIsRecord = !kHasValueTraits<T> && std::is_class_v<T> && !std::is_same_v<T, std::string> &&
                                    !Shape<T>::optional && !Shape<T>::vector && !Shape<T>::map && !Shape<T>::pointer;

  template <class T>
  static std::optional<std::string> SerializeAs(const T& value, bool typed, std::string* error);
  template <class T>
  static std::optional<T> DeserializeAs(std::string_view text, bool typed, std::string* error);

  template <class T>
  static Json Encode(const T& value, bool typed);
  template <class T>
  static void Decode(const Json& json, T& out, bool typed);

  template <class F>
  static Json EncodeFloat(F value);
  template <class F>
  static void DecodeFloat(const Json& json, F& out);
  template <class I>
  static void DecodeInteger(const Json& json, I& out);
  template <class I>
  static std::string IntegerName();

  static Json EncodeRecord(std::type_index type, const void* object, bool typed);
  template <class T>
  static void DecodeRecord(const Json& json, T& out, bool typed);
  template <class T>
  static void DecodePointer(const Json& json, T& out, bool typed);
  // The "$type" of an object, or empty when it has none.
  static std::string_view TagOf(const Json& object);
};

// ---------------------------------------------------------------------------------------------

template <class T, class... Bases>
bool TypedJson::Register(std::string_view name, WriteFunction<T> write, ReadFunction<T> read) {
  static_assert(kIsRecord<T>, "only record types are registered");
  static_assert(std::is_default_constructible_v<T>, "records are built empty and then filled");
  static_assert((std::is_base_of_v<Bases, T> && ...), "each base must be a base of the record");
  static_assert((std::has_virtual_destructor_v<Bases> && ...), "a record read through a base pointer needs a virtual destructor");
  if (name.empty() || !write || !read) {
    Warn("TypedJson: a record needs a name and both functions");
    return false;
  }
  const std::string tag = RecordTag(name);
  auto entry = std::make_unique<RecordEntry>();
  entry->tag = tag;
  entry->write = [write](Writer& w, const void* object) { write(w, *static_cast<const T*>(object)); };
  entry->read = [read](const Reader& r, void* object) { read(r, *static_cast<T*>(object)); };

  std::unique_lock lock(RegistryMutex());
  if (!CanAdd(std::type_index(typeid(T)), tag)) {
    lock.unlock();
    Warn("TypedJson: \"" + tag + "\" or its type is registered already");
    return false;
  }
  Add(std::type_index(typeid(T)), std::move(entry));
  auto make = [read]<class B>(std::type_identity<B>) {
    return Factory<B>([read](const Reader& r) -> std::unique_ptr<B> {
      auto object = std::make_unique<T>();
      read(r, *object);
      return object;
    });
  };
  Factories<T>().emplace(tag, make(std::type_identity<T>{}));
  (Factories<Bases>().emplace(tag, make(std::type_identity<Bases>{})), ...);
  return true;
}

template <class I>
std::string TypedJson::IntegerName() {
  constexpr bool sign = std::is_signed_v<I>;
  switch (sizeof(I)) {
    case 1: return sign ? "SByte" : "Byte";
    case 2: return sign ? "Int16" : "UInt16";
    case 4: return sign ? "Int32" : "UInt32";
    default: return sign ? "Int64" : "UInt64";
  }
}

template <class T>
std::string TypedJson::TypeName() {
  if constexpr (kHasValueTraits<T>) {
    return TypedJsonValue<T>::TypeName();
  } else if constexpr (std::is_same_v<T, bool>) {
    return "Boolean";
  } else if constexpr (std::is_enum_v<T>) {
    return IntegerName<std::underlying_type_t<T>>();
  } else if constexpr (std::is_integral_v<T>) {
    return IntegerName<T>();
  } else if constexpr (std::is_same_v<T, float>) {
    return "Single";
  } else if constexpr (std::is_floating_point_v<T>) {
    return "Double";
  } else if constexpr (std::is_same_v<T, std::string>) {
    return "String";
  } else if constexpr (Shape<T>::optional || Shape<T>::pointer) {
    return TypeName<typename Shape<T>::Inner>();
  } else if constexpr (Shape<T>::vector) {
    return "List[[" + TypeName<typename Shape<T>::Inner>() + "]]";
  } else if constexpr (Shape<T>::map) {
    return "Dictionary[[String],[" + TypeName<typename Shape<T>::Inner>() + "]]";
  } else {
    static_assert(kIsRecord<T>, "unsupported type");
    const RecordEntry* entry = FindRecord(std::type_index(typeid(T)));
    if (!entry) throw Error(std::string("the type ") + typeid(T).name() + " is not registered");
    return entry->tag;
  }
}

template <class T>
std::optional<std::string> TypedJson::SerializeAs(const T& value, bool typed, std::string* error) {
  try {
    return Encode(value, typed).dump(-1, ' ', false, Json::error_handler_t::replace);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

template <class T>
std::optional<T> TypedJson::DeserializeAs(std::string_view text, bool typed, std::string* error) {
  try {
    const Json json = Json::parse(text);
    if (json.is_null()) throw Error("the text holds null");
    std::optional<T> result(std::in_place);
    Decode(json, *result, typed);
    return result;
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return std::nullopt;
  }
}

template <class F>
TypedJson::Json TypedJson::EncodeFloat(F value) {
  if (std::isnan(value)) return "NaN";
  if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
  if constexpr (std::is_same_v<F, float>) {
    // Widening 0.45f gives 0.449999988079071; the shortest text of the float reads back as the
    // same float and writes as 0.45.
    char text[32];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    double widened = 0;
    std::from_chars(text, end, widened);
    return widened;
  } else {
    return static_cast<double>(value);
  }
}

template <class F>
void TypedJson::DecodeFloat(const Json& json, F& out) {
  if (json.is_number()) {
    const double value = json.get<double>();
    if (std::is_same_v<F, float> && std::isfinite(value) &&
        std::fabs(value) > static_cast<double>(std::numeric_limits<float>::max())) {
      throw Error("the number " + json.dump() + " is out of range");
    }
    out = static_cast<F>(value);
    return;
  }
  if (json.is_string()) {
    const std::string& text = json.get_ref<const std::string&>();
    if (text == "NaN") return void(out = std::numeric_limits<F>::quiet_NaN());
    if (text == "Infinity") return void(out = std::numeric_limits<F>::infinity());
    if (text == "-Infinity") return void(out = -std::numeric_limits<F>::infinity());
  }
  throw Error("expected a number, found " + std::string(json.type_name()));
}

template <class I>
void TypedJson::DecodeInteger(const Json& json, I& out) {
  using Limits = std::numeric_limits<I>;
  if (json.is_number_unsigned()) {
    const auto value = json.get<std::uint64_t>();
    if (value > static_cast<std::uint64_t>(Limits::max())) throw Error("the number " + json.dump() + " is out of range");
    out = static_cast<I>(value);
  } else if (json.is_number_integer()) {
    const auto value = json.get<std::int64_t>();
    if (std::cmp_less(value, Limits::min()) || std::cmp_greater(value, Limits::max())) {
      throw Error("the number " + json.dump() + " is out of range");
    }
    out = static_cast<I>(value);
  } else if (json.is_number_float()) {
    const double value = json.get<double>();
    if (value != std::trunc(value) || !(value >= static_cast<double>(Limits::min())) ||
        !(value <= static_cast<double>(Limits::max()))) {
      throw Error("the number " + json.dump() + " is not a whole number in range");
    }
    out = static_cast<I>(value);
  } else {
    throw Error("expected a whole number, found " + std::string(json.type_name()));
  }
}

template <class T>
TypedJson::Json TypedJson::Encode(const T& value, bool typed) {
  if constexpr (kHasValueTraits<T>) {
    return TypedJsonValue<T>::ToJson(value);
  } else if constexpr (std::is_same_v<T, bool>) {
    return Json(value);
  } else if constexpr (std::is_enum_v<T>) {
    return Json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (std::is_integral_v<T>) {
    return Json(value);
  } else if constexpr (std::is_floating_point_v<T>) {
    return EncodeFloat(value);
  } else if constexpr (std::is_same_v<T, std::string>) {
    return Json(value);
  } else if constexpr (Shape<T>::optional) {
    return value ? Encode(*value, typed) : Json(nullptr);
  } else if constexpr (Shape<T>::vector) {
    Json values = Json::array();
    values.get_ref<Json::array_t&>().reserve(value.size());
    for (const auto& element : value) values.push_back(Encode(element, typed));
    if (!typed) return values;
    Json list = Json::object();
    list[std::string(TYPE)] = TypeName<T>();
    list[std::string(VALUES)] = std::move(values);
    return list;
  } else if constexpr (Shape<T>::map) {
    Json map = Json::object();
    auto& members = static_cast<Json::object_t::Container&>(map.get_ref<Json::object_t&>());
    members.reserve(value.size() + 1);
    if (typed) members.emplace_back(std::string(TYPE), TypeName<T>());
    // The map's keys are unique, so entries go straight to the end without a look-up each.
    for (const auto& [key, element] : value) {
      if (typed && key == TYPE) throw Error("a map key cannot be \"$type\"");
      members.emplace_back(key, Encode(element, typed));
    }
    return map;
  } else if constexpr (Shape<T>::pointer) {
    using U = typename Shape<T>::Inner;
    if (!value) return Json(nullptr);
    if constexpr (std::is_polymorphic_v<U>) {
      return EncodeRecord(std::type_index(typeid(*value)), dynamic_cast<const void*>(value.get()), typed);
    } else {
      return EncodeRecord(std::type_index(typeid(U)), value.get(), typed);
    }
  } else {
    static_assert(kIsRecord<T>, "unsupported type");
    return EncodeRecord(std::type_index(typeid(T)), &value, typed);
  }
}

template <class T>
void TypedJson::Decode(const Json& json, T& out, bool typed) {
  if constexpr (kHasValueTraits<T>) {
    TypedJsonValue<T>::FromJson(json, out);
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!json.is_boolean()) throw Error("expected true or false, found " + std::string(json.type_name()));
    out = json.get<bool>();
  } else if constexpr (std::is_enum_v<T>) {
    std::underlying_type_t<T> raw{};
    DecodeInteger(json, raw);
    out = static_cast<T>(raw);
  } else if constexpr (std::is_integral_v<T>) {
    DecodeInteger(json, out);
  } else if constexpr (std::is_floating_point_v<T>) {
    DecodeFloat(json, out);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (json.is_null()) return out.clear();
    if (!json.is_string()) throw Error("expected a text, found " + std::string(json.type_name()));
    out = json.get_ref<const std::string&>();
  } else if constexpr (Shape<T>::optional) {
    if (json.is_null()) return out.reset();
    typename Shape<T>::Inner inner{};
    Decode(json, inner, typed);
    out = std::move(inner);
  } else if constexpr (Shape<T>::vector) {
    out.clear();
    if (json.is_null()) return;
    const Json* values = &json;
    if (json.is_object()) {
      const std::string expected = TypeName<T>();
      if (typed && TagOf(json) != expected) throw Error(UnknownTypeMessage(TagOf(json), expected));
      const auto it = json.find(VALUES);
      if (it == json.end()) throw Error("the list " + expected + " has no \"$values\"");
      values = &*it;
    }
    if (!values->is_array()) throw Error("expected a list, found " + std::string(values->type_name()));
    out.reserve(values->size());
    for (const Json& element : *values) {
      typename Shape<T>::Inner item{};
      Decode(element, item, typed);
      out.push_back(std::move(item));
    }
  } else if constexpr (Shape<T>::map) {
    out.clear();
    if (json.is_null()) return;
    if (!json.is_object()) throw Error("expected a map, found " + std::string(json.type_name()));
    if (typed) {
      const std::string_view tag = TagOf(json);
      if (!tag.empty() && tag != TypeName<T>()) throw Error(UnknownTypeMessage(tag, TypeName<T>()));
    }
    auto& entries = static_cast<typename T::Container&>(out);
    entries.reserve(json.size());
    // A parsed object holds each key once, so entries go straight to the end.
    for (const auto& [key, element] : json.items()) {
      if (typed && key == TYPE) continue;
      typename Shape<T>::Inner item{};
      Decode(element, item, typed);
      entries.emplace_back(key, std::move(item));
    }
  } else if constexpr (Shape<T>::pointer) {
    DecodePointer(json, out, typed);
  } else {
    static_assert(kIsRecord<T>, "unsupported type");
    DecodeRecord(json, out, typed);
  }
}

template <class T>
void TypedJson::DecodeRecord(const Json& json, T& out, bool typed) {
  if (json.is_null()) return void(out = T{});
  if (!json.is_object()) throw Error("expected a record, found " + std::string(json.type_name()));
  const RecordEntry* entry = FindRecord(std::type_index(typeid(T)));
  if (!entry) throw Error(std::string("the type ") + typeid(T).name() + " is not registered");
  if (typed) {
    const std::string_view tag = TagOf(json);
    if (!tag.empty() && tag != entry->tag) throw Error(UnknownTypeMessage(tag, entry->tag));
  }
  entry->read(Reader(json, typed), &out);
}

template <class T>
void TypedJson::DecodePointer(const Json& json, T& out, bool typed) {
  using U = typename Shape<T>::Inner;
  if (json.is_null()) return out.reset();
  if (!json.is_object()) throw Error("expected a record, found " + std::string(json.type_name()));
  std::string tag(typed ? TagOf(json) : std::string_view{});
  if (tag.empty()) tag = TypeName<U>();  // no type name: the declared type itself
  const Factory<U>* factory = nullptr;
  {
    std::shared_lock lock(RegistryMutex());
    const auto& factories = Factories<U>();
    const auto it = factories.find(tag);
    // Entries are never removed, and map elements keep their address, so the factory can be
    // called once the lock is released.
    if (it != factories.end()) factory = &it->second;
  }
  if (!factory) throw Error(UnknownTypeMessage(tag, TypeName<U>()));
  out = (*factory)(Reader(json, typed));
}
