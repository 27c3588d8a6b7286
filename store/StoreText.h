#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

// Fills the numbered places of a localised text: "{0}" takes the first argument, "{1}" the
// second; a place without an argument stays as it stands.
class StoreText {
 public:
  StoreText() = delete;
  static std::string Format(std::string_view format, std::initializer_list<std::string_view> args);
};
