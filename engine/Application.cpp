#include "engine/Application.h"

#include "engine/GlobalState.h"
#include "engine/Log.h"

#include <openssl/evp.h>

#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <sstream>
#include <string_view>
#include <thread>
#include <utility>

namespace engine {

namespace {

struct GraphicsInfo {
  std::string name = "Null Device";
  std::string type = "Null";
  std::string vendor = "None";
  std::string version = "NULL 1.0 [1.0]";
  int memory = 0;
  bool multiThreaded = false;
  int maxTexture = 0;
};

struct State {
  std::string productName = "Ashfang";
  std::string version = "1.0";
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  bool editor = false;
#ifdef NDEBUG
  bool debugBuild = false;
#else
  bool debugBuild = true;
#endif
  std::optional<std::filesystem::path> dataPath;
  bool quit = false;
  bool paused = false;
  int nextListenerId = 1;
  std::map<int, Application::PauseListener> pauseListeners;
  std::vector<std::string> urls;
  int targetFrameRate = -1;

  std::optional<std::string> deviceModel;
  DeviceType deviceType = DeviceType::Desktop;
  std::optional<std::string> operatingSystem;
  std::optional<int> memory;
  std::optional<std::string> processor;
  std::optional<int> processorCount;
  std::optional<SystemLanguage> language;
  GraphicsInfo graphics;
  std::optional<std::string> machineId;

  int screenWidth = 1280;
  int screenHeight = 720;
  float dpi = 96.0f;
  bool neverSleeps = false;
  CursorLockMode cursorLock = CursorLockMode::None;
  bool cursorVisible = true;
};

std::mutex& Mutex() {
  static std::mutex mutex;
  return mutex;
}

State& S() {
  static State state;
  return state;
}

std::string Trimmed(std::string s) {
  const auto notSpace = [](unsigned char c) { return !std::isspace(c); };
  s.erase(s.begin(), std::find_if(s.begin(), s.end(), notSpace));
  s.erase(std::find_if(s.rbegin(), s.rend(), notSpace).base(), s.end());
  return s;
}

std::string ReadFirstLine(const char* path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  return Trimmed(line);
}

std::string SystemDeviceModel() {
  std::string vendor = ReadFirstLine("/sys/devices/virtual/dmi/id/sys_vendor");
  const std::string product = ReadFirstLine("/sys/devices/virtual/dmi/id/product_name");
  if (product.empty()) return "PC";
  return vendor.empty() ? product : vendor + " " + product;
}

std::string SystemOperatingSystem() {
  std::string pretty;
  std::ifstream in("/etc/os-release");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("PRETTY_NAME=", 0) == 0) {
      pretty = line.substr(12);
      if (pretty.size() >= 2 && pretty.front() == '"' && pretty.back() == '"') pretty = pretty.substr(1, pretty.size() - 2);
    }
  }
  utsname u{};
  std::string kernel;
  if (uname(&u) == 0) kernel = std::string(u.sysname) + " " + u.release;
  if (pretty.empty()) return kernel.empty() ? "Linux" : kernel;
  return kernel.empty() ? pretty : pretty + " (" + kernel + ")";
}

int SystemMemoryMegabytes() {
  const long pages = sysconf(_SC_PHYS_PAGES);
  const long pageSize = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || pageSize <= 0) return 0;
  return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

std::string SystemProcessor() {
  std::ifstream in("/proc/cpuinfo");
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("model name", 0) == 0) {
      const auto colon = line.find(':');
      if (colon != std::string::npos) return Trimmed(line.substr(colon + 1));
    }
  }
  utsname u{};
  return uname(&u) == 0 ? std::string(u.machine) : std::string("Unknown");
}

int SystemProcessorCount() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

