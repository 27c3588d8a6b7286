/*
 * Turns the untyped JSON body of a request into typed, size-checked values and gathers the faults
 * found along the way. The typed reads look their field up through Find, so a missing field, an
 * explicit null and a body that is not an object are treated alike. A bad value does not stop the
 * reading: it is noted through Problem and the method returns an empty or fallback value. Callers
 * therefore read the fields they need first, then ask Ok() once, and only after that use the
 * values or answer with Error().
 */
#include "services/cloud/server/RequestReader.h"

#include <algorithm>

namespace services {
namespace {

// A key with a control character in it could end, in some reader, where the character is:
// U+0000 would make it another key.
bool HasControl(std::string_view key) {
  return std::any_of(key.begin(), key.end(), [](char c) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass for control
    // characters. Read as unsigned, the bytes 0xC3 0xA9 of an accented letter are let through.
    const auto u = static_cast<unsigned char>(c);
    return u < 0x20 || u == 0x7f;
  });
}

constexpr const char* kNoControl = "keys must not hold control characters";

}  // namespace

// Only a reference to the body is kept, so the body must outlive the reader. A temporary passed
// here would be gone before the first read.
RequestReader::RequestReader(const nlohmann::json& body) : body_(body) {}

// The pointer leads into the body itself and is null for an absent field. A field sent as null
// counts as absent, so a Flag sent as null gives its fallback and a required Text reports "is
// required".
const nlohmann::json* RequestReader::Find(const char* field) const {
  if (!body_.is_object()) return nullptr;
  const auto it = body_.find(field);
  return it == body_.end() || it->is_null() ? nullptr : &*it;
}

bool RequestReader::Has(const char* field) const { return Find(field) != nullptr; }

// Returns a copy, and records no problem whatever the type is. The caller checks the type and
// reports a wrong one through Problem.
nlohmann::json RequestReader::Value(const char* field) const {
  const auto* value = Find(field);
  return value ? *value : nlohmann::json();
}

void RequestReader::Problem(CloudErrorCode code, const std::string& field, const std::string& message) {
  // Later problems add details but never change the code. If a mistyped field is followed by a
  // text that is too long, the answer is MalformedRequest, with both fields in the details.
  if (!code_) code_ = code;
  details_[field].push_back(message);
}

CloudError RequestReader::Error() const {
  // With no problem recorded this still builds a MalformedRequest error, so it is meant to be
  // called after Ok() has returned false.
  const CloudErrorCode code = code_.value_or(CloudErrorCode::MalformedRequest);
  std::string message;
  switch (code) {
    case CloudErrorCode::PayloadTooLarge: message = "The request is larger than the backend accepts"; break;
    case CloudErrorCode::InvalidParams: message = "The request has values the backend does not accept"; break;
    default: message = "The request is malformed"; break;
  }
  return CloudError::Make(code, message, details_);
}

// An empty result means either an absent optional field or a recorded problem, and only Ok() tells
// the two apart. An empty text is a value like any other and is returned, even for a required
// field.
std::optional<std::string> RequestReader::Text(const char* field, std::size_t maxBytes, bool required) {
  const auto* value = Find(field);
  if (!value) {
    if (required) Problem(CloudErrorCode::MalformedRequest, field, "is required");
    return std::nullopt;
  }
  if (!value->is_string()) {
    Problem(CloudErrorCode::MalformedRequest, field, "must be a text");
    return std::nullopt;
  }
  // The reference lets the length be checked before anything is copied. The size is in bytes, not
  // characters: a two-byte letter counts as 2 against maxBytes.
  const auto& text = value->get_ref<const std::string&>();
  if (text.size() > maxBytes) {
    Problem(CloudErrorCode::PayloadTooLarge, field, "must be at most " + std::to_string(maxBytes) + " bytes");
    return std::nullopt;
  }
  return text;
}

bool RequestReader::Flag(const char* field, bool fallback) {
  const auto* value = Find(field);
  if (!value) return fallback;
  if (!value->is_boolean()) {
    Problem(CloudErrorCode::MalformedRequest, field, "must be true or false");
    // The fallback only gives the caller something to hold; the recorded problem still makes Ok()
    // false.
    return fallback;
  }
  return value->get<bool>();
}

// Without a fallback the field is required. The fallback itself is not checked against min and
// max, so the caller must pick one that fits. With a fallback given, an empty result always comes
// with a recorded problem.
std::optional<std::int64_t> RequestReader::Integer(const char* field, std::int64_t min, std::int64_t max,
                                                   std::optional<std::int64_t> fallback) {
  const auto* value = Find(field);
  if (!value) {
    if (!fallback) Problem(CloudErrorCode::MalformedRequest, field, "is required");
    return fallback;
  }
  // The JSON parser keeps 3.0 as a floating-point number, so it is refused here although its value
  // is whole.
  if (!value->is_number_integer()) {
    Problem(CloudErrorCode::MalformedRequest, field, "must be a whole number");
    return std::nullopt;
  }
  // Large unsigned numbers would wrap when read as signed.
  if (value->is_number_unsigned() && value->get<std::uint64_t>() > static_cast<std::uint64_t>(max)) {
    // With a max of 100, 18446744073709551615 is stopped here; read as signed it would become -1
    // and be reported, or even accepted, as a negative number.
    Problem(CloudErrorCode::InvalidParams, field, "must be at most " + std::to_string(max));
    return std::nullopt;
  }
  const auto number = value->get<std::int64_t>();
  if (number < min || number > max) {
    Problem(CloudErrorCode::InvalidParams, field,
            "must be between " + std::to_string(min) + " and " + std::to_string(max));
    return std::nullopt;
  }
  return number;
}

