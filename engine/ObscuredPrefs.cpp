/*
 * SetCryptoKey stretches the given key into two working keys, one to hash names and one to seal
 * values, kept in a single mutex-guarded state. A setter puts a type letter before its value's
 * text, seals it and hands the result to Prefs as an ordinary string; a getter goes the same way
 * back and returns its default when a step fails. Calls work on their own copy of the keys, so the
 * mutex is not held during encryption or file access.
 */
#include "engine/ObscuredPrefs.h"

#include "engine/Culture.h"
#include "engine/GlobalState.h"
#include "engine/Log.h"
#include "engine/Prefs.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace engine {

namespace {

// Stored names start with this; the rest is the keyed hash of the real name.
constexpr std::string_view kNamePrefix = "obscured.";
// Salt and iteration count feed the derivation: changing either yields other keys, and entries
// already stored are no longer found.
constexpr std::string_view kSalt = "ashfang.obscured-prefs.v1";
constexpr int kIterations = 20000;
// Nonce and tag sizes fix the stored layout that Open cuts apart. Twelve bytes is also the GCM
// nonce length OpenSSL assumes when none is set, as here.
constexpr std::size_t kNonceSize = 12;
constexpr std::size_t kTagSize = 16;

struct Keys {
  std::array<unsigned char, 32> cipher{};
  std::array<unsigned char, 32> names{};
  std::array<unsigned char, 32> fingerprint{};  // of the crypto key, to skip re-deriving the same one
  bool set = false;
};

// The mutex guards keys; the destructor wipes them from memory.
struct KeyState {
  std::mutex mutex;
  Keys keys;
  ~KeyState() { OPENSSL_cleanse(&keys, sizeof keys); }
};

// Built on first use, so it works in whatever order static initialisers run.
KeyState& TheKeys() {
  static KeyState state;
  return state;
}

[[maybe_unused]] const bool kReset = GlobalState::Register("obscured prefs key", [] {
  KeyState& s = TheKeys();
  const std::lock_guard lock(s.mutex);
  OPENSSL_cleanse(&s.keys, sizeof s.keys);
  s.keys = Keys{};
});

// Returns a copy taken under the lock: a key change during a call affects later calls, not the one
// running.
std::optional<Keys> CurrentKeys() {
  KeyState& s = TheKeys();
  const std::lock_guard lock(s.mutex);
  if (!s.keys.set) return std::nullopt;
  return s.keys;
}

// Two lowercase digits per byte, high half first: 0x3A becomes "3a".
std::string Hex(const unsigned char* data, std::size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out.push_back(kHex[data[i] >> 4]);
    out.push_back(kHex[data[i] & 15]);
  }
  return out;
}

// The same keys and name give the same result, so lookup needs no table of names. The first 20
// bytes of the MAC become 40 digits, 49 characters with the prefix.
std::string StoredName(const Keys& keys, std::string_view name) {
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  HMAC(EVP_sha256(), keys.names.data(), static_cast<int>(keys.names.size()),
       reinterpret_cast<const unsigned char*>(name.data()), name.size(), mac, &length);
  return std::string(kNamePrefix) + Hex(mac, 20);
}

std::string Base64Encode(const std::vector<unsigned char>& data) {
  // Four characters for every three bytes begun: 29 bytes give 40. EVP_EncodeBlock also writes a
  // closing NUL, which lands on the string's own terminator.
  std::string out(4 * ((data.size() + 2) / 3), '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(), static_cast<int>(data.size()));
  out.resize(static_cast<std::size_t>(std::max(n, 0)));
  return out;
}

std::optional<std::vector<unsigned char>> Base64Decode(std::string_view text) {
  if (text.empty() || text.size() % 4 != 0) return std::nullopt;
  std::vector<unsigned char> out(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  if (n < 0) return std::nullopt;
  std::size_t size = static_cast<std::size_t>(n);
  // DecodeBlock counts the padding as data.
  if (text.back() == '=') --size;
  // A 29-byte value has 40 characters ending in one '='; the decoder reports 30 and the trimming
  // restores 29. Untrimmed, the tag would be cut from the wrong place.
  if (text.size() >= 2 && text[text.size() - 2] == '=') --size;
  out.resize(size);
  return out;
}

// Frees the context on every way out of Seal and Open.
struct CipherContext {
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx{EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free};
};

// nonce || ciphertext || tag, with the stored name as associated data so that a sealed value
// cannot be moved under another name.
std::optional<std::string> Seal(const Keys& keys, std::string_view storedName, std::string_view plain) {
  std::vector<unsigned char> out(kNonceSize + plain.size() + kTagSize);
  // A new nonce for each sealing, because GCM must not use one twice under the same key.
  if (RAND_bytes(out.data(), static_cast<int>(kNonceSize)) != 1) return std::nullopt;
  CipherContext c;
  int len = 0;
  // The order matters: key and nonce, then the associated data (null output), then the text, and
  // the tag can be fetched after the final step. GCM does not pad, so the ciphertext is as long as
  // the text.
  if (!c.ctx || EVP_EncryptInit_ex(c.ctx.get(), EVP_aes_256_gcm(), nullptr, keys.cipher.data(), out.data()) != 1 ||
      EVP_EncryptUpdate(c.ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(storedName.data()),
                        static_cast<int>(storedName.size())) != 1 ||
      EVP_EncryptUpdate(c.ctx.get(), out.data() + kNonceSize, &len,
                        reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) != 1 ||
      EVP_EncryptFinal_ex(c.ctx.get(), out.data() + kNonceSize + len, &len) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagSize),
                          out.data() + kNonceSize + plain.size()) != 1) {
    return std::nullopt;
  }
  return Base64Encode(out);
}

