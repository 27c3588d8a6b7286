/*
 * Splits marked-up text into runs of one look each, together with the plain text they add up to.
 * Parse walks the input once, and at each position tries a bracketed code, then a registered
 * symbol, then a single character. Codes change a Style that later runs copy. The symbol table is
 * shared by the whole process and guarded by its mutex; parsing works on a copy of it.
 */
#include "ui/Markup.h"

#include "ui/Utf8.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>

namespace ui {

namespace {

struct SymbolTable {
  std::mutex mutex;
  // The transparent comparison lets FindSymbol look up a string_view without building a string.
  std::map<std::string, std::string, std::less<>> symbols;
};

SymbolTable& Symbols() {
  static SymbolTable table;
  return table;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads two characters unchecked, so the caller must pass at least two; ParseColor's length test
// ensures that. Gives -1 if either is not a hex digit.
int HexByte(std::string_view s) {
  const int hi = HexDigit(s[0]);
  const int lo = HexDigit(s[1]);
  return hi < 0 || lo < 0 ? -1 : hi * 16 + lo;
}

// The formatting in force at the current position. White stays at the bottom of colors, so back()
// is valid even after surplus closing codes.
struct Style {
  std::vector<engine::Color> colors{engine::Color::White()};
  std::vector<std::string> urls;
  bool bold = false, italic = false, underline = false, strikethrough = false, ignoreColor = false;
  int script = 0;
};

// A symbol always starts a run of its own, and text after a sprite run starts another, so a
// sprite's run holds just its tag.
bool SameLook(const MarkupRun& run, const Style& s, bool symbol) {
  return run.sprite.empty() && !symbol && run.color == s.colors.back() && run.colored == (s.colors.size() > 1) &&
         run.url == (s.urls.empty() ? std::string() : s.urls.back()) && run.bold == s.bold &&
         run.italic == s.italic && run.underline == s.underline && run.strikethrough == s.strikethrough &&
         run.ignoreColor == s.ignoreColor && run.script == s.script;
}

MarkupRun NewRun(const Style& s) {
  MarkupRun run;
  run.color = s.colors.back();
  run.colored = s.colors.size() > 1;
  if (!s.urls.empty()) run.url = s.urls.back();
  run.bold = s.bold;
  run.italic = s.italic;
  run.underline = s.underline;
  run.strikethrough = s.strikethrough;
  run.ignoreColor = s.ignoreColor;
  run.script = s.script;
  return run;
}

// Applies the bracketed code that starts at text[0] == '['; returns its length, or 0 when the
// bracket is not markup.
std::size_t ApplyCode(std::string_view text, Style& s) {
  const std::size_t close = text.find(']');
  if (close == std::string_view::npos) return 0;
  const std::string_view code = text.substr(1, close - 1);
  const std::size_t length = close + 1;

  if (code == "-") {
    // A surplus "[-]" is still swallowed as markup but leaves the base colour in place.
    if (s.colors.size() > 1) s.colors.pop_back();
    return length;
  }
  struct Flag {
    std::string_view on, off;
    bool Style::*field;
  };
  // These are plain switches that do not nest: after "[b][b]x[/b]" the text is no longer bold.
  static const Flag flags[] = {{"b", "/b", &Style::bold},        {"i", "/i", &Style::italic},
                               {"u", "/u", &Style::underline},   {"s", "/s", &Style::strikethrough},
                               {"c", "/c", &Style::ignoreColor}};
  for (const Flag& f : flags) {
    if (code == f.on) {
      s.*f.field = true;
      return length;
    }
    if (code == f.off) {
      s.*f.field = false;
      return length;
    }
  }
  if (code == "sub") {
    s.script = -1;
    return length;
  }
  if (code == "sup") {
    s.script = 1;
    return length;
  }
  if (code == "/sub" || code == "/sup") {
    s.script = 0;
    return length;
  }
  if (code.starts_with("url=")) {
    // Links nest as a stack, so closing an inner link returns to the outer one.
    s.urls.emplace_back(code.substr(4));
    return length;
  }
  if (code == "/url") {
    if (!s.urls.empty()) s.urls.pop_back();
    return length;
  }
  if (code.size() == 6 || code.size() == 8) {
    if (auto c = Markup::ParseColor(code)) {
      // Six digits carry no alpha, so the current one is kept; eight digits bring their own.
      if (code.size() == 6) c->a = s.colors.back().a;
      s.colors.push_back(*c);
      return length;
    }
  }
  // Anything else, such as "[abc]", is not markup, and Parse goes on to treat the bracket as text.
  return 0;
}

}  // namespace

ParsedMarkup Markup::Parse(std::string_view text, bool supportEncoding) {
  ParsedMarkup out;
  Style style;
  std::vector<std::pair<std::string, std::string>> symbols;  // tag, sprite; longest tag first
  if (supportEncoding) {
    // The lock is held only while the table is copied and sorted, not during the parse itself.
    std::lock_guard lock(Symbols().mutex);
    for (const auto& [tag, sprite] : Symbols().symbols) symbols.emplace_back(tag, sprite);
    // Longest first, so with both ":)" and ":))" registered the longer tag wins where both fit.
    std::sort(symbols.begin(), symbols.end(),
              [](const auto& a, const auto& b) { return a.first.size() > b.first.size(); });
  }

  auto append = [&](std::string_view fragment, const std::string* sprite) {
    const bool symbol = sprite != nullptr;
    if (out.runs.empty() || !SameLook(out.runs.back(), style, symbol)) {
      out.runs.push_back(NewRun(style));
      // Taken before the fragment is added, so it is the byte offset in plain where the run
      // begins.
      out.runStart.push_back(out.plain.size());
      if (symbol) out.runs.back().sprite = *sprite;
    }
    out.runs.back().text.append(fragment);
    out.plain.append(fragment);
  };

  std::size_t i = 0;
  while (i < text.size()) {
    if (supportEncoding && text[i] == '[') {
      if (const std::size_t n = ApplyCode(text.substr(i), style)) {
        i += n;
        continue;
      }
    }
    if (supportEncoding && !symbols.empty()) {
      const std::string_view rest = text.substr(i);
      const auto match = std::find_if(symbols.begin(), symbols.end(),
                                      [&](const auto& sym) { return !sym.first.empty() && rest.starts_with(sym.first); });
      if (match != symbols.end()) {
        // The tag becomes the run's text, so it also remains in plain and offsets there still
        // count it.
        append(match->first, &match->second);
        i += match->first.size();
        continue;
      }
    }
    // Steps by whole UTF-8 characters, so a multi-byte one is not cut between runs.
    const std::size_t n = Utf8::CharacterLength(text, i);
    append(text.substr(i, n), nullptr);
    i += n;
  }
  return out;
}

// Drops the bracketed codes; tags of registered symbols stay in the result.
std::string Markup::StripSymbols(std::string_view text) { return Parse(text, true).plain; }

std::optional<engine::Color> Markup::ParseColor(std::string_view hex) {
  if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
  // Alpha starts at 255, so six digits give an opaque colour.
  int bytes[4] = {0, 0, 0, 255};
  for (std::size_t k = 0; k < hex.size() / 2; ++k) {
    bytes[k] = HexByte(hex.substr(k * 2, 2));
    if (bytes[k] < 0) return std::nullopt;
  }
  return engine::Color(bytes[0] / 255.0f, bytes[1] / 255.0f, bytes[2] / 255.0f, bytes[3] / 255.0f);
}

std::string Markup::EncodeColor(const engine::Color& color, bool withAlpha) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  auto put = [&](float v) {
    // Rounds to the nearest byte: 0.5 becomes 127.5, then 128, written as "80". Clamping first
    // keeps both digit lookups in range.
    const int b = static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    out.push_back(kDigits[b >> 4]);
    out.push_back(kDigits[b & 15]);
  };
  put(color.r);
  put(color.g);
  put(color.b);
  if (withAlpha) put(color.a);
  return out;
}

void Markup::RegisterSymbol(std::string tag, std::string spriteName) {
  std::lock_guard lock(Symbols().mutex);
  // Registering a tag again replaces its sprite.
  Symbols().symbols[std::move(tag)] = std::move(spriteName);
}

void Markup::ClearSymbols() {
  std::lock_guard lock(Symbols().mutex);
  Symbols().symbols.clear();
}

std::optional<std::string> Markup::FindSymbol(std::string_view tag) {
  std::lock_guard lock(Symbols().mutex);
  const auto it = Symbols().symbols.find(tag);
  if (it == Symbols().symbols.end()) return std::nullopt;
  // Returns a copy, which stays valid once the lock is released and the table changes.
  return it->second;
}

}  // namespace ui