SystemLanguage LanguageFromCode(std::string_view code) {
  static const std::pair<std::string_view, SystemLanguage> kCodes[] = {
      {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
      {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
      {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
      {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
      {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
      {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"hu", SystemLanguage::Hungarian},
      {"is", SystemLanguage::Icelandic},  {"id", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
      {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},
      {"lt", SystemLanguage::Lithuanian}, {"nb", SystemLanguage::Norwegian},  {"nn", SystemLanguage::Norwegian},
      {"no", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},
      {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},    {"sh", SystemLanguage::SerboCroatian},
      {"hr", SystemLanguage::SerboCroatian}, {"sr", SystemLanguage::SerboCroatian}, {"sk", SystemLanguage::Slovak},
      {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},    {"sv", SystemLanguage::Swedish},
      {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},    {"uk", SystemLanguage::Ukrainian},
      {"vi", SystemLanguage::Vietnamese},
  };
  if (code.size() >= 2 && code.substr(0, 2) == "zh") {
    if (code.find("TW") != std::string_view::npos || code.find("HK") != std::string_view::npos ||
        code.find("Hant") != std::string_view::npos) {
      return SystemLanguage::ChineseTraditional;
    }
    return SystemLanguage::ChineseSimplified;
  }
  const std::string_view language = code.substr(0, code.find_first_of("_-.@"));
  for (const auto& [c, l] : kCodes) {
    if (c == language) return l;
  }
  return SystemLanguage::Unknown;
}

SystemLanguage SystemLanguageFromEnvironment() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value == nullptr || *value == '\0') continue;
    const std::string_view v(value);
    if (v == "C" || v == "POSIX" || v.rfind("C.", 0) == 0) return SystemLanguage::English;
    return LanguageFromCode(v);
  }
  return SystemLanguage::English;
}

std::string SystemMachineId() {
  for (const char* path : {"/etc/machine-id", "/var/lib/dbus/machine-id"}) {
    std::string id = ReadFirstLine(path);
    if (!id.empty()) return id;
  }
  return {};
}

std::string Sha256Hex(std::string_view data) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(data.data(), data.size(), digest, &length, EVP_sha256(), nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 15]);
  }
  return out;
}

template <class T, class F>
T Lazy(std::optional<T>& slot, F read) {
  if (!slot) slot = read();
  return *slot;
}

}  // namespace

// ---- The application ----

std::string Application::productName() {
  const std::lock_guard lock(Mutex());
  return S().productName;
}
void Application::SetProductName(std::string name) {
  const std::lock_guard lock(Mutex());
  S().productName = std::move(name);
}
std::string Application::version() {
  const std::lock_guard lock(Mutex());
  return S().version;
}
void Application::SetVersion(std::string version) {
  const std::lock_guard lock(Mutex());
  S().version = std::move(version);
}
RuntimePlatform Application::platform() {
  const std::lock_guard lock(Mutex());
  return S().platform;
}
void Application::SetPlatform(RuntimePlatform platform) {
  const std::lock_guard lock(Mutex());
  S().platform = platform;
}
bool Application::isEditor() {
  const std::lock_guard lock(Mutex());
  return S().editor;
}
void Application::SetIsEditor(bool editor) {
  const std::lock_guard lock(Mutex());
  S().editor = editor;
}
bool Application::isDebugBuild() {
  const std::lock_guard lock(Mutex());
  return S().debugBuild;
}
void Application::SetIsDebugBuild(bool debug) {
  const std::lock_guard lock(Mutex());
  S().debugBuild = debug;
}
bool Application::isMobilePlatform() {
  const RuntimePlatform p = platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

std::filesystem::path Application::persistentDataPath() {
  {
    const std::lock_guard lock(Mutex());
    if (S().dataPath) return *S().dataPath;
  }
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg == '/') {
    return std::filesystem::path(xdg) / "ashfang";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "ashfang";
  }
  return std::filesystem::temp_directory_path() / "ashfang";
}

void Application::SetPersistentDataPath(std::filesystem::path path) {
  const std::lock_guard lock(Mutex());
  S().dataPath = std::move(path);
}

void Application::Quit() {
  const std::lock_guard lock(Mutex());
  S().quit = true;
}
bool Application::quitRequested() {
  const std::lock_guard lock(Mutex());
  return S().quit;
}
void Application::ClearQuitRequest() {
  const std::lock_guard lock(Mutex());
  S().quit = false;
}

int Application::AddPauseListener(PauseListener listener) {
  const std::lock_guard lock(Mutex());
  const int id = S().nextListenerId++;
  S().pauseListeners.emplace(id, std::move(listener));
  return id;
}