std::optional<std::string> Open(const Keys& keys, std::string_view storedName, std::string_view sealed) {
  const auto raw = Base64Decode(sealed);
  // Shorter than 28 bytes cannot hold nonce and tag; exactly 28 is an empty text.
  if (!raw || raw->size() < kNonceSize + kTagSize) return std::nullopt;
  const std::size_t textSize = raw->size() - kNonceSize - kTagSize;
  std::string plain(textSize, '\0');
  std::array<unsigned char, kTagSize> tag{};
  // Copied because the control call takes a non-const pointer and raw is const.
  std::copy(raw->end() - static_cast<std::ptrdiff_t>(kTagSize), raw->end(), tag.begin());
  CipherContext c;
  int len = 0;
  if (!c.ctx || EVP_DecryptInit_ex(c.ctx.get(), EVP_aes_256_gcm(), nullptr, keys.cipher.data(), raw->data()) != 1 ||
      EVP_DecryptUpdate(c.ctx.get(), nullptr, &len, reinterpret_cast<const unsigned char*>(storedName.data()),
                        static_cast<int>(storedName.size())) != 1 ||
      EVP_DecryptUpdate(c.ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &len, raw->data() + kNonceSize,
                        static_cast<int>(textSize)) != 1 ||
      EVP_CIPHER_CTX_ctrl(c.ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagSize), tag.data()) != 1) {
    return std::nullopt;
  }
  // The tag is compared here. Until this succeeds the decrypted text is unverified and must not be
  // used.
  if (EVP_DecryptFinal_ex(c.ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + len, &len) != 1) {
    return std::nullopt;  // altered, or sealed under another key
  }
  return plain;
}

// The plain text of a value: a type letter, then the value (numbers in invariant round-trip text).
enum class Type : char { String = 's', Int = 'i', Float = 'f', Bool = 'b' };

std::optional<Keys> KeysOrWarn(std::string_view operation) {
  auto keys = CurrentKeys();
  if (!keys) Log::Warning("ObscuredPrefs: " + std::string(operation) + " without a crypto key; nothing done");
  return keys;
}

// The payload of the entry when it is present, intact and of the type.
std::optional<std::string> Read(std::string_view key, Type type) {
  const auto keys = KeysOrWarn("read");
  if (!keys) return std::nullopt;
  const std::string stored = StoredName(*keys, key);
  // A missing entry is ordinary, so it gives no warning, unlike one that fails to open.
  if (!Prefs::HasKey(stored)) return std::nullopt;
  const auto plain = Open(*keys, stored, Prefs::GetString(stored));
  if (!plain || plain->empty()) {
    Log::Warning("ObscuredPrefs: the stored value of \"" + std::string(key) +
                 "\" does not pass its integrity check; it reads as absent");
    return std::nullopt;
  }
  // The type letter is checked after the seal: "i5" read as a float is absent, without a warning.
  if ((*plain)[0] != static_cast<char>(type)) return std::nullopt;
  return plain->substr(1);
}

// SetInt with 5 seals "i5". Sealing an equal value again gives a different text because of the new
// nonce, so Prefs sees a change and writes its file each time.
void Write(std::string_view key, Type type, std::string_view payload) {
  const auto keys = KeysOrWarn("write");
  if (!keys) return;
  const std::string stored = StoredName(*keys, key);
  std::string plain(1, static_cast<char>(type));
  plain += payload;
  const auto sealed = Seal(*keys, stored, plain);
  // Wiped before the result is checked, so the failure path leaves no plain copy here either.
  OPENSSL_cleanse(plain.data(), plain.size());
  if (!sealed) {
    Log::Warning("ObscuredPrefs: \"" + std::string(key) + "\" could not be sealed; nothing stored");
    return;
  }
  Prefs::SetString(stored, *sealed);
}

}  // namespace

