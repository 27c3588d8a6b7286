/*
 * Enciphers text under a password into Base64, deciphers it again, and compares texts by their MD5
 * digests, all through OpenSSL. Library sets up one shared collection of providers and algorithms
 * on first use, and the methods borrow from it. Encrypt draws a random vector, derives the key
 * from password and vector, runs the cipher and encodes vector and cipher text together.
 * TryDecrypt takes the same steps backwards, then checks that the result is UTF-8. OpenSSL
 * failures surface as an empty text or false, not as exceptions.
 */
#include "core/save/DESEncryption.h"

#include "services/common/Utf8Validator.h"

#include "core/save/Base64.h"

#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/params.h>
#include <openssl/provider.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <climits>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Log.h"

namespace {

constexpr std::size_t kBlockSize = 8;  // DES block, key and initialisation-vector size

// Carries the OpenSSL free function in the type itself, so a unique_ptr needs no function pointer
// passed at construction.
template <auto Free>
struct Deleter {
  template <class T>
  void operator()(T* p) const { Free(p); }
};

// Single DES lives only in the "legacy" provider; once a provider is loaded explicitly the
// "default" one is no longer implied, so both are loaded. They go into a library context of our
// own so that the rest of the process keeps OpenSSL's usual configuration.
struct CryptoLibrary {
  // Declared first so that it is destroyed last: members go in reverse order, and the providers
  // and fetched algorithms below must be released before the context they came from.
  std::unique_ptr<OSSL_LIB_CTX, Deleter<OSSL_LIB_CTX_free>> context{OSSL_LIB_CTX_new()};
  std::unique_ptr<OSSL_PROVIDER, Deleter<OSSL_PROVIDER_unload>> legacy;
  std::unique_ptr<OSSL_PROVIDER, Deleter<OSSL_PROVIDER_unload>> standard;
  std::unique_ptr<EVP_CIPHER, Deleter<EVP_CIPHER_free>> des;
  std::unique_ptr<EVP_KDF, Deleter<EVP_KDF_free>> pbkdf2;
  std::unique_ptr<EVP_MD, Deleter<EVP_MD_free>> md5;

  CryptoLibrary() {
    // A null context would mean OpenSSL's default one to the calls below, and the providers would
    // then be loaded for the whole process.
    if (!context) {
      engine::Log::Error("DESEncryption: cannot create an OpenSSL library context");
      return;
    }
    legacy.reset(OSSL_PROVIDER_load(context.get(), "legacy"));
    standard.reset(OSSL_PROVIDER_load(context.get(), "default"));
    des.reset(EVP_CIPHER_fetch(context.get(), "DES-CBC", nullptr));
    pbkdf2.reset(EVP_KDF_fetch(context.get(), OSSL_KDF_NAME_PBKDF2, nullptr));
    md5.reset(EVP_MD_fetch(context.get(), "MD5", nullptr));
    // MD5 is left out of this test because GenerateMD5 reports its absence itself.
    if (!des || !pbkdf2) {
      engine::Log::Error("DESEncryption: DES-CBC or PBKDF2 is unavailable (is the OpenSSL legacy provider installed?)");
    }
  }
};

// The static is built once, on the first call, even when several threads arrive together. A failed
// set-up is kept too: the pointers stay null for the life of the process, so each user tests the
// one it needs.
const CryptoLibrary& Library() {
  static const CryptoLibrary library;
  return library;
}

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, Deleter<EVP_CIPHER_CTX_free>>;
using KdfContext = std::unique_ptr<EVP_KDF_CTX, Deleter<EVP_KDF_CTX_free>>;

// Wipes the derived key whichever way the caller leaves.
struct KeyBuffer {
  std::array<unsigned char, kBlockSize> bytes{};
  ~KeyBuffer() { OPENSSL_cleanse(bytes.data(), bytes.size()); }
};

// Fills key with 8 bytes of PBKDF2 output. The salt must point to at least kBlockSize bytes; both
// callers pass the initialisation vector. On false the key must not be used.
bool DeriveKey(std::string_view password, const unsigned char* salt, KeyBuffer& key) {
  const CryptoLibrary& lib = Library();
  if (!lib.pbkdf2) return false;
  const KdfContext kdf(EVP_KDF_CTX_new(lib.pbkdf2.get()));
  if (!kdf) return false;
  std::uint64_t iterations = DESEncryption::Iterations;
  int pkcs5 = 1;  // the salt and key are 8 bytes, below the SP 800-132 minimums the checks would impose
  char digest[] = "SHA1";
  // The entries hold pointers, not copies, so iterations, pkcs5 and digest must stay alive until
  // EVP_KDF_derive returns. The const_casts are there because the construct functions take
  // non-const pointers. A length of 0 makes OpenSSL measure the digest name itself.
  const OSSL_PARAM params[] = {
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_PASSWORD, const_cast<char*>(password.data()),
                                        password.size()),
      OSSL_PARAM_construct_octet_string(OSSL_KDF_PARAM_SALT, const_cast<unsigned char*>(salt), kBlockSize),
      OSSL_PARAM_construct_uint64(OSSL_KDF_PARAM_ITER, &iterations),
      OSSL_PARAM_construct_utf8_string(OSSL_KDF_PARAM_DIGEST, digest, 0),
      OSSL_PARAM_construct_int(OSSL_KDF_PARAM_PKCS5, &pkcs5),
      OSSL_PARAM_construct_end()};
  return EVP_KDF_derive(kdf.get(), key.bytes.data(), key.bytes.size(), params) == 1;
}

