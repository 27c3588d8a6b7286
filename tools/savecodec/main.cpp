// ashfang-savecodec: enciphers and deciphers DES texts and compresses and decompresses
// compressed texts, from standard input to standard output.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "core/save/DESEncryption.h"
#include "core/settings/GameSettings.h"
#include "core/save/VantorCompression.h"
#include "engine/Log.h"

namespace {

// Used when input cannot be turned into a result and when output cannot be written; kUsage also
// covers a missing key.
constexpr int kFailed = 1;
constexpr int kUsage = 2;
// A relative path, so it is looked up from the directory the tool is run in.
constexpr std::string_view kDefaultSettings = "content/data/settings.json";

// Goes to standard error, so that standard output carries nothing but the result.
void PrintUsage() {
  std::fputs(
      "usage: ashfang-savecodec encrypt|decrypt [--key-file FILE | --settings FILE]\n"
      "       ashfang-savecodec compress|decompress\n"
      "Reads standard input and writes standard output.\n"
      "  encrypt     the DES text of the input under the save key\n"
      "  decrypt     the plain text of a DES text under the save key\n"
      "  compress    the compressed text of the input\n"
      "  decompress  the plain text of a compressed text\n"
      "The save key is the whole of --key-file (a final line break is dropped), or else the\n"
      "\"save_key\" setting of --settings (default content/data/settings.json).\n"
      "Exit status: 0 done, 1 the input could not be read, 2 wrong use or no key.\n",
      stderr);
}

// Binary mode keeps the bytes unchanged. An empty file gives an empty string, not nullopt, so
// callers must check for emptiness themselves.
std::optional<std::string> ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Stream-buffer iterators skip nothing: spaces and a final line break count as part of the text,
// so input from echo includes its newline.
std::string ReadInput() {
  std::ios::sync_with_stdio(false);
  std::cin >> std::noskipws;
  return std::string((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
}

// The flush matters because a write error, such as a full disk, may show up only when the buffered
// bytes leave the process.
bool WriteOutput(std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() && std::fflush(stdout) == 0;
}

// A key file takes precedence over the settings; main turns down a command line that names both.
std::optional<std::string> LoadKey(const std::optional<std::string>& keyFile, const std::optional<std::string>& settingsFile) {
  if (keyFile) {
    // Trailing carriage returns and line feeds are cut, so "abc\r\n" gives "abc", while spaces
    // remain part of the key.
    std::optional<std::string> key = ReadFile(*keyFile);
    if (!key) {
      std::fprintf(stderr, "ashfang-savecodec: cannot read the key file %s\n", keyFile->c_str());
      return std::nullopt;
    }
    while (!key->empty() && (key->back() == '\n' || key->back() == '\r')) key->pop_back();
    return key;
  }
  const std::string path = settingsFile.value_or(std::string(kDefaultSettings));
  // The file must be loaded first, since SaveKey reads from the settings it fills in.
  if (!GameSettings::LoadFile(path)) return std::nullopt;
  return GameSettings::SaveKey();
}

}  // namespace

// Checks go from cheap to costly: options, command and key are settled before standard input is
// read, so a wrong call fails at once instead of waiting for input.
int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage();
    return kUsage;
  }
  const std::string_view command = argv[1];
  std::optional<std::string> keyFile;
  std::optional<std::string> settingsFile;
  for (int i = 2; i < argc; ++i) {
    const std::string_view option = argv[i];
    // An option in last place has no value and ends in the usage text. The value is taken as it
    // stands, even if it starts with dashes, and a repeated option keeps its last value.
    if ((option == "--key-file" || option == "--settings") && i + 1 < argc) {
      (option == "--key-file" ? keyFile : settingsFile) = argv[++i];
    } else {
      PrintUsage();
      return kUsage;
    }
  }

  if (command == "compress" || command == "decompress") {
    // These commands use no key, so a key option is refused rather than ignored.
    if (keyFile || settingsFile) {
      PrintUsage();
      return kUsage;
    }
    const std::string input = ReadInput();
    if (command == "compress") {
      const std::string packed = VantorCompression::CompressString(input);
      if (packed.empty()) return kFailed;
      return WriteOutput(packed) ? 0 : kFailed;
    }
    // The optional tells a failure apart from a valid text that unpacks to nothing, which is
    // written as empty output with status 0.
    const std::optional<std::string> text = VantorCompression::DecompressString(input);
    if (!text) {
      std::fputs("ashfang-savecodec: the input is not a compressed text\n", stderr);
      return kFailed;
    }
    return WriteOutput(*text) ? 0 : kFailed;
  }

  if (command != "encrypt" && command != "decrypt") {
    PrintUsage();
    return kUsage;
  }
  if (keyFile && settingsFile) {
    PrintUsage();
    return kUsage;
  }
  const std::optional<std::string> key = LoadKey(keyFile, settingsFile);
  // An empty key counts as no key, whichever source it came from.
  if (!key || key->empty()) {
    std::fputs("ashfang-savecodec: no save key\n", stderr);
    return kUsage;
  }
  const std::string input = ReadInput();
  DESEncryption des;
  if (command == "encrypt") {
    const std::string cipher = des.Encrypt(input, *key);
    if (cipher.empty()) return kFailed;
    return WriteOutput(cipher) ? 0 : kFailed;
  }
  std::string plain;
  // Success is reported by the return value, so an empty plain text is still a valid result.
  if (!des.TryDecrypt(input, *key, plain)) {
    std::fputs("ashfang-savecodec: the input is not a DES text under this key\n", stderr);
    return kFailed;
  }
  return WriteOutput(plain) ? 0 : kFailed;
}