void ObscuredPrefs::SetCryptoKey(std::string_view key) {
  std::array<unsigned char, 32> fingerprint{};
  unsigned int length = 0;
  EVP_Digest(key.data(), key.size(), fingerprint.data(), &length, EVP_sha256(), nullptr);
  KeyState& s = TheKeys();
  {
    // The lock is released before the slow derivation, so other threads can go on with the keys in
    // force.
    const std::lock_guard lock(s.mutex);
    if (s.keys.set && CRYPTO_memcmp(s.keys.fingerprint.data(), fingerprint.data(), fingerprint.size()) == 0) return;
  }
  std::array<unsigned char, 64> derived{};
  if (PKCS5_PBKDF2_HMAC(key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(kSalt.data()),
                        static_cast<int>(kSalt.size()), kIterations, EVP_sha256(), static_cast<int>(derived.size()),
                        derived.data()) != 1) {
    // The keys set before stay in force.
    Log::Warning("ObscuredPrefs: the crypto key could not be derived");
    return;
  }
  const std::lock_guard lock(s.mutex);
  // Bytes 0 to 31 seal values and 32 to 63 hash names. All fields change under one lock, so
  // CurrentKeys cannot copy a mixture of old and new.
  std::copy(derived.begin(), derived.begin() + 32, s.keys.cipher.begin());
  std::copy(derived.begin() + 32, derived.end(), s.keys.names.begin());
  s.keys.fingerprint = fingerprint;
  s.keys.set = true;
  OPENSSL_cleanse(derived.data(), derived.size());
}

bool ObscuredPrefs::hasCryptoKey() { return CurrentKeys().has_value(); }

std::string ObscuredPrefs::GetString(std::string_view key, std::string_view defaultValue) {
  // A stored empty string is a present value and comes back as "", not as the default.
  return Read(key, Type::String).value_or(std::string(defaultValue));
}

int ObscuredPrefs::GetInt(std::string_view key, int defaultValue) {
  const auto payload = Read(key, Type::Int);
  if (!payload) return defaultValue;
  // Text that does not parse as a number also gives the default.
  return Culture::Invariant().ParseInt(*payload).value_or(defaultValue);
}

float ObscuredPrefs::GetFloat(std::string_view key, float defaultValue) {
  const auto payload = Read(key, Type::Float);
  if (!payload) return defaultValue;
  return Culture::Invariant().ParseFloat(*payload).value_or(defaultValue);
}

bool ObscuredPrefs::GetBool(std::string_view key, bool defaultValue) {
  const auto payload = Read(key, Type::Bool);
  if (!payload || payload->size() != 1) return defaultValue;
  return (*payload)[0] == '1';
}

void ObscuredPrefs::SetString(std::string_view key, std::string_view value) { Write(key, Type::String, value); }
void ObscuredPrefs::SetInt(std::string_view key, int value) {
  Write(key, Type::Int, Culture::Invariant().FormatInt(value));
}
void ObscuredPrefs::SetFloat(std::string_view key, float value) {
  Write(key, Type::Float, Culture::Invariant().FormatRoundTrip(value));
}
void ObscuredPrefs::SetBool(std::string_view key, bool value) { Write(key, Type::Bool, value ? "1" : "0"); }

// Opens the value, so one that fails the check does not count as present. The type is not looked
// at: a key holding an int is reported here, though GetString returns its default.
bool ObscuredPrefs::HasKey(std::string_view key) {
  const auto keys = KeysOrWarn("read");
  if (!keys) return false;
  const std::string stored = StoredName(*keys, key);
  if (!Prefs::HasKey(stored)) return false;
  const auto plain = Open(*keys, stored, Prefs::GetString(stored));
  if (!plain) {
    Log::Warning("ObscuredPrefs: the stored value of \"" + std::string(key) +
                 "\" does not pass its integrity check; it reads as absent");
    return false;
  }
  return true;
}

// Deletes by stored name without opening the value, so an altered entry can be removed too. An
// entry written under another crypto key has another name and stays.
void ObscuredPrefs::DeleteKey(std::string_view key) {
  const auto keys = KeysOrWarn("delete");
  if (!keys) return;
  Prefs::DeleteKey(StoredName(*keys, key));
}

void ObscuredPrefs::DeleteAll() {
  // Needs no crypto key, as it goes by the prefix. Keys returns a copy, so deleting inside the
  // loop does not disturb it.
  for (const std::string& name : Prefs::Keys()) {
    if (name.rfind(kNamePrefix, 0) == 0) Prefs::DeleteKey(name);
  }
}

// Setters already write through; this retries a write that failed earlier.
bool ObscuredPrefs::Save() { return Prefs::Save(); }

}  // namespace engine
