#pragma once

#include <cstdint>
#include <cstring>
#include <functional>
#include <ostream>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

namespace obscured_detail {
// A fresh random mask; independent of engine::Random so that obscuring never changes a seeded run.
std::uint64_t NewKey();
}  // namespace obscured_detail

// A number whose bits in memory are masked with a random key of its own, so that a memory
// scanner looking for the plain value finds nothing. It reads, writes, compares and hashes as the
// plain value. Every assignment draws a new key.
template <class T>
class ObscuredNumber {
  static_assert(std::is_arithmetic_v<T> && sizeof(T) <= 8);
  using Bits = std::conditional_t<sizeof(T) == 8, std::uint64_t,
                                  std::conditional_t<sizeof(T) == 4, std::uint32_t,
                                                     std::conditional_t<sizeof(T) == 2, std::uint16_t, std::uint8_t>>>;

 public:
  ObscuredNumber() { Store(T{}); }
  ObscuredNumber(T value) { Store(value); }  // NOLINT: converts like the plain type
  ObscuredNumber(const ObscuredNumber& other) { Store(other.value()); }
  ObscuredNumber& operator=(const ObscuredNumber& other) {
    Store(other.value());
    return *this;
  }
  ObscuredNumber& operator=(T value) {
    Store(value);
    return *this;
  }

  T value() const {
    const Bits bits = static_cast<Bits>(masked_ ^ static_cast<Bits>(key_));
    T v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }
  operator T() const { return value(); }  // NOLINT: reads like the plain type

  ObscuredNumber& operator+=(T v) { return *this = static_cast<T>(value() + v); }
  ObscuredNumber& operator-=(T v) { return *this = static_cast<T>(value() - v); }
  ObscuredNumber& operator*=(T v) { return *this = static_cast<T>(value() * v); }
  ObscuredNumber& operator/=(T v) { return *this = static_cast<T>(value() / v); }
  template <class U = T, class = std::enable_if_t<std::is_integral_v<U>>>
  ObscuredNumber& operator%=(U v) {
    return *this = static_cast<T>(value() % v);
  }
  ObscuredNumber& operator++() { return *this = static_cast<T>(value() + 1); }
  ObscuredNumber& operator--() { return *this = static_cast<T>(value() - 1); }
  T operator++(int) {
    const T old = value();
    *this = static_cast<T>(old + 1);
    return old;
  }
  T operator--(int) {
    const T old = value();
    *this = static_cast<T>(old - 1);
    return old;
  }

  // Comparisons and arithmetic go through the conversion to T, exactly as for the plain type.
  friend std::ostream& operator<<(std::ostream& out, const ObscuredNumber& v) { return out << v.value(); }

 private:
  void Store(T v) {
    key_ = obscured_detail::NewKey();
    Bits bits;
    std::memcpy(&bits, &v, sizeof bits);
    masked_ = static_cast<Bits>(bits ^ static_cast<Bits>(key_));
  }

  std::uint64_t key_ = 0;
  Bits masked_ = 0;
};

using ObscuredInt = ObscuredNumber<int>;
using ObscuredFloat = ObscuredNumber<float>;

// A flag kept masked like the numbers; reads as a bool.
class ObscuredBool {
 public:
  ObscuredBool() { Store(false); }
  ObscuredBool(bool value) { Store(value); }  // NOLINT: converts like the plain type
  ObscuredBool(const ObscuredBool& other) { Store(other.value()); }
  ObscuredBool& operator=(const ObscuredBool& other) {
    Store(other.value());
    return *this;
  }
  ObscuredBool& operator=(bool value) {
    Store(value);
    return *this;
  }
  bool value() const { return (masked_ ^ key_) != 0; }
  operator bool() const { return value(); }  // NOLINT: reads like the plain type
  friend std::ostream& operator<<(std::ostream& out, const ObscuredBool& v) { return out << v.value(); }

 private:
  void Store(bool v) {
    key_ = obscured_detail::NewKey();
    // A set flag is any non-zero word, so true is not one fixed pattern either.
    const std::uint64_t word = v ? (obscured_detail::NewKey() | 1u) : 0u;
    masked_ = word ^ key_;
  }
  std::uint64_t key_ = 0;
  std::uint64_t masked_ = 0;
};

// A string kept masked byte by byte with a key stream of its own; reads as a std::string.
class ObscuredString {
 public:
  ObscuredString() { Store({}); }
  ObscuredString(std::string_view value) { Store(value); }  // NOLINT: converts like the plain type
  ObscuredString(const std::string& value) { Store(value); }  // NOLINT
  ObscuredString(const char* value) { Store(value != nullptr ? std::string_view(value) : std::string_view()); }  // NOLINT
  ObscuredString(const ObscuredString& other) { Store(other.value()); }
  ObscuredString& operator=(const ObscuredString& other) {
    Store(other.value());
    return *this;
  }
  ObscuredString& operator=(std::string_view value) {
    Store(value);
    return *this;
  }
  ObscuredString& operator=(const std::string& value) {
    Store(value);
    return *this;
  }
  ObscuredString& operator=(const char* value) {
    Store(value != nullptr ? std::string_view(value) : std::string_view());
    return *this;
  }
  ~ObscuredString();

  std::string value() const;
  operator std::string() const { return value(); }  // NOLINT: reads like the plain type
  std::size_t size() const { return masked_.size(); }
  bool empty() const { return masked_.empty(); }

  ObscuredString& operator+=(std::string_view more) {
    Store(value() + std::string(more));
    return *this;
  }

  friend bool operator==(const ObscuredString& a, const ObscuredString& b) { return a.value() == b.value(); }
  friend bool operator==(const ObscuredString& a, std::string_view b) { return a.value() == b; }
  friend bool operator==(const ObscuredString& a, const char* b) { return a.value() == std::string_view(b); }
  friend bool operator==(const ObscuredString& a, const std::string& b) { return a.value() == b; }
  friend auto operator<=>(const ObscuredString& a, const ObscuredString& b) { return a.value() <=> b.value(); }
  friend std::string operator+(const ObscuredString& a, std::string_view b) { return a.value() + std::string(b); }
  friend std::string operator+(std::string_view a, const ObscuredString& b) { return std::string(a) + b.value(); }
  friend std::ostream& operator<<(std::ostream& out, const ObscuredString& v) { return out << v.value(); }

 private:
  void Store(std::string_view v);
  std::uint64_t key_ = 0;
  std::string masked_;
};

}  // namespace engine

namespace std {

template <class T>
struct hash<engine::ObscuredNumber<T>> {
  size_t operator()(const engine::ObscuredNumber<T>& v) const noexcept { return hash<T>{}(v.value()); }
};

template <>
struct hash<engine::ObscuredBool> {
  size_t operator()(const engine::ObscuredBool& v) const noexcept { return hash<bool>{}(v.value()); }
};

template <>
struct hash<engine::ObscuredString> {
  size_t operator()(const engine::ObscuredString& v) const noexcept { return hash<string>{}(v.value()); }
};

}  // namespace std
