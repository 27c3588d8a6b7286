/*
 * Keeps the process-wide tables of templates, texts and textures, and finds the folder that text
 * files are read from. The tables live in one Registry behind one mutex, which each access takes
 * for itself. A text file is registered as a relative path, read by LoadText on first use and then
 * served from memory. The mutex is not recursive, so ContentRoot, which takes it too, must be
 * called without holding it.
 */
#include "engine/Resources.h"

#include "engine/Log.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>

namespace engine {
namespace {

struct TextEntry {
  std::optional<std::string> text;  // set when registered with its text, or once read
  std::string relativePath;         // empty for texts registered with their text
};

// std::less<> lets the maps and the set be searched with a string_view without building a string.
struct Registry {
  std::mutex mutex;
  std::map<std::string, Resources::TemplateBuilder, std::less<>> templates;
  std::map<std::string, TextEntry, std::less<>> texts;
  std::set<std::string, std::less<>> textures;
  std::string contentRoot;
};

// Built on first use, so code that registers during static initialisation finds it ready.
Registry& State() {
  static Registry registry;
  return registry;
}

// A relative path that stays below the content root.
bool IsContained(const std::filesystem::path& path) {
  // An empty path is refused as well, so a file entry always has a non-empty relativePath;
  // ClearForTests tells the two kinds of text apart by that.
  if (path.empty() || path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  // Each ".." is refused, even in "a/../b", which would end up below the root.
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

// Walks from the working directory up to the file system root and returns the first content folder
// that has an "engine" entry beside it. From /src/game/tools it tries /src/game/tools, then
// /src/game, and so on. Empty when none matches.
std::string FindContentFromWorkingDirectory() {
  std::error_code error;
  std::filesystem::path dir = std::filesystem::current_path(error);
  if (error) return {};
  while (true) {
    // A build folder mirrors the source folders but holds only generated content: it is passed by.
    const bool buildTree = std::filesystem::exists(dir / "CMakeCache.txt", error);
    if (!buildTree && std::filesystem::is_directory(dir / "content", error) &&
        std::filesystem::exists(dir / "engine", error))
      return (dir / "content").string();
    // The root is its own parent, which ends the walk.
    if (!dir.has_parent_path() || dir.parent_path() == dir) return {};
    dir = dir.parent_path();
  }
}

}  // namespace

void Resources::RegisterTemplate(std::string name, TemplateBuilder builder) {
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  r.templates[std::move(name)] = std::move(builder);
}

bool Resources::HasTemplate(std::string_view name) { return FindTemplate(name) != nullptr; }

const Resources::TemplateBuilder* Resources::FindTemplate(std::string_view name) {
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  const auto it = r.templates.find(name);
  // The pointer leads into the map's node, which stays in place when other names are added.
  // Registering the same name again assigns to the builder it points to.
  return it == r.templates.end() ? nullptr : &it->second;
}

void Resources::RegisterText(std::string name, std::string text) {
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  r.texts[std::move(name)] = TextEntry{std::move(text), {}};
}

void Resources::RegisterTextFile(std::string name, std::string relativePath) {
  if (!IsContained(std::filesystem::path(relativePath))) {
    Log::Warning("Resources: text '" + name + "' must name a file below the content root");
    return;
  }
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  // Replaces an earlier entry of that name together with its cached text, so the next LoadText
  // reads the new file.
  r.texts[std::move(name)] = TextEntry{std::nullopt, std::move(relativePath)};
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  Registry& r = State();
  std::string relativePath;
  {
    // The lock covers only the lookup; the file is read without it, so a slow disk does not hold
    // up other users of the registry.
    std::lock_guard lock(r.mutex);
    const auto it = r.texts.find(name);
    if (it == r.texts.end()) return std::nullopt;
    if (it->second.text) return it->second.text;
    relativePath = it->second.relativePath;
  }
  const std::filesystem::path file = std::filesystem::path(ContentRoot()) / relativePath;
  std::ifstream in(file, std::ios::binary);
  if (!in) {
    Log::Warning("Resources: text '" + std::string(name) + "' could not be read from " + file.string());
    // A failure is not remembered: the next call tries the file again.
    return std::nullopt;
  }
  std::ostringstream content;
  content << in.rdbuf();
  std::lock_guard lock(r.mutex);
  // The entry may have been removed or registered anew during the read. The text is then returned
  // but not cached, so it cannot overwrite the newer registration.
  const auto it = r.texts.find(name);
  if (it == r.texts.end() || it->second.relativePath != relativePath) return content.str();
  it->second.text = content.str();
  return it->second.text;
}

void Resources::SetContentRoot(std::string path) {
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  r.contentRoot = std::move(path);
}

std::string Resources::ContentRoot() {
  // Both variables count as unset when empty. The result is worked out on each call, so a changed
  // variable or SetContentRoot shows in the next read.
  if (const char* env = std::getenv("ASHFANG_CONTENT_DIR"); env && *env) return env;
  {
    Registry& r = State();
    std::lock_guard lock(r.mutex);
    if (!r.contentRoot.empty()) return r.contentRoot;
  }
  if (const char* source = std::getenv("ASHFANG_SOURCE_DIR"); source && *source)
    return (std::filesystem::path(source) / "content").string();
  if (std::string found = FindContentFromWorkingDirectory(); !found.empty()) return found;
#ifdef ASHFANG_BUILD_CONTENT_DIR
  if (std::error_code error; std::filesystem::is_directory(ASHFANG_BUILD_CONTENT_DIR, error)) return ASHFANG_BUILD_CONTENT_DIR;
#endif
  return "content";
}

void Resources::RegisterTexture(std::string name) {
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  r.textures.insert(std::move(name));
}

bool Resources::HasTexture(std::string_view name) {
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  return r.textures.find(name) != r.textures.end();
}

void Resources::ClearForTests() {
  Registry& r = State();
  std::lock_guard lock(r.mutex);
  // File registrations stay and lose only their cached text, so they are read again on next use.
  // Templates are not touched.
  std::erase_if(r.texts, [](const auto& entry) { return entry.second.relativePath.empty(); });
  for (auto& [name, entry] : r.texts) entry.text.reset();
  r.textures.clear();
}

}  // namespace engine
