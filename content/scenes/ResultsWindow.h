#pragma once

namespace engine {
class GameObject;
}
class PopupManager;
class PopupWindow;

// The mission results window under a popup manager: headline, side icons, VIP marks, the five
// counted labels and the complete button, on a window that takes clicks.
PopupWindow& BuildResultsWindow(PopupManager& popups);
