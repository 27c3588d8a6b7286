#pragma once

#include "engine/Math.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// One stretch of a label's text that shares one look.
struct MarkupRun {
  std::string text;  // what is shown; for an inline sprite, the symbol's tag (":cash:")
  engine::Color color = engine::Color::White();  // tint from colour tags (white outside any)
  bool colored = false;                          // inside at least one colour tag
  std::string url;                               // the enclosing link's value; empty outside links
  std::string sprite;                            // inline sprite name; empty for text
  bool bold = false, italic = false, underline = false, strikethrough = false;
  bool ignoreColor = false;  // "[c]": the label's own colour does not tint this run
  int script = 0;            // 0 normal, -1 subscript, 1 superscript
};

struct ParsedMarkup {
  std::vector<MarkupRun> runs;
  std::string plain;              // every run's text in order: the text with markup stripped
  std::vector<std::size_t> runStart;  // byte offset of each run in plain
};

// The toolkit's text markup:
//   [RRGGBB] ... [-]      colour (keeps the alpha of the colour around it); tags nest
//   [RRGGBBAA] ... [-]    colour with alpha
//   [url=value] ... [/url]  a link whose value GetUrlAtPosition returns; links nest
//   [b] [i] [u] [s] [sub] [sup] [c] and their closing forms   style codes
//   registered symbols such as ":cash:"   inline sprites
// A bracket that is none of these is shown as written.
class Markup {
 public:
  static ParsedMarkup Parse(std::string_view text, bool supportEncoding = true);
  // The text without colour, style and link codes; symbols stay as written.
  static std::string StripSymbols(std::string_view text);

  // "RRGGBB" or "RRGGBBAA", either case.
  static std::optional<engine::Color> ParseColor(std::string_view hex);
  // "RRGGBB" (or "RRGGBBAA"), upper case.
  static std::string EncodeColor(const engine::Color& color, bool withAlpha = false);

  // Inline sprite symbols, process-wide: a tag such as ":gold:" shown as a sprite of the atlas.
  static void RegisterSymbol(std::string tag, std::string spriteName);
  static void ClearSymbols();
  static std::optional<std::string> FindSymbol(std::string_view tag);
};

}  // namespace ui
