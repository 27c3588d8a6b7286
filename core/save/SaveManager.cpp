/*
 * Keeps the player's values in one process-wide map, together with an ordered queue of the keys
 * written since they were last taken. Setters turn their value into text and end in SetValue,
 * which stores it and queues the key; getters copy the text out through Read and parse it after
 * the lock is released. A push takes keys with TakeModifiedKey and hands them back through Requeue
 * when it fails. The save key has its own lock and is read by Encrypt and Decrypt, so LoadSettings
 * must run before them.
 */
#include "core/save/SaveManager.h"

#include "core/Helpers.h"
#include "core/save/DESEncryption.h"
#include "core/settings/GameSettings.h"
#include "engine/Culture.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"
#include "engine/Obscured.h"
#include "engine/Resources.h"
#include "engine/Settings.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <charconv>
#include <chrono>
#include <deque>
#include <iterator>
#include <mutex>
#include <shared_mutex>
#include <unordered_set>

// The store, the queue and the save key. Readers share the lock; every write, and the push's
// step of taking a key with its value, holds it alone.
struct SaveManager::StateData {
  std::shared_mutex lock;
  // No store at all differs from an empty one: SetValue warns only in the first case. A key may
  // also be present with no value.
  std::optional<Store> curSets;
  // modifiedKeyQueue in order, and the same keys as a set so that each stands in it once.
  std::optional<std::deque<std::string>> modifiedKeyQueue;
  // Must hold exactly the keys of modifiedKeyQueue. A key left only here would never be queued
  // again, and one missing here could be queued twice.
  std::unordered_set<std::string, Hash, std::equal_to<>> queued;

  // Guards saveKey alone, so reading the key never waits for work on the store.
  std::mutex keyLock;
  engine::ObscuredString saveKey;

  std::atomic<bool> stopThread{false};
};

SaveManager::StateData& SaveManager::State() {
  // Built on first use, so it does not depend on the order in which static objects of different
  // files are initialised.
  static StateData state;
  return state;
}

// Copied out under a shared lock so that it can be parsed after.
std::optional<std::string> SaveManager::Read(std::string_view key) {
  StateData& s = State();
  std::shared_lock lock(s.lock);
  if (!s.curSets) return std::nullopt;
  // The hash and comparison accept a string_view, so the lookup builds no temporary string.
  const auto it = s.curSets->find(key);
  if (it == s.curSets->end()) return std::nullopt;
  // A key stored without a value gives none as well, so callers cannot tell it from an absent key
  // here; HasKey can.
  return it->second;
}

namespace {

std::string_view Trim(std::string_view text) {
  // The cast matters: isspace is undefined for negative char values, which bytes above 127 can be.
  const auto space = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
  while (!text.empty() && space(text.front())) text.remove_prefix(1);
  while (!text.empty() && space(text.back())) text.remove_suffix(1);
  return text;
}

// Plain decimal digits after an optional '-' are read directly; anything else (white space, a
// '+', another culture's signs) goes through the culture's full reading.
std::optional<int> ParseInt(std::string_view text) {
  const engine::Culture& culture = engine::Culture::Current();
  const std::size_t digitsFrom = !text.empty() && text.front() == '-' ? 1 : 0;
  // 11 characters is the length of "-2147483648", the longest plain int. A lone "-" or an empty
  // text is not plain and goes to the culture.
  const bool plain = text.size() > digitsFrom && text.size() <= 11 &&
                     std::all_of(text.begin() + static_cast<std::ptrdiff_t>(digitsFrom), text.end(),
                                 [](char c) { return c >= '0' && c <= '9'; });
  if (plain && (digitsFrom == 0 || culture.negativeSign() == "-")) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Eleven digits such as "99999999999" pass the length test but overflow; from_chars reports
    // that, and the culture's reading then decides.
    if (error == std::errc() && end == text.data() + text.size()) return value;
  }
  return culture.ParseInt(text);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

}  // namespace