// EVP calls take int lengths; large inputs go through in pieces.
constexpr std::size_t kChunk = std::size_t{1} << 30;

// Works in both directions, as the context was initialised. When enciphering, out needs room for
// size plus one block: 10 bytes give 8 from the update and 8 more from the final call, so written
// ends at 16. An empty input skips the loop, and the final call still emits one full block of
// padding.
bool RunCipher(EVP_CIPHER_CTX* ctx, const unsigned char* in, std::size_t size, unsigned char* out,
               std::size_t& written) {
  written = 0;
  while (size > 0) {
    const std::size_t piece = std::min(size, kChunk);
    int produced = 0;
    if (EVP_CipherUpdate(ctx, out + written, &produced, in, static_cast<int>(piece)) != 1) return false;
    written += static_cast<std::size_t>(produced);
    in += piece;
    size -= piece;
  }
  int produced = 0;
  // When deciphering, this is the step that checks and strips the padding, so a wrong password
  // usually fails here, after earlier blocks have already been written to out.
  if (EVP_CipherFinal_ex(ctx, out + written, &produced) != 1) return false;
  written += static_cast<std::size_t>(produced);
  return true;
}

std::string ToHex(const unsigned char* data, std::size_t size) {
  static constexpr char digits[] = "0123456789abcdef";
  std::string hex(size * 2, '0');
  for (std::size_t i = 0; i < size; ++i) {
    // High half first, so the byte 0x4D becomes "4d".
    hex[2 * i] = digits[data[i] >> 4];
    hex[2 * i + 1] = digits[data[i] & 0x0F];
  }
  return hex;
}

void LogDecryptFailure(std::string_view reason) {
  engine::Log::Warning(std::string("DESEncryption.TryDecrypt: ") + std::string(reason));
}

}  // namespace

// Each call draws a new vector, so the same text and password give a different result each time.
// Compare deciphered texts, never DES texts.
std::string DESEncryption::Encrypt(std::string_view plainText, std::string_view password) {
  if (password.empty()) {
    engine::Log::Warning("DESEncryption.Encrypt: argument error: password is empty");
    return {};
  }
  const CryptoLibrary& lib = Library();
  if (!lib.des) return {};

  // Laid out as vector, cipher text and spare room for the 1 to 8 padding bytes. A 5-byte text
  // fills 8 + 8 = 16 of the 21 bytes, which encode to 24 characters.
  std::vector<unsigned char> buffer(kBlockSize + plainText.size() + kBlockSize);
  unsigned char* const iv = buffer.data();
  if (RAND_bytes(iv, static_cast<int>(kBlockSize)) != 1) {
    engine::Log::Error("DESEncryption.Encrypt: the random source failed");
    return {};
  }
  KeyBuffer key;
  // The vector must be drawn before this call, because it is also the salt. TryDecrypt can rebuild
  // the key only because the same 8 bytes travel in front of the cipher text.
  if (!DeriveKey(password, iv, key)) {
    engine::Log::Error("DESEncryption.Encrypt: key derivation failed");
    return {};
  }
  const CipherContext ctx(EVP_CIPHER_CTX_new());
  std::size_t written = 0;
  if (!ctx || EVP_EncryptInit_ex2(ctx.get(), lib.des.get(), key.bytes.data(), iv, nullptr) != 1 ||
      !RunCipher(ctx.get(), reinterpret_cast<const unsigned char*>(plainText.data()), plainText.size(),
                 buffer.data() + kBlockSize, written)) {
    engine::Log::Error("DESEncryption.Encrypt: the cipher failed");
    return {};
  }
  // Only the bytes really written are encoded; the unused end of the buffer would break the
  // whole-block length that TryDecrypt requires.
  return Base64::Encode(buffer.data(), kBlockSize + written);
}

