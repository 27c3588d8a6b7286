#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "services/rooms/RoomValue.h"

namespace services::rooms {

// The lobby's filter language, parsed by our own grammar and evaluated over a room's
// lobby-visible properties; it is never turned into SQL.
//   expr    := and { OR and }
//   and     := unary { AND unary }
//   unary   := NOT unary | primary
//   primary := "(" expr ")" | key op literal
//   key     := C0 .. C9          op := = == != <> < <= > >=
//   literal := integer | 'text' | "text"
// Keywords and keys are case-insensitive. A comparison whose property is absent, or whose
// property and literal are of different kinds (number or text), is false.
class LobbyFilter {
 public:
  static constexpr std::size_t kMaxLength = 1024;
  static constexpr int kMaxDepth = 32;
  static constexpr std::size_t kMaxNodes = 256;

  // An empty or all-blank text is the filter that admits every room.
  static std::optional<LobbyFilter> Parse(std::string_view text, std::string* error = nullptr);

  bool Matches(const PropertyTable& properties) const;

 private:
  enum class Op : std::uint8_t { Eq, Ne, Lt, Le, Gt, Ge };
  struct Comparison {
    std::string key;
    Op op = Op::Eq;
    std::variant<std::int64_t, std::string> literal;
  };
  struct Node {
    enum class Kind : std::uint8_t { Compare, And, Or, Not } kind = Kind::Compare;
    Comparison comparison;
    int left = -1, right = -1;
  };
  class Parser;

  bool Eval(int node, const PropertyTable& properties) const;
  static bool Compare(const Comparison& c, const Value* value);

  std::vector<Node> nodes_;
  int root_ = -1;
};

}  // namespace services::rooms
