#pragma once

#include <optional>
#include <string_view>

namespace engine {

// Keys and mouse buttons by code. Names (for GetKey("f1"), axis definitions) are lower case:
// "a", "7", "escape", "f1", "space", "return", "enter", "tab", "backspace", "up", "down", "left",
// "right", "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
// "mouse 0" .. "mouse 6".
enum class KeyCode {
  None,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  Escape, F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Space, Return, KeypadEnter, Tab, Backspace,
  UpArrow, DownArrow, LeftArrow, RightArrow,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  Mouse0, Mouse1, Mouse2, Mouse3, Mouse4, Mouse5, Mouse6,
  Count
};

inline constexpr int kKeyCodeCount = static_cast<int>(KeyCode::Count);

std::optional<KeyCode> KeyCodeFromName(std::string_view name);
std::string_view KeyName(KeyCode key);

}  // namespace engine
