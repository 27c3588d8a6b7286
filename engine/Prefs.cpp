/*
 * Holds string, int and float preferences in one map in memory and mirrors it in a JSON file. Most
 * calls go through an Access, which locks the store and loads the file if the data folder is a new
 * one; a change is then written to disk before the lock is released. The mutex is not recursive,
 * so a thread must not create a second Access while it holds one.
 */
#include "engine/Prefs.h"

#include "engine/Application.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <variant>

namespace engine {

namespace {

constexpr int kFormatVersion = 1;

using Value = std::variant<std::string, int, float>;

// An empty loadedFrom means nothing has been loaded; dirty means the map holds changes the file
// lacks. The transparent std::less<> lets find take a string_view without building a string.
struct Store {
  std::mutex mutex;
  std::optional<std::filesystem::path> loadedFrom;
  std::map<std::string, Value, std::less<>> values;
  bool dirty = false;
};

Store& TheStore() {
  static Store store;
  return store;
}

// Forgets the loaded preferences; the next access reads the current data folder's file again.
[[maybe_unused]] const bool kReset = GlobalState::Register("prefs", [] {
  Store& store = TheStore();
  const std::lock_guard lock(store.mutex);
  store.loadedFrom.reset();
  store.values.clear();
  store.dirty = false;
});

std::filesystem::path CurrentFilePath() { return Application::persistentDataPath() / "prefs.json"; }

// Owns one file descriptor; a negative number means none.
class UniqueFd {
 public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  ~UniqueFd() {
    if (fd_ >= 0) ::close(fd_);
  }
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  int get() const { return fd_; }
  // Closing reports errors (a full disk can surface here), so it is checked where it matters.
  bool Close() {
    // Forgotten before closing, so the destructor cannot close the same number again after it was
    // given to another file.
    const int fd = fd_;
    fd_ = -1;
    return fd < 0 || ::close(fd) == 0;
  }

 private:
  int fd_;
};

// Reads errno as it stands, so call it before anything that may change it.
std::string ErrnoText() { return std::strerror(errno); }

// Writes data to path through a temporary file in the same folder: after a crash at any point
// the path holds either its old or its new content.
bool WriteFileAtomically(const std::filesystem::path& path, std::string_view data) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) {
    Log::Warning("Prefs: cannot create the folder " + path.parent_path().string() + ": " + ec.message());
    return false;
  }
  // In the same folder, hence normally the same file system, which rename needs to replace the
  // target in one step.
  const std::filesystem::path temp = path.string() + ".tmp";
  // Readable and writable by the owner alone. A temporary file left by a crash is truncated and
  // reused.
  UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
  if (fd.get() < 0) {
    Log::Warning("Prefs: cannot write " + temp.string() + ": " + ErrnoText());
    return false;
  }
  // The message is built first, since closing and unlinking may overwrite errno.
  auto fail = [&](const std::string& what) {
    Log::Warning("Prefs: " + what + " " + temp.string() + ": " + ErrnoText());
    fd.Close();
    ::unlink(temp.c_str());
    return false;
  };
  std::size_t written = 0;
  while (written < data.size()) {
    // write may take less than it was given: if 60 of 100 bytes go out, the next round sends the
    // other 40. An interrupted call is repeated.
    const ssize_t n = ::write(fd.get(), data.data() + written, data.size() - written);
    if (n < 0) {
      if (errno == EINTR) continue;
      return fail("cannot write");
    }
    written += static_cast<std::size_t>(n);
  }
  // Must precede the rename; otherwise a crash could leave the real name on content that never
  // reached the disk.
  if (::fsync(fd.get()) != 0) return fail("cannot flush");
  if (!fd.Close()) return fail("cannot close");
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    Log::Warning("Prefs: cannot replace " + path.string() + ": " + ErrnoText());
    ::unlink(temp.c_str());
    return false;
  }
  // The rename itself is durable only once the folder is flushed.
  UniqueFd dir(::open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  // A failure here is not reported, as the new content is already in place.
  if (dir.get() >= 0) ::fsync(dir.get());
  return true;
}

