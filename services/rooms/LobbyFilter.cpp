/*
 * Turns filter text into a flat vector of nodes by recursive descent and evaluates that tree
 * against a room's properties. There is one parser method for each level of the grammar, and Or
 * calls And, which calls Unary, so AND binds tighter than OR. Nodes refer to their children by
 * index. While parsing, -1 means failure; as the root of a finished filter it means that every
 * room matches.
 */
#include "services/rooms/LobbyFilter.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

namespace services::rooms {
namespace {

bool IEquals(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

template <class T>
int Order(const T& a, const T& b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

}  // namespace

// Writes its nodes straight into `out`, so a failed run leaves some behind; Parse then drops that
// filter.
class LobbyFilter::Parser {
 public:
  Parser(std::string_view text, LobbyFilter& out) : text_(text), out_(out) {}

  bool Run(std::string& error) {
    const int root = Or(0);
    Skip();
    // In "C0=1 C1=2" no keyword follows the first comparison, so Or returns early and the rest is
    // reported as unexpected text at 5.
    if (root >= 0 && pos_ != text_.size()) Fail("unexpected text at " + std::to_string(pos_));
    if (!error_.empty()) {
      error = error_;
      return false;
    }
    out_.root_ = root;
    return true;
  }

 private:
  void Skip() {
    while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_]))) ++pos_;
  }
  int Fail(std::string what) {
    // The first error is the one nearest the cause, so later ones do not replace it.
    if (error_.empty()) error_ = std::move(what);
    return -1;
  }
  // A keyword is a word of letters that ends at a non-word character.
  bool Keyword(std::string_view word) {
    Skip();
    if (text_.size() - pos_ < word.size() || !IEquals(text_.substr(pos_, word.size()), word)) return false;
    const std::size_t end = pos_ + word.size();
    // Without this check "ORC1" would be read as OR followed by C1.
    if (end < text_.size() && (std::isalnum(static_cast<unsigned char>(text_[end])) || text_[end] == '_')) return false;
    pos_ = end;
    return true;
  }
  int Add(Node node) {
    if (out_.nodes_.size() >= kMaxNodes) return Fail("the filter is too long");
    out_.nodes_.push_back(std::move(node));
    return static_cast<int>(out_.nodes_.size() - 1);
  }
  int Binary(Node::Kind kind, int left, int right) {
    // A failed operand has already set the error; only the failure is passed up.
    if (left < 0 || right < 0) return -1;
    Node n;
    n.kind = kind;
    n.left = left;
    n.right = right;
    return Add(std::move(n));
  }

  int Or(int depth) {
    // Chains group to the left: a OR b OR c becomes (a OR b) OR c. They do not raise `depth`, so
    // it is kMaxNodes that bounds how deep Eval recurses on them.
    int left = And(depth);
    while (left >= 0 && Keyword("OR")) left = Binary(Node::Kind::Or, left, And(depth));
    return left;
  }
  int And(int depth) {
    int left = Unary(depth);
    while (left >= 0 && Keyword("AND")) left = Binary(Node::Kind::And, left, Unary(depth));
    return left;
  }
  int Unary(int depth) {
    // Each NOT and each parenthesis adds one to the depth, so 32 nested parentheses pass and the
    // 33rd is refused. This bounds the parser's recursion.
    if (depth > kMaxDepth) return Fail("the filter nests too deeply");
    if (Keyword("NOT")) {
      const int inner = Unary(depth + 1);
      if (inner < 0) return -1;
      Node n;
      n.kind = Node::Kind::Not;
      n.left = inner;
      return Add(std::move(n));
    }
    return Primary(depth);
  }
  int Primary(int depth) {
    Skip();
    if (pos_ < text_.size() && text_[pos_] == '(') {
      ++pos_;
      const int inner = Or(depth + 1);
      if (inner < 0) return -1;
      Skip();
      if (pos_ >= text_.size() || text_[pos_] != ')') return Fail("a ( is not closed");
      ++pos_;
      return inner;
    }
    return ComparisonNode();
  }
  int ComparisonNode() {
    Skip();
    // The third character is checked too, so that C10 is refused and not read as C1 followed by a
    // 0.
    if (text_.size() - pos_ < 2 || std::toupper(static_cast<unsigned char>(text_[pos_])) != 'C' ||
        !std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])) ||
        (text_.size() - pos_ > 2 &&
         (std::isalnum(static_cast<unsigned char>(text_[pos_ + 2])) || text_[pos_ + 2] == '_')))
      return Fail("expected a key C0 to C9 at " + std::to_string(pos_));
    Node n;
    // The key gets a capital C whatever the text had, which makes c3 and C3 the same key.
    n.comparison.key = {'C', text_[pos_ + 1]};
    pos_ += 2;
    Skip();
    const auto op = [&](std::string_view symbol) {
      if (text_.substr(pos_, symbol.size()) != symbol) return false;
      pos_ += symbol.size();
      return true;
    };
    Op o;
    // The longer symbols are tried before their own beginnings: with "<" first, "<=" would leave a
    // "=" where the value should start.
    if (op("==") || op("=")) o = Op::Eq;
    else if (op("!=") || op("<>")) o = Op::Ne;
    else if (op("<=")) o = Op::Le;
    else if (op(">=")) o = Op::Ge;
    else if (op("<")) o = Op::Lt;
    else if (op(">")) o = Op::Gt;
    else return Fail("expected a comparison at " + std::to_string(pos_));
    n.comparison.op = o;
    Skip();
    if (pos_ >= text_.size()) return Fail("expected a value at the end");
    const char c = text_[pos_];
    if (c == '\'' || c == '"') {
      // There are no escapes: the text runs to the next quote of the same kind, so a text that
      // holds one kind must be enclosed in the other.
      const std::size_t close = text_.find(c, pos_ + 1);
      if (close == std::string_view::npos) return Fail("a text is not closed");
      n.comparison.literal = std::string(text_.substr(pos_ + 1, close - pos_ - 1));
      pos_ = close + 1;
    } else {
      std::size_t end = pos_;
      if (end < text_.size() && (text_[end] == '-' || text_[end] == '+')) ++end;
      while (end < text_.size() && std::isdigit(static_cast<unsigned char>(text_[end]))) ++end;
      // from_chars takes a minus but no plus, so a plus is stepped over. A lone sign or a number
      // past 64 bits is refused below.
      const char* first = text_.data() + pos_ + (text_[pos_] == '+' ? 1 : 0);
      std::int64_t value = 0;
      const auto [ptr, ec] = std::from_chars(first, text_.data() + end, value);
      if (ec != std::errc() || ptr != text_.data() + end || end == pos_)
        return Fail("expected a whole number or a quoted text at " + std::to_string(pos_));
      // Refuses 1.5 and 5x here; otherwise the number would end at the digits and the rest would
      // be parsed as something else.
      if (end < text_.size() && (std::isalpha(static_cast<unsigned char>(text_[end])) || text_[end] == '.'))
        return Fail("expected a whole number or a quoted text at " + std::to_string(pos_));
      n.comparison.literal = value;
      pos_ = end;
    }
    return Add(std::move(n));
  }

  std::string_view text_;
  LobbyFilter& out_;
  std::size_t pos_ = 0;
  std::string error_;
};

