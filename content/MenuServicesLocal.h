#pragma once

// Fills the menus' services of the running engine with what the subsystems above the front end
// give today: the store's achievements and analytics, and the mission scene's way out. The rest
// stays empty until those subsystems exist.
void InstallMenuServices();