void Application::RemovePauseListener(int id) {
  const std::lock_guard lock(Mutex());
  S().pauseListeners.erase(id);
}

void Application::NotifyPause(bool paused) {
  std::vector<PauseListener> listeners;
  {
    const std::lock_guard lock(Mutex());
    S().paused = paused;
    for (const auto& [id, listener] : S().pauseListeners) listeners.push_back(listener);
  }
  // Called outside the lock: a listener may register or remove listeners.
  for (const PauseListener& listener : listeners) {
    if (listener) listener(paused);
  }
}

bool Application::isPaused() {
  const std::lock_guard lock(Mutex());
  return S().paused;
}

void Application::OpenURL(std::string url) {
  const std::lock_guard lock(Mutex());
  S().urls.push_back(std::move(url));
}
std::vector<std::string> Application::openedURLs() {
  const std::lock_guard lock(Mutex());
  return S().urls;
}
void Application::ClearOpenedURLs() {
  const std::lock_guard lock(Mutex());
  S().urls.clear();
}

int Application::targetFrameRate() {
  const std::lock_guard lock(Mutex());
  return S().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
  const std::lock_guard lock(Mutex());
  S().targetFrameRate = framesPerSecond <= 0 ? -1 : framesPerSecond;
}

// ---- The device ----

std::string Application::deviceModel() {
  const std::lock_guard lock(Mutex());
  return Lazy(S().deviceModel, SystemDeviceModel);
}
void Application::SetDeviceModel(std::string model) {
  const std::lock_guard lock(Mutex());
  S().deviceModel = std::move(model);
}
DeviceType Application::deviceType() {
  const std::lock_guard lock(Mutex());
  return S().deviceType;
}
void Application::SetDeviceType(DeviceType type) {
  const std::lock_guard lock(Mutex());
  S().deviceType = type;
}
std::string Application::operatingSystem() {
  const std::lock_guard lock(Mutex());
  return Lazy(S().operatingSystem, SystemOperatingSystem);
}
void Application::SetOperatingSystem(std::string description) {
  const std::lock_guard lock(Mutex());
  S().operatingSystem = std::move(description);
}
int Application::systemMemorySize() {
  const std::lock_guard lock(Mutex());
  return Lazy(S().memory, SystemMemoryMegabytes);
}
void Application::SetSystemMemorySize(int megabytes) {
  const std::lock_guard lock(Mutex());
  S().memory = megabytes;
}
std::string Application::processorType() {
  const std::lock_guard lock(Mutex());
  return Lazy(S().processor, SystemProcessor);
}
void Application::SetProcessorType(std::string type) {
  const std::lock_guard lock(Mutex());
  S().processor = std::move(type);
}
int Application::processorCount() {
  const std::lock_guard lock(Mutex());
  return Lazy(S().processorCount, SystemProcessorCount);
}
void Application::SetProcessorCount(int count) {
  const std::lock_guard lock(Mutex());
  S().processorCount = count;
}
SystemLanguage Application::systemLanguage() {
  const std::lock_guard lock(Mutex());
  return Lazy(S().language, SystemLanguageFromEnvironment);
}
void Application::SetSystemLanguage(SystemLanguage language) {
  const std::lock_guard lock(Mutex());
  S().language = language;
}

std::string Application::systemLanguageName(SystemLanguage language) {
  static constexpr std::string_view kNames[] = {
      "Afrikaans", "Arabic",     "Basque",     "Belarusian", "Bulgarian", "Catalan",       "Chinese",
      "Czech",     "Danish",     "Dutch",      "English",    "Estonian",  "Faroese",       "Finnish",
      "French",    "German",     "Greek",      "Hebrew",     "Hungarian", "Icelandic",     "Indonesian",
      "Italian",   "Japanese",   "Korean",     "Latvian",    "Lithuanian", "Norwegian",    "Polish",
      "Portuguese", "Romanian",  "Russian",    "SerboCroatian", "Slovak", "Slovenian",     "Spanish",
      "Swedish",   "Thai",       "Turkish",    "Ukrainian",  "Vietnamese", "ChineseSimplified",
      "ChineseTraditional", "Unknown"};
  const auto index = static_cast<std::size_t>(language);
  return index < std::size(kNames) ? std::string(kNames[index]) : std::string("Unknown");
}

