#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>

// Builds the backend's title data from content/data/title/: one file per key, named after it,
// whose JSON is the value. A JSON text is the value as it stands; anything else (a number, a
// list or map with type names) is the value in one line.
class TitleDataBuilder {
 public:
  TitleDataBuilder() = delete;

  static std::filesystem::path DefaultFolder();
  // Nothing, with `error` naming the file, when a file is not JSON or the folder is missing.
  static std::optional<std::map<std::string, std::string>> Assemble(const std::filesystem::path& folder,
                                                                    std::string& error);
  // Assembles the folder and writes the title-data file (one JSON object of key -> text).
  static bool Write(const std::filesystem::path& folder, const std::filesystem::path& output, std::string& error);
};