bool DESEncryption::TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText) {
  // Cleared before the inputs are looked at, so each failing return leaves it empty. For the same
  // reason cipherText and password must not be views into plainText.
  plainText.clear();
  if (cipherText.empty() || password.empty()) return false;
  const CryptoLibrary& lib = Library();
  if (!lib.des) return false;

  const std::optional<std::vector<unsigned char>> bytes = Base64::Decode(cipherText);
  if (!bytes) {
    LogDecryptFailure("the text is not Base64");
    return false;
  }
  // At least the vector and one padded block, and whole blocks only.
  if (bytes->size() < 2 * kBlockSize || bytes->size() % kBlockSize != 0) {
    LogDecryptFailure("the data is damaged (wrong length)");
    return false;
  }
  const unsigned char* const iv = bytes->data();
  KeyBuffer key;
  if (!DeriveKey(password, iv, key)) {
    LogDecryptFailure("key derivation failed");
    return false;
  }
  // The rest after the vector is a whole number of blocks, at least one. Padding makes the plain
  // text shorter than this, and the resize below cuts it to the written length.
  const std::size_t cipherSize = bytes->size() - kBlockSize;
  std::string plain(cipherSize, '\0');
  const CipherContext ctx(EVP_CIPHER_CTX_new());
  std::size_t written = 0;
  if (!ctx || EVP_DecryptInit_ex2(ctx.get(), lib.des.get(), key.bytes.data(), iv, nullptr) != 1 ||
      !RunCipher(ctx.get(), iv + kBlockSize, cipherSize, reinterpret_cast<unsigned char*>(plain.data()), written)) {
    // A failed run may have left deciphered blocks in the buffer, so they are wiped before the
    // memory is freed.
    OPENSSL_cleanse(plain.data(), plain.size());
    LogDecryptFailure("wrong password or damaged data (bad padding)");
    return false;
  }
  plain.resize(written);
  // Without a check value, a wrong password still passes the padding test about once in 256
  // tries; the garbage it gives is then almost never UTF-8, which the plain text always is.
  if (!services::Utf8Validator::IsValid(plain)) {
    OPENSSL_cleanse(plain.data(), plain.size());
    LogDecryptFailure("wrong password or damaged data (not UTF-8)");
    return false;
  }
  // A leading byte order mark is dropped, so a text enciphered with one comes back without it.
  constexpr std::string_view bom = "\xEF\xBB\xBF";
  if (plain.starts_with(bom)) plain.erase(0, bom.size());
  plainText = std::move(plain);
  return true;
}

std::string DESEncryption::GenerateMD5(std::string_view text) const {
  const CryptoLibrary& lib = Library();
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  unsigned int size = 0;
  if (!lib.md5 || EVP_Digest(text.data(), text.size(), digest.data(), &size, lib.md5.get(), nullptr) != 1) {
    engine::Log::Error("DESEncryption.GenerateMD5: MD5 is unavailable");
    return {};
  }
  // MD5 gives 16 bytes, hence 32 digits; the rest of the array is unused.
  return ToHex(digest.data(), size);
}

bool DESEncryption::AreEqualHash(std::string_view a, std::string_view b) const {
#ifndef NDEBUG
  const auto start = std::chrono::steady_clock::now();
#endif
  const std::string hashA = GenerateMD5(a);
  const std::string hashB = GenerateMD5(b);
#ifndef NDEBUG
  engine::Log::Info("AreEqualHash: " + hashA + " " + hashB);
  const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
  std::array<char, 32> number{};
  // to_chars writes no closing zero, so the text is built from the range up to the returned end.
  const auto end = std::to_chars(number.data(), number.data() + number.size(), ms).ptr;
  engine::Log::Info("AreEqualHash took " + std::string(number.data(), end) + " ms");
#endif
  return hashA == hashB;
}
