/*
 * Turns a folder of JSON files into a map from key to text and can save that map as one JSON file.
 * Assemble reads and checks the files; Write calls it first and goes near the output only when
 * every file was accepted.
 */
#include "content/TitleDataBuilder.h"

#include "engine/Resources.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <sstream>

std::filesystem::path TitleDataBuilder::DefaultFolder() {
  return std::filesystem::path(engine::Resources::ContentRoot()) / "data" / "title";
}

std::optional<std::map<std::string, std::string>> TitleDataBuilder::Assemble(const std::filesystem::path& folder,
                                                                           std::string& error) {
  std::error_code ec;
  if (!std::filesystem::is_directory(folder, ec)) {
    error = "no title-data folder at " + folder.string();
    return std::nullopt;
  }
  std::map<std::string, std::string> values;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    // With exceptions off, bad text comes back as discarded, and so does an empty file. The
    // ordered type keeps members in the file's order.
    const nlohmann::ordered_json json = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (json.is_discarded()) {
      error = entry.path().filename().string() + " is not JSON";
      return std::nullopt;
    }
    // A file a.json holding "hi" gives a -> hi, without the quotes; one holding [1, 2] gives a ->
    // [1,2].
    values[entry.path().stem().string()] =
        json.is_string() ? json.get<std::string>()
                         : json.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
  }
  // If the folder cannot be opened the loop runs zero times; this test tells that from an empty
  // folder, which gives a valid empty map.
  if (ec) {
    error = "cannot read " + folder.string() + ": " + ec.message();
    return std::nullopt;
  }
  return values;
}

bool TitleDataBuilder::Write(const std::filesystem::path& folder, const std::filesystem::path& output,
                             std::string& error) {
  const auto values = Assemble(folder, error);
  if (!values) return false;
  const nlohmann::json json(*values);
  // Writing beside the output and renaming at the end keeps the old file whole when a write fails.
  // The block below closes the stream before the rename.
  const std::filesystem::path temporary = output.string() + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out) {
      error = "cannot write " + temporary.string();
      return false;
    }
    out << json.dump();
    // Flushing here brings out a late write error, such as a full disk, before the old output is
    // replaced.
    if (!out.flush()) {
      error = "cannot write " + temporary.string();
      return false;
    }
  }
  std::error_code ec;
  std::filesystem::rename(temporary, output, ec);
  if (ec) {
    error = "cannot write " + output.string() + ": " + ec.message();
    return false;
  }
  return true;
}