bool SaveManager::LoadSettings() {
  std::string key = engine::Settings::GetString(SAVE_KEY_SETTING);
  // The settings come first; the built-in key is used only when they give an empty one.
  if (key.empty()) key = GameSettings::SaveKey();
  StateData& s = State();
  {
    std::lock_guard lock(s.keyLock);
    // Stored even when empty, so loading again without a key also clears the earlier one.
    s.saveKey = key;
  }
  if (key.empty()) {
    engine::Log::Warning("SaveManager: the settings hold no save key; enciphered resources cannot be read");
    return false;
  }
  return true;
}

std::string SaveManager::SaveKey() {
  StateData& s = State();
  std::lock_guard lock(s.keyLock);
  return s.saveKey.value();
}

void SaveManager::ReplaceStore(Store fresh) {
  StateData& s = State();
  std::optional<Store> old;  // freed after the lock is released
  // Taken after old is declared: locals are destroyed in reverse order, so the lock is released
  // first and freeing a large map does not hold up readers.
  std::unique_lock lock(s.lock);
  old.swap(s.curSets);
  s.curSets = std::move(fresh);
}

void SaveManager::InitCloud(std::nullopt_t) {
  StateData& s = State();
  std::unique_lock lock(s.lock);
  // Keys already queued stay queued, and TakeModifiedKey will give them without a value until they
  // are written again.
  s.curSets.emplace();
}

std::optional<std::string> SaveManager::GetValue(std::string_view key) { return Read(key); }

std::optional<std::string> SaveManager::GetString(std::string_view key) {
  std::optional<std::string> value = Read(key);
  if (!value || value->empty()) return std::nullopt;
  return value;
}

std::string SaveManager::GetString(std::string_view key, std::string_view defaultValue) {
  std::optional<std::string> value = Read(key);
  if (!value || value->empty()) return std::string(defaultValue);
  return std::move(*value);
}

int SaveManager::GetInt(std::string_view key, int defaultValue) {
  const std::optional<std::string> value = Read(key);
  if (!value) return defaultValue;
  // The default covers three cases: no such key, a key without a value, and a text that is not an
  // integer.
  return ParseInt(*value).value_or(defaultValue);
}

float SaveManager::GetFloat(std::string_view key, float defaultValue) {
  const std::optional<std::string> value = Read(key);
  if (!value) return defaultValue;
  return engine::Culture::Current().ParseFloat(*value).value_or(defaultValue);
}

bool SaveManager::GetBool(std::string_view key, bool defaultValue) {
  const std::optional<std::string> value = Read(key);
  if (!value) return defaultValue;
  // So " TRUE " reads as true, while "1" is neither word and gives the default.
  const std::string_view text = Trim(*value);
  if (EqualsIgnoreCase(text, "True")) return true;
  if (EqualsIgnoreCase(text, "False")) return false;
  return defaultValue;
}

// The queue records keys, not values. Writing a, b and then a again leaves the queue as a, b, and
// the push takes a with its second value. Writing an unchanged value queues the key too, since
// nothing is compared.
void SaveManager::SetValue(std::string_view key, std::optional<std::string> value) {
  if (key.empty()) return;
  StateData& s = State();
  bool early = false;
  {
    // Store, queue and set change under one exclusive lock, so a push cannot see a new value whose
    // key is not yet queued, or the reverse.
    std::unique_lock lock(s.lock);
    if (!s.curSets) {
      // Before the first login there is no store yet; keep the value rather than lose it, though
      // the login will replace the store.
      s.curSets.emplace();
      early = true;
    }
    if (const auto it = s.curSets->find(key); it != s.curSets->end()) {
      it->second = std::move(value);
    } else {
      s.curSets->emplace(std::string(key), std::move(value));
    }
    if (!s.modifiedKeyQueue) s.modifiedKeyQueue.emplace();
    if (s.queued.find(key) == s.queued.end()) {
      s.queued.emplace(key);
      s.modifiedKeyQueue->emplace_back(key);
    }
  }
  // Logged after the lock is released, so that other threads do not wait for the log.
  if (early) engine::Log::Warning("SaveManager: \"" + std::string(key) + "\" was set before the store was loaded");
}

void SaveManager::SetString(std::string_view key, std::string_view value) { SetValue(key, std::string(value)); }

void SaveManager::SetInt(std::string_view key, int value) {
  SetValue(key, engine::Culture::Current().FormatInt(value));
}

