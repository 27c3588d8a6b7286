#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer, LinuxEditor, WindowsEditor, OSXEditor };

enum class DeviceType { Unknown, Handheld, Console, Desktop };

enum class CursorLockMode { None, Locked, Confined };

enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English,
  Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian,
  Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian,
  Slovak, Slovenian, Spanish, Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified,
  ChineseTraditional, Unknown
};

// What the game knows about itself, the device it runs on and the screen. Values the device
// reports are read from the system on first use; every one is also settable, so headless runs
// and tests can pose as a given phone. Thread-safe.
class Application {
 public:
  // ---- The application ----
  static std::string productName();
  static void SetProductName(std::string name);
  static std::string version();
  static void SetVersion(std::string version);
  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform platform);
  static bool isEditor();
  static void SetIsEditor(bool editor);
  static bool isDebugBuild();
  static void SetIsDebugBuild(bool debug);
  static bool isMobilePlatform();  // Android or iPhone

  // The folder for the player's files (preferences, the local backend's database): set by
  // --data-dir, else $XDG_DATA_HOME/ashfang, else ~/.local/share/ashfang. Not created here.
  static std::filesystem::path persistentDataPath();
  static void SetPersistentDataPath(std::filesystem::path path);

  // Quit asks the engine to stop; the frame loop reads the flag.
  static void Quit();
  static bool quitRequested();
  static void ClearQuitRequest();

  // Pause and resume (the app going to the background and back). The engine registers here
  // and is called in registration order with true on pause and false on resume.
  using PauseListener = std::function<void(bool paused)>;
  static int AddPauseListener(PauseListener listener);
  static void RemovePauseListener(int id);
  static void NotifyPause(bool paused);
  static bool isPaused();

  // Headless runs open nothing: the addresses are recorded in order for tests to read.
  static void OpenURL(std::string url);
  static std::vector<std::string> openedURLs();
  static void ClearOpenedURLs();

  static int targetFrameRate();  // -1: as fast as the platform allows
  static void SetTargetFrameRate(int framesPerSecond);

  // ---- The device ----
  static std::string deviceModel();
  static void SetDeviceModel(std::string model);
  static DeviceType deviceType();
  static void SetDeviceType(DeviceType type);
  static std::string operatingSystem();
  static void SetOperatingSystem(std::string description);
  static int systemMemorySize();  // MB
  static void SetSystemMemorySize(int megabytes);
  static std::string processorType();
  static void SetProcessorType(std::string type);
  static int processorCount();
  static void SetProcessorCount(int count);
  static SystemLanguage systemLanguage();  // from LANG / LC_ALL unless set
  static void SetSystemLanguage(SystemLanguage language);
  static std::string systemLanguageName(SystemLanguage language);  // "English", "SerboCroatian", ...

  // Graphics: a headless run has no device, and says so.
  static std::string graphicsDeviceName();
  static std::string graphicsDeviceType();
  static std::string graphicsDeviceVendor();
  static std::string graphicsDeviceVersion();
  static int graphicsMemorySize();  // MB
  static bool graphicsMultiThreaded();
  static int maxTextureSize();
  static void SetGraphicsDevice(std::string name, std::string type, std::string vendor, std::string version,
                                int memoryMegabytes, bool multiThreaded, int maxTextureSize);

  // A stable identifier of this device for this product: the SHA-256 (hex) of the machine id
  // and the product name, so the raw machine id never leaves the process. "n/a" when the
  // machine has no id.
  static std::string deviceUniqueIdentifier();
  // The machine id it is derived from (default: /etc/machine-id, then /var/lib/dbus/machine-id).
  static void SetMachineId(std::string machineId);

  // ---- Screen and cursor ----
  static int screenWidth();
  static int screenHeight();
  static void SetScreenSize(int width, int height);
  static float screenDpi();
  static void SetScreenDpi(float dpi);
  static bool screenNeverSleeps();
  static void SetScreenNeverSleeps(bool neverSleeps);
  static CursorLockMode cursorLockState();
  static void SetCursorLockState(CursorLockMode mode);
  static bool cursorVisible();
  static void SetCursorVisible(bool visible);

  // Back to the defaults and what the system reports (tests); pause listeners stay.
  static void Reset();
};

}  // namespace engine