std::optional<LobbyFilter> LobbyFilter::Parse(std::string_view text, std::string* error) {
  LobbyFilter filter;
  if (text.size() > kMaxLength) {
    if (error) *error = "the filter is longer than " + std::to_string(kMaxLength) + " characters";
    return std::nullopt;
  }
  bool blank = true;
  for (const char c : text) blank = blank && std::isspace(static_cast<unsigned char>(c));
  if (blank) return filter;
  std::string problem;
  Parser parser(text, filter);
  if (!parser.Run(problem)) {
    if (error) *error = problem;
    return std::nullopt;
  }
  return filter;
}

bool LobbyFilter::Matches(const PropertyTable& properties) const {
  return root_ < 0 || Eval(root_, properties);
}

bool LobbyFilter::Eval(int node, const PropertyTable& properties) const {
  const Node& n = nodes_[static_cast<std::size_t>(node)];
  switch (n.kind) {
    case Node::Kind::And: return Eval(n.left, properties) && Eval(n.right, properties);
    case Node::Kind::Or: return Eval(n.left, properties) || Eval(n.right, properties);
    // This also turns the false of an absent property into true: without C0, a room matches NOT C0
    // = 1 but not C0 != 1.
    case Node::Kind::Not: return !Eval(n.left, properties);
    case Node::Kind::Compare: break;
  }
  return Compare(n.comparison, FindProperty(properties, n.comparison.key));
}

bool LobbyFilter::Compare(const Comparison& c, const Value* value) {
  if (value == nullptr) return false;
  int order = 0;
  if (const auto* literal = std::get_if<std::int64_t>(&c.literal)) {
    // Both sides are widened to 64 bits, so a literal such as 3000000000 compares correctly with a
    // 32-bit property.
    if (const auto* i = std::get_if<std::int32_t>(value)) order = Order<std::int64_t>(*i, *literal);
    else if (const auto* b = std::get_if<std::uint8_t>(value)) order = Order<std::int64_t>(*b, *literal);
    else if (const auto* f = std::get_if<float>(value)) {
      // NaN is neither less nor greater than a number, so Order would return 0 and make it equal
      // to every literal.
      if (std::isnan(*f)) return false;
      order = Order<double>(*f, static_cast<double>(*literal));
    } else return false;
  } else {
    const auto* s = std::get_if<std::string>(value);
    if (s == nullptr) return false;
    // Texts compare byte by byte and with case, so "10" comes before "9".
    order = Order<std::string_view>(*s, std::get<std::string>(c.literal));
  }
  switch (c.op) {
    case Op::Eq: return order == 0;
    case Op::Ne: return order != 0;
    case Op::Lt: return order < 0;
    case Op::Le: return order <= 0;
    case Op::Gt: return order > 0;
    case Op::Ge: return order >= 0;
  }
  return false;
}

}  // namespace services::rooms
