/*
 * Runs the backend, the room service and, when built with ASHFANG_WITH_CHAT, the chat service
 * inside one process. Run settles the settings of all of them before any server starts, layering
 * defaults, then the section from the settings file, then the command-line flags, so a later layer
 * overrides an earlier one. The backend's settings come first because its ticket secret is checked
 * against the other sections and then copied over theirs. Servers start in the order backend,
 * rooms, chat and stop in reverse; when a start fails, Run returns 1 and leaves those already
 * started to their destructors.
 */
#include "apps/ashfang-server/AllCommand.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "apps/ashfang-server/ServerPaths.h"
#include "apps/ashfang-server/ServiceCommandLine.h"
#include "services/cloud/server/CloudServer.h"
#include "services/cloud/server/CloudServerSettings.h"
#include "services/rooms/server/RoomServer.h"
#if ASHFANG_WITH_CHAT
#include "services/chat/server/ChatServer.h"
#endif

namespace {

int Fail(const std::string& message) {
  std::fprintf(stderr, "ashfang-server all: %s\n", message.c_str());
  return 1;
}

// The secret is set once, under "cloud": a second value elsewhere would let tickets the
// backend issues fail at the other services.
bool SharesTheSecret(const nlohmann::json& section, const std::string& secret) {
  // A section without the key passes, and so does one that repeats the same string. The type is
  // tested first because get<std::string>() throws on a value such as a number.
  const auto it = section.find("ticketSecret");
  return it == section.end() || (it->is_string() && it->get<std::string>() == secret);
}

}  // namespace

void AllCommand::PrintUsage() {
  std::printf(
      "  all [--settings FILE] [--cloud-listen ADDR:PORT] [--rooms-listen ADDR:PORT] [--chat-listen ADDR:PORT]\n"
      "      [--db FILE] [--title-data FILE] [--outbox DIR] [--dev]\n"
      "        runs the backend, rooms and chat in one process; the settings file holds the\n"
      "        objects \"cloud\", \"rooms\" and \"chat\", and the ticket secret under \"cloud\" serves all three;\n"
      "        it refuses the built-in development secrets unless --dev is given\n");
}

