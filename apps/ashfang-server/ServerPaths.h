#pragma once

#include <string>

// Where a standalone server keeps its files when no flag or setting says otherwise.
class ServerPaths {
 public:
  // $XDG_DATA_HOME/ashfang, else ~/.local/share/ashfang, else ./ashfang-data.
  static std::string DataFolder();
  // The title-data file in the data folder, empty when there is none.
  static std::string DefaultTitleData();
};