// Gives the whole list or nothing. Order and duplicates are kept, and empty texts are accepted as
// items.
std::vector<std::string> RequestReader::TextList(const char* field, std::size_t maxItems, std::size_t maxItemBytes) {
  std::vector<std::string> out;
  const auto* value = Find(field);
  if (!value) return out;
  if (!value->is_array()) {
    Problem(CloudErrorCode::MalformedRequest, field, "must be a list of texts");
    return out;
  }
  // The count is checked before the loop, so an oversized list costs no copying.
  if (value->size() > maxItems) {
    Problem(CloudErrorCode::PayloadTooLarge, field,
            "holds " + std::to_string(value->size()) + " items; at most " + std::to_string(maxItems) + " are accepted");
    return out;
  }
  for (const auto& item : *value) {
    if (!item.is_string()) {
      Problem(CloudErrorCode::MalformedRequest, field, "must be a list of texts");
      // One bad item drops the items already read, so that no caller works with part of a list.
      return {};
    }
    const auto& text = item.get_ref<const std::string&>();
    if (text.size() > maxItemBytes) {
      Problem(CloudErrorCode::PayloadTooLarge, field, "items must be at most " + std::to_string(maxItemBytes) + " bytes");
      return {};
    }
    if (HasControl(text)) {
      Problem(CloudErrorCode::InvalidParams, field, kNoControl);
      return {};
    }
    out.push_back(text);
  }
  return out;
}

// Unlike TextList, the loop goes on after a bad entry, so one answer can name several of them. A
// fault in a value is filed under the field and key, such as "Data.lvl"; a fault in the key itself
// is filed under the field alone.
CloudStringMap RequestReader::TextMap(const char* field, std::size_t maxItems, std::size_t maxKeyBytes,
                                      std::size_t maxValueBytes) {
  CloudStringMap out;
  const auto* value = Find(field);
  if (!value) return out;
  if (!value->is_object()) {
    Problem(CloudErrorCode::MalformedRequest, field, "must be an object of texts");
    return out;
  }
  if (value->size() > maxItems) {
    Problem(CloudErrorCode::PayloadTooLarge, field,
            "holds " + std::to_string(value->size()) + " keys; at most " + std::to_string(maxItems) +
                " are accepted in one request");
    return out;
  }
  for (const auto& [key, item] : value->items()) {
    if (!item.is_string()) {
      Problem(CloudErrorCode::MalformedRequest, field + std::string(".") + key, "must be a text");
      continue;
    }
    if (key.empty()) {
      Problem(CloudErrorCode::InvalidParams, field, "keys must not be empty");
      continue;
    }
    if (key.size() > maxKeyBytes) {
      Problem(CloudErrorCode::PayloadTooLarge, field, "keys must be at most " + std::to_string(maxKeyBytes) + " bytes");
      continue;
    }
    if (HasControl(key)) {
      Problem(CloudErrorCode::InvalidParams, field, kNoControl);
      continue;
    }
    const auto& text = item.get_ref<const std::string&>();
    if (text.size() > maxValueBytes) {
      Problem(CloudErrorCode::PayloadTooLarge, field + std::string(".") + key,
              "must be at most " + std::to_string(maxValueBytes) + " bytes");
      continue;
    }
    // The body's object keeps its keys in the map's order: each goes at the end.
    out.emplace_hint(out.end(), key, text);
  }
  // Ok() speaks for the whole reader: a problem in a field read earlier empties this map too. An
  // empty map therefore means "nothing sent" only while Ok() is true.
  return Ok() ? out : CloudStringMap();
}

// Works like TextMap for signed 64-bit values. There is no range parameter, so negative numbers
// and zero pass and any narrower limit is the caller's to check.
std::map<std::string, std::int64_t> RequestReader::IntegerMap(const char* field, std::size_t maxItems,
                                                              std::size_t maxKeyBytes) {
  std::map<std::string, std::int64_t> out;
  const auto* value = Find(field);
  if (!value) return out;
  if (!value->is_object()) {
    Problem(CloudErrorCode::MalformedRequest, field, "must be an object of whole numbers");
    return out;
  }
  if (value->size() > maxItems) {
    Problem(CloudErrorCode::PayloadTooLarge, field, "at most " + std::to_string(maxItems) + " are accepted");
    return out;
  }
  for (const auto& [key, item] : value->items()) {
    // 9223372036854775808 is one past INT64_MAX and would turn into the lowest negative number
    // when read as signed, so it is refused before the conversion.
    if (!item.is_number_integer() ||
        (item.is_number_unsigned() && item.get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))) {
      Problem(CloudErrorCode::MalformedRequest, field + std::string(".") + key, "must be a whole number");
      continue;
    }
    if (key.empty() || key.size() > maxKeyBytes) {
      Problem(CloudErrorCode::InvalidParams, field, "names must be 1 to " + std::to_string(maxKeyBytes) + " bytes");
      continue;
    }
    if (HasControl(key)) {
      Problem(CloudErrorCode::InvalidParams, field, kNoControl);
      continue;
    }
    out.emplace(key, item.get<std::int64_t>());
  }
  // As in TextMap, a problem anywhere in the reader gives an empty map, never a partial one.
  return Ok() ? out : std::map<std::string, std::int64_t>();
}

}  // namespace services