std::string Serialize(const Store& store) {
  nlohmann::json entries = nlohmann::json::object();
  for (const auto& [key, value] : store.values) {
    if (const auto* s = std::get_if<std::string>(&value)) {
      entries[key] = {{"type", "string"}, {"value", *s}};
    } else if (const auto* i = std::get_if<int>(&value)) {
      entries[key] = {{"type", "int"}, {"value", *i}};
    } else {
      // Widening a float to double is exact, so Parse narrows it back to the same float.
      entries[key] = {{"type", "float"}, {"value", static_cast<double>(std::get<float>(value))}};
    }
  }
  const nlohmann::json doc = {{"version", kFormatVersion}, {"entries", entries}};
  // Invalid UTF-8 in a string is written as the replacement character, where the default handler
  // would throw.
  return doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

void Parse(Store& store, const std::string& text, const std::filesystem::path& path) {
  // With exceptions off, bad text gives a discarded value. An empty file counts as bad text too.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || !doc.contains("entries") || !doc["entries"].is_object()) {
    // Keep the unreadable file for inspection instead of overwriting it with the next change.
    std::filesystem::path aside = path;
    aside += ".unreadable";
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    Log::Warning("Prefs: " + path.string() + " is not a preferences file; it was moved to " + aside.string() +
                 " and the preferences start empty");
    return;
  }
  for (const auto& [key, entry] : doc["entries"].items()) {
    // Entries of another shape are skipped, and the next write leaves them out of the file.
    if (!entry.is_object() || !entry.contains("type") || !entry.contains("value")) continue;
    const nlohmann::json& type = entry["type"];
    const nlohmann::json& value = entry["value"];
    // The stored type decides, not the look of the number: 1 marked "float" loads as 1.0f, and 1.5
    // marked "int" is skipped.
    if (type == "string" && value.is_string()) {
      store.values[key] = value.get<std::string>();
    } else if (type == "int" && value.is_number_integer()) {
      store.values[key] = value.get<int>();
    } else if (type == "float" && value.is_number()) {
      store.values[key] = static_cast<float>(value.get<double>());
    }
  }
}

// The caller holds the mutex. Changes not yet on disk are dropped. The path is recorded before
// reading, so a missing file counts as loaded and is not tried again on each access.
void LoadLocked(Store& store, const std::filesystem::path& path) {
  store.values.clear();
  store.dirty = false;
  store.loadedFrom = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) return;  // no file yet: no preferences
  std::ostringstream buffer;
  buffer << in.rdbuf();
  Parse(store, buffer.str(), path);
}

// Locks the store, first reading the file when the data folder changed since the last access.
class Access {
 public:
  Access() : store_(TheStore()), lock_(store_.mutex) {
    const std::filesystem::path path = CurrentFilePath();
    if (!store_.loadedFrom || *store_.loadedFrom != path) LoadLocked(store_, path);
  }
  Store* operator->() { return &store_; }
  Store& store() { return store_; }

  // Every change is written through.
  void Changed() {
    store_.dirty = true;
    Flush();
  }

  // True when nothing is pending. After a failed write dirty stays set, so the next change or Save
  // tries again with the whole map.
  bool Flush() {
    if (!store_.dirty) return true;
    if (!WriteFileAtomically(*store_.loadedFrom, Serialize(store_))) return false;
    store_.dirty = false;
    return true;
  }

 private:
  // Declared before lock_, because members are initialised in this order and the lock needs the
  // store's mutex.
  Store& store_;
  std::unique_lock<std::mutex> lock_;
};

template <class T>
std::optional<T> Get(std::string_view key) {
  Access access;
  const auto it = access->values.find(key);
  if (it == access->values.end()) return std::nullopt;
  // No conversion between types: an int read as a float is absent. The value is copied out while
  // the lock is held.
  if (const T* v = std::get_if<T>(&it->second)) return *v;
  return std::nullopt;
}

template <class T>
void Set(std::string_view key, T value) {
  Access access;
  const auto it = access->values.find(key);
  // An equal value of the same type costs no file write. Replacing the int 5 with the float 5
  // changes the type, so it is stored.
  if (it != access->values.end() && std::holds_alternative<T>(it->second) && std::get<T>(it->second) == value) return;
  access->values.insert_or_assign(std::string(key), Value(std::move(value)));
  access.Changed();
}

}  // namespace

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  return Get<std::string>(key).value_or(std::string(defaultValue));
}
int Prefs::GetInt(std::string_view key, int defaultValue) { return Get<int>(key).value_or(defaultValue); }
float Prefs::GetFloat(std::string_view key, float defaultValue) { return Get<float>(key).value_or(defaultValue); }

void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }
void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }

// True for a value of any type, even where a getter of another type would return its default.
bool Prefs::HasKey(std::string_view key) {
  Access access;
  return access->values.find(key) != access->values.end();
}

void Prefs::DeleteKey(std::string_view key) {
  Access access;
  const auto it = access->values.find(key);
  if (it == access->values.end()) return;
  access->values.erase(it);
  access.Changed();
}

void Prefs::DeleteAll() {
  Access access;
  if (access->values.empty()) return;
  access->values.clear();
  access.Changed();
}

// Copies in sorted order, which stay valid when the store changes later.
std::vector<std::string> Prefs::Keys() {
  Access access;
  std::vector<std::string> keys;
  keys.reserve(access->values.size());
  for (const auto& [key, value] : access->values) keys.push_back(key);
  return keys;
}

bool Prefs::Save() {
  Access access;
  return access.Flush();
}

std::filesystem::path Prefs::filePath() { return CurrentFilePath(); }

// Locks the store directly, as an Access might load the file once just before this loads it again.
void Prefs::Reload() {
  Store& store = TheStore();
  const std::lock_guard lock(store.mutex);
  LoadLocked(store, CurrentFilePath());
}

}  // namespace engine
