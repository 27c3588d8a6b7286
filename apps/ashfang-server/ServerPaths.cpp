#include "apps/ashfang-server/ServerPaths.h"

#include <cstdlib>
#include <filesystem>

std::string ServerPaths::DataFolder() {
  namespace fs = std::filesystem;
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return (fs::path(xdg) / "ashfang").string();
  if (const char* home = std::getenv("HOME"); home && *home)
    return (fs::path(home) / ".local" / "share" / "ashfang").string();
  return "ashfang-data";
}

std::string ServerPaths::DefaultTitleData() {
  // The game writes the title data of its content there whenever it starts its own backend.
  namespace fs = std::filesystem;
  const fs::path file = fs::path(DataFolder()) / "title_data.json";
  std::error_code ec;
  return fs::is_regular_file(file, ec) ? file.string() : std::string();
}
