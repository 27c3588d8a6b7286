#pragma once

// One row of the level table (title data "lvl_up_data", a typed list of "LevelUp" records):
// levels LvlBetweenLower..LvlBetweenUpper take RetVal plus a random 0..RandomAdd.
struct LevelUp {
  int LvlBetweenLower = 0;
  int LvlBetweenUpper = 0;
  int RetVal = 0;
  int RandomAdd = 0;
};