void SaveManager::SetFloat(std::string_view key, float value) {
  SetValue(key, engine::Culture::Current().FormatGeneral(value));
}

void SaveManager::SetBool(std::string_view key, bool value) { SetValue(key, std::string(value ? "True" : "False")); }

void SaveManager::DeleteKey(std::string_view key) {
  StateData& s = State();
  std::unique_lock lock(s.lock);
  if (!s.curSets) return;
  // Found first and erased by iterator, which lets the string_view lookup serve here too without
  // building a string.
  if (const auto it = s.curSets->find(key); it != s.curSets->end()) s.curSets->erase(it);
}

void SaveManager::DeleteAll() {
  StateData& s = State();
  std::unique_lock lock(s.lock);
  s.curSets.emplace();
}

bool SaveManager::HasKey(std::string_view key) {
  StateData& s = State();
  std::shared_lock lock(s.lock);
  // Tests presence only: after SetValue with no value this is true, although GetValue gives none.
  return s.curSets && s.curSets->find(key) != s.curSets->end();
}

// Only a snapshot, as another thread may write or take a key right after. A draining loop should
// end when TakeModifiedKey gives none.
bool SaveManager::HasModifiedKeys() { return ModifiedKeyCount() > 0; }

std::size_t SaveManager::ModifiedKeyCount() {
  StateData& s = State();
  std::shared_lock lock(s.lock);
  return s.modifiedKeyQueue ? s.modifiedKeyQueue->size() : 0;
}

std::optional<SaveManager::ModifiedEntry> SaveManager::TakeModifiedKey() {
  StateData& s = State();
  std::unique_lock lock(s.lock);
  if (!s.modifiedKeyQueue || s.modifiedKeyQueue->empty()) return std::nullopt;
  // The key is moved out before pop_front destroys its slot; from here on entry.key is the only
  // copy to use.
  ModifiedEntry entry{std::move(s.modifiedKeyQueue->front()), std::nullopt};
  s.modifiedKeyQueue->pop_front();
  // Lets a write that comes after this step queue the key again, so a change made while the push
  // is under way is not lost.
  s.queued.erase(entry.key);
  if (s.curSets) {
    // The value is copied, not moved, because the store keeps it for later reads.
    if (const auto it = s.curSets->find(entry.key); it != s.curSets->end()) entry.value = it->second;
  }
  return entry;
}

std::vector<std::string> SaveManager::ModifiedKeys() {
  StateData& s = State();
  std::shared_lock lock(s.lock);
  if (!s.modifiedKeyQueue) return {};
  return {s.modifiedKeyQueue->begin(), s.modifiedKeyQueue->end()};
}

void SaveManager::Requeue(const std::vector<std::string>& keys) {
  StateData& s = State();
  std::unique_lock lock(s.lock);
  std::vector<std::string> back;
  back.reserve(keys.size());
  for (const std::string& key : keys) {
    // A key queued again in the meantime keeps its place, and a repeat within keys is dropped.
    // With c in the queue, handing back a, b, c inserts only a and b, giving a, b, c.
    if (key.empty() || !s.queued.emplace(key).second) continue;
    back.push_back(key);
  }
  if (!s.modifiedKeyQueue) s.modifiedKeyQueue.emplace();
  // Inserted as one range at the front; pushing the keys there one by one would reverse their
  // order.
  s.modifiedKeyQueue->insert(s.modifiedKeyQueue->begin(), std::make_move_iterator(back.begin()),
                             std::make_move_iterator(back.end()));
}

std::string SaveManager::NoTextMessage() { return "there is no text to read"; }

void SaveManager::ReportSerializeError(const std::string& message) {
  engine::Log::Error("SaveManager->SERIALIZE error: " + message);
}

void SaveManager::ReportDeserializeDebug(const std::string& message, std::optional<std::string_view> text) {
  // Checked before the message is built, so other builds neither copy nor log the stored text.
  // ReportDeserializeError, which logs in every build, leaves the text out.
  if (!Helpers::IsDebugBuildThreadSafe()) return;
  Helpers::DebugLogError("SaveManager->DESERIALIZE error: " + message + " string: " + std::string(text.value_or("")));
}

