#pragma once

// What a button of the mission map does when clicked.
enum class MapElementType { QUEST = 0, DAILY_CHALLENGE = 1, STORE = 2, EQUIP = 3, ACHIEVEMENTS = 4, TUTORIAL = 5, REWARDED_VIDEO = 6 };