// Returns 2 for flags that do not parse, 0 for help or a normal stop, and 1 for everything that
// goes through Fail, a malformed listen address included.
int AllCommand::Run(const std::vector<std::string>& args) {
  ServiceCommandLine::Flags flags;
  std::string error;
  if (!ServiceCommandLine::ParseFlags(
          args, {"settings", "cloud-listen", "rooms-listen", "chat-listen", "db", "title-data", "outbox", "dev"}, flags,
          error)) {
    std::fprintf(stderr, "ashfang-server all: %s\n", error.c_str());
    PrintUsage();
    return 2;
  }
  if (flags.contains("help")) {
    PrintUsage();
    return 0;
  }

  nlohmann::json file = nlohmann::json::object();
  if (flags.contains("settings")) {
    std::ifstream in(flags["settings"], std::ios::binary);
    if (!in) return Fail("cannot read the settings file " + flags["settings"]);
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off, so malformed text gives a discarded value. Valid
    // JSON that is not an object, such as [], has to be refused separately.
    file = nlohmann::json::parse(text.str(), nullptr, false);
    if (file.is_discarded() || !file.is_object()) return Fail("the settings file is not a JSON object");
    for (const auto& [key, value] : file.items())
      if (key != "cloud" && key != "rooms" && key != "chat") return Fail("settings: " + key + " is not a section");
  }
  // Returns a copy, or an empty object for a section that is not there. The contains() test also
  // keeps operator[] from inserting a null "chat" into the file object, which would make a build
  // without chat refuse a file that never named it.
  const auto section = [&](const char* name) { return file.contains(name) ? file[name] : nlohmann::json::object(); };

  namespace fs = std::filesystem;
  services::CloudServerSettings cloud = services::CloudServerSettings::Defaults();
  const std::string dataFolder = ServerPaths::DataFolder();
  // These paths are set before Apply so that the "cloud" section can replace them, and the flags
  // after it can replace both.
  cloud.databasePath = (fs::path(dataFolder) / "cloud.db").string();
  cloud.outboxPath = (fs::path(dataFolder) / "outbox").string();
  cloud.titleDataPath = ServerPaths::DefaultTitleData();
  if (!cloud.Apply(section("cloud"), error)) return Fail(error);
  if (flags.contains("cloud-listen") &&
      !ServiceCommandLine::ParseListen(flags["cloud-listen"], cloud.listenAddress, cloud.port))
    return Fail("--cloud-listen wants ADDR:PORT");
  if (flags.contains("db")) cloud.databasePath = flags["db"];
  if (flags.contains("title-data")) cloud.titleDataPath = flags["title-data"];
  if (flags.contains("outbox")) cloud.outboxPath = flags["outbox"];

  services::rooms::RoomServerSettings rooms = services::rooms::RoomServerSettings::Defaults();
  // Compares with the secret left after the "cloud" section was applied, so this must stay below
  // cloud.Apply. If "cloud" sets none, the others are held to the default value.
  if (!SharesTheSecret(section("rooms"), cloud.ticketSecret) || !SharesTheSecret(section("chat"), cloud.ticketSecret))
    return Fail("settings: set ticketSecret under \"cloud\" only; the three services share it");
  if (!rooms.Apply(section("rooms"), error)) return Fail(error);
  // Must follow rooms.Apply, otherwise the value Apply leaves behind would win over the shared
  // one.
  rooms.ticketSecret = cloud.ticketSecret;
  if (flags.contains("rooms-listen") &&
      !ServiceCommandLine::ParseListen(flags["rooms-listen"], rooms.bindAddress, rooms.port))
    return Fail("--rooms-listen wants ADDR:PORT");

#if ASHFANG_WITH_CHAT
  services::chat::ChatServerSettings chat = services::chat::ChatServerSettings::Defaults();
  if (!chat.Apply(section("chat"), error)) return Fail(error);
  chat.ticketSecret = cloud.ticketSecret;
  if (flags.contains("chat-listen")) {
    int port = 0;
    if (!ServiceCommandLine::ParseListen(flags["chat-listen"], chat.bindAddress, port))
      return Fail("--chat-listen wants ADDR:PORT");
    // ParseListen refuses ports above 65535, so the narrowing cast keeps the value.
    chat.port = static_cast<std::uint16_t>(port);
  }
#else
  // The flag is accepted by ParseFlags in every build, so that this clearer message is given
  // instead of "unknown option".
  if (file.contains("chat") || flags.contains("chat-listen")) return Fail("this build has no chat service");
#endif

  std::error_code ec;
  // A bare file name such as "cloud.db" has an empty parent path and needs no folder. Passing ec
  // keeps create_directories from throwing.
  const fs::path dbFolder = fs::path(cloud.databasePath).parent_path();
  if (!dbFolder.empty()) fs::create_directories(dbFolder, ec);

  if (const auto development = cloud.DevelopmentSecrets(); !development.empty() && !flags.contains("dev")) {
    std::string names;
    for (const auto& name : development) names += (names.empty() ? "" : ", ") + name;
    return Fail("the settings still hold the built-in development secrets (" + names +
                "): with them anyone can forge sign-ins and tickets. Set them under \"cloud\" in a --settings file "
                "(an empty sign-in secret turns its sign-in off), or pass --dev for a development server");
  }
  ServiceCommandLine::Warn("all", rooms.InsecureChoices());
  // Installed before the first Start, so a signal during startup is remembered and WaitForStop
  // then returns at once.
  ServiceCommandLine::CatchStopSignals();
  services::CloudServer cloudServer(cloud);
  if (cloudServer.Start() == 0) return Fail("the backend could not start");
  services::rooms::RoomServer roomServer(rooms);
  if (roomServer.Start() == 0) return Fail("the room service could not start");
  std::printf("ashfang-server all: backend on %s\n", cloudServer.BaseUrl().c_str());
  std::printf("ashfang-server all: rooms on %s:%d\n", rooms.bindAddress.c_str(), roomServer.Port());
#if ASHFANG_WITH_CHAT
  services::chat::ChatServer chatServer(chat);
  if (!chatServer.Start(&error)) return Fail("the chat service could not start: " + error);
  std::printf("ashfang-server all: chat on %s:%d\n", chat.bindAddress.c_str(), static_cast<int>(chatServer.Port()));
#endif
  std::fflush(stdout);
  // The backend or the room service ending by itself also ends the wait, and the whole process
  // then shuts down with code 0.
  ServiceCommandLine::WaitForStop([&] { return cloudServer.IsRunning() && roomServer.IsRunning(); });
#if ASHFANG_WITH_CHAT
  chatServer.Stop();
#endif
  roomServer.Stop();
  cloudServer.Stop();
  return 0;
}