void SaveManager::ReportDeserializeError(const std::string& message) {
  engine::Log::Error("SaveManager->DESERIALIZE error: " + message);
}

std::optional<std::string> SaveManager::LoadData(std::string_view name, SaveTo destination) {
  switch (destination) {
    case SaveTo::RES:
      return engine::Resources::LoadText(name);
    // CLOUD returns silently, while DATA and CUSTOM fall out of the switch to the warning below.
    case SaveTo::CLOUD:
      return std::nullopt;
    case SaveTo::DATA:
    case SaveTo::CUSTOM:
      break;
  }
  engine::Log::Warning("LoadData: nothing of the save store is kept on the device");
  return std::nullopt;
}

std::string SaveManager::Encrypt(std::string_view text) {
  const auto start = std::chrono::steady_clock::now();
  DESEncryption des;
  // With no save key loaded the password is empty, and DESEncryption answers with an empty text
  // and a warning. The temporary string from SaveKey lives until the call ends, long enough for
  // the view.
  std::string cipher = des.Encrypt(text, SaveKey());
  Helpers::DebugLogTime(start, "Encrypt: ");
  return cipher;
}

std::string SaveManager::Decrypt(std::string_view text) {
  const auto start = std::chrono::steady_clock::now();
  DESEncryption des;
  std::string plain;
  // An empty input or a missing save key counts as a failure too and is logged here. An empty
  // result alone is no proof of failure, since an enciphered empty text also gives one.
  if (!des.TryDecrypt(text, SaveKey(), plain)) {
    engine::Log::Error("Decrypt: failed to decrypt!");
    plain.clear();
  }
  Helpers::DebugLogTime(start, "Decrypt: ");
  return plain;
}

void SaveManager::StopThread() { State().stopThread.store(true, std::memory_order_release); }

void SaveManager::ResetForTests() {
  StateData& s = State();
  std::unique_lock lock(s.lock);
  s.curSets.reset();
  s.modifiedKeyQueue.reset();
  // Has to be cleared along with the queue, or SetValue would take the old keys for queued and
  // leave them out. The save key is kept.
  s.queued.clear();
}

namespace {
// Registered during static initialisation; the variable exists only to make that call run.
[[maybe_unused]] const bool kReset = engine::GlobalState::Register("save store", [] { SaveManager::ResetForTests(); });
}  // namespace

// ---- Settings-backed defaults ----

namespace {
// Looked up anew on each call, so the values below follow the settings as they are at that moment
// and must not be read before the settings are available.
std::string Setting(std::string_view name) { return engine::Settings::GetString(name); }
}  // namespace

std::string SaveManager::DefaultValues::FB_PAGE_PREFIX() { return Setting("fb_page_prefix"); }
std::string SaveManager::DefaultValues::FB_PAGE_ID() { return Setting("fb_page_id"); }
std::string SaveManager::DefaultValues::APPLE_APP_ID() { return Setting("apple_app_id"); }
std::string SaveManager::DefaultValues::PP_URL() { return Setting("pp_url"); }
std::string SaveManager::DefaultValues::SUPPORT_URL() { return Setting("support_url"); }
std::string SaveManager::DefaultValues::TOS_URL() { return Setting("tos_url"); }
std::string SaveManager::DefaultValues::FB_PAGE_URL() { return Setting("fb_page_url"); }
std::string SaveManager::DefaultValues::GP_MARKET_PUB_URL() { return Setting("gp_market_pub_url"); }
std::string SaveManager::DefaultValues::APP_STORE_PUB_URL() { return Setting("app_store_pub_url"); }
std::string SaveManager::DefaultValues::GP_APP_URL() { return Setting("gp_app_url"); }
std::string SaveManager::DefaultValues::APP_STORE_APP_URL() { return Setting("app_store_app_url"); }
std::string SaveManager::DefaultValues::WIN_STORE_PUB_URL() { return Setting("win_store_pub_url"); }
std::string SaveManager::DefaultValues::WIN_STORE_REVIEW_URL() { return Setting("win_store_review_url"); }
std::string SaveManager::DefaultValues::PING_CHECK() { return Setting("ping_check"); }