std::string Application::graphicsDeviceName() {
  const std::lock_guard lock(Mutex());
  return S().graphics.name;
}
std::string Application::graphicsDeviceType() {
  const std::lock_guard lock(Mutex());
  return S().graphics.type;
}
std::string Application::graphicsDeviceVendor() {
  const std::lock_guard lock(Mutex());
  return S().graphics.vendor;
}
std::string Application::graphicsDeviceVersion() {
  const std::lock_guard lock(Mutex());
  return S().graphics.version;
}
int Application::graphicsMemorySize() {
  const std::lock_guard lock(Mutex());
  return S().graphics.memory;
}
bool Application::graphicsMultiThreaded() {
  const std::lock_guard lock(Mutex());
  return S().graphics.multiThreaded;
}
int Application::maxTextureSize() {
  const std::lock_guard lock(Mutex());
  return S().graphics.maxTexture;
}
void Application::SetGraphicsDevice(std::string name, std::string type, std::string vendor, std::string version,
                                    int memoryMegabytes, bool multiThreaded, int maxTextureSize) {
  const std::lock_guard lock(Mutex());
  S().graphics = {std::move(name), std::move(type), std::move(vendor), std::move(version), memoryMegabytes,
                  multiThreaded, maxTextureSize};
}

std::string Application::deviceUniqueIdentifier() {
  std::string machineId, product;
  {
    const std::lock_guard lock(Mutex());
    machineId = Lazy(S().machineId, SystemMachineId);
    product = S().productName;
  }
  if (machineId.empty()) return "n/a";
  const std::string id = Sha256Hex(machineId + product);
  if (id.empty()) {
    Log::Warning("Application: the device identifier could not be derived");
    return "n/a";
  }
  return id;
}

void Application::SetMachineId(std::string machineId) {
  const std::lock_guard lock(Mutex());
  S().machineId = std::move(machineId);
}

// ---- Screen and cursor ----

int Application::screenWidth() {
  const std::lock_guard lock(Mutex());
  return S().screenWidth;
}
int Application::screenHeight() {
  const std::lock_guard lock(Mutex());
  return S().screenHeight;
}
void Application::SetScreenSize(int width, int height) {
  const std::lock_guard lock(Mutex());
  S().screenWidth = std::max(1, width);
  S().screenHeight = std::max(1, height);
}
float Application::screenDpi() {
  const std::lock_guard lock(Mutex());
  return S().dpi;
}
void Application::SetScreenDpi(float dpi) {
  const std::lock_guard lock(Mutex());
  S().dpi = dpi;
}
bool Application::screenNeverSleeps() {
  const std::lock_guard lock(Mutex());
  return S().neverSleeps;
}
void Application::SetScreenNeverSleeps(bool neverSleeps) {
  const std::lock_guard lock(Mutex());
  S().neverSleeps = neverSleeps;
}
CursorLockMode Application::cursorLockState() {
  const std::lock_guard lock(Mutex());
  return S().cursorLock;
}
void Application::SetCursorLockState(CursorLockMode mode) {
  const std::lock_guard lock(Mutex());
  S().cursorLock = mode;
}
bool Application::cursorVisible() {
  const std::lock_guard lock(Mutex());
  return S().cursorVisible;
}
void Application::SetCursorVisible(bool visible) {
  const std::lock_guard lock(Mutex());
  S().cursorVisible = visible;
}

void Application::Reset() {
  const std::lock_guard lock(Mutex());
  // The engine's pause listeners outlive a reset of the values.
  auto listeners = std::move(S().pauseListeners);
  const int nextId = S().nextListenerId;
  S() = State();
  S().pauseListeners = std::move(listeners);
  S().nextListenerId = nextId;
}

namespace {
[[maybe_unused]] const bool kReset = GlobalState::Register("application", [] { Application::Reset(); });
}  // namespace

}  // namespace engine
