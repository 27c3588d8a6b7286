#pragma once

// The zombie, explosive, supply and effect templates of the solo missions and matches, and
// the zombies' animator controller. Safe to call more than once.
void RegisterMissionTemplates();
