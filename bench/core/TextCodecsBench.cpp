// The text codecs on a 100 KB text, each beside the bare OpenSSL and zlib calls doing the same
// work in the same run. The last lines give each codec's time as a multiple of its bare calls.

#include <benchmark/benchmark.h>

#include "bench/common/TimedReporter.h"
#include <openssl/evp.h>
#include <openssl/provider.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/save/DESEncryption.h"
#include "core/save/VantorCompression.h"

namespace {

constexpr std::string_view kPassword = "Kx7Qm2Vw9Tz4Rb8Np3Lc6Hd1Fs";
// RatioReporter finds a codec's partner by adding this suffix to its name, so registration and
// lookup must share it.
constexpr std::string_view kRawSuffix = " (raw calls)";

// Something like a saved quest list: repetitive JSON with changing numbers and some non-Latin text.
const std::string& Text() {
  // Built once, so generating it is not part of the timings after the first use. The loop
  // overshoots and the resize cuts to exactly 102,400 bytes, possibly in the middle of an entry.
  static const std::string text = [] {
    std::string t;
    for (int i = 0; t.size() < 100 * 1024; ++i) {
      t += "{\"$type\":\"QuestInfo, Ashfang\",\"QuestID\":\"kill_amount_" + std::to_string(i) +
           "\",\"Difficulty\":" + std::to_string(i % 4) + ",\"Reward\":{\"Cash\":" + std::to_string(i * 37 % 5000) +
           "},\"Title\":\"Zażółć ☠ " + std::to_string(i * 7919 % 1000) + "\"},";
    }
    t.resize(100 * 1024);
    return t;
  }();
  return text;
}

// OpenSSL 3 keeps DES in its legacy provider. A private library context holds that provider, so
// the process-wide context is left unchanged. The destructor frees the cipher before its providers
// and the context last, since each depends on the next.
struct RawDes {
  OSSL_LIB_CTX* context = OSSL_LIB_CTX_new();
  OSSL_PROVIDER* legacy = OSSL_PROVIDER_load(context, "legacy");
  OSSL_PROVIDER* standard = OSSL_PROVIDER_load(context, "default");
  EVP_CIPHER* des = EVP_CIPHER_fetch(context, "DES-CBC", nullptr);
  ~RawDes() {
    EVP_CIPHER_free(des);
    OSSL_PROVIDER_unload(standard);
    OSSL_PROVIDER_unload(legacy);
    OSSL_LIB_CTX_free(context);
  }
};

// Loading providers is slow, so it happens once. The check in RegisterAll makes the first call,
// which keeps the loading out of the measured loops.
const RawDes& Raw() {
  static const RawDes raw;
  return raw;
}

std::string RawEncrypt(const std::string& text) {
  // Eight random bytes come first, then the ciphertext, with room for up to eight bytes of
  // padding. The 102,400-byte text is a multiple of the block size, so it gains a full block: 8 +
  // 102,400 + 8 = 102,416 bytes.
  std::vector<unsigned char> buffer(8 + text.size() + 8);
  RAND_bytes(buffer.data(), 8);
  std::array<unsigned char, 8> key{};
  // The leading eight bytes serve as the key derivation salt here and as the CBC initialization
  // vector below, so RawDecrypt needs only the password and the text.
  PKCS5_PBKDF2_HMAC(kPassword.data(), static_cast<int>(kPassword.size()), buffer.data(), 8, 1000, EVP_sha1(), 8,
                    key.data());
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_EncryptInit_ex2(ctx, Raw().des, key.data(), buffer.data(), nullptr);
  int n = 0;
  int tail = 0;
  EVP_EncryptUpdate(ctx, buffer.data() + 8, &n, reinterpret_cast<const unsigned char*>(text.data()),
                    static_cast<int>(text.size()));
  EVP_EncryptFinal_ex(ctx, buffer.data() + 8 + n, &tail);
  EVP_CIPHER_CTX_free(ctx);
  const int size = 8 + n + tail;
  // Base64 writes four characters for every three bytes begun: 102,416 bytes give 136,556
  // characters. The zero that EVP_EncodeBlock adds falls on the string's own terminator.
  std::string out(4 * ((size + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), buffer.data(), size);
  return out;
}

std::string RawDecrypt(const std::string& cipher) {
  std::vector<unsigned char> bytes(cipher.size());
  int size = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(cipher.data()),
                             static_cast<int>(cipher.size()));
  // EVP_DecodeBlock counts padding as decoded bytes, so each = is taken off: 136,556 characters
  // decode to 102,417, and one = leaves 102,416. The input must hold at least two characters.
  size -= static_cast<int>(std::count(cipher.end() - 2, cipher.end(), '='));
  std::array<unsigned char, 8> key{};
  PKCS5_PBKDF2_HMAC(kPassword.data(), static_cast<int>(kPassword.size()), bytes.data(), 8, 1000, EVP_sha1(), 8,
                    key.data());
  std::string plain(static_cast<std::size_t>(size), '\0');
  EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
  EVP_DecryptInit_ex2(ctx, Raw().des, key.data(), bytes.data(), nullptr);
  int n = 0;
  int tail = 0;
  EVP_DecryptUpdate(ctx, reinterpret_cast<unsigned char*>(plain.data()), &n, bytes.data() + 8, size - 8);
  EVP_DecryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(plain.data()) + n, &tail);
  EVP_CIPHER_CTX_free(ctx);
  // The buffer was sized for the whole message; the real length is known only after the final call
  // has removed the padding.
  plain.resize(static_cast<std::size_t>(n + tail));
  return plain;
}

std::string RawCompress(const std::string& text) {
  z_stream zs{};
  // Adding 16 to the window bits makes zlib write a gzip header and trailer instead of its own.
  deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 16 + MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
  // With an output buffer of this size, the single deflate call with Z_FINISH can complete the
  // stream.
  const uLong bound = deflateBound(&zs, text.size());
  std::vector<unsigned char> buffer(4 + bound);
  const auto length = static_cast<std::uint32_t>(text.size());
  // The uncompressed length goes in front, lowest byte first: 102,400 is stored as 00 90 01 00 in
  // hex.
  for (int i = 0; i < 4; ++i) buffer[i] = static_cast<unsigned char>(length >> (8 * i));
  zs.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
  zs.avail_in = static_cast<uInt>(text.size());
  zs.next_out = buffer.data() + 4;
  zs.avail_out = static_cast<uInt>(bound);
  deflate(&zs, Z_FINISH);
  const auto size = static_cast<int>(4 + zs.total_out);
  deflateEnd(&zs);
  std::string out(4 * ((size + 2) / 3), '\0');
  EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), buffer.data(), size);
  return out;
}

std::string RawDecompress(const std::string& packed) {
  std::vector<unsigned char> bytes(packed.size());
  int size = EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(packed.data()),
                             static_cast<int>(packed.size()));
  size -= static_cast<int>(std::count(packed.end() - 2, packed.end(), '='));
  // The stored length sizes the output in advance, so one inflate call can fill it. The top byte
  // is widened to unsigned before the shift to keep it out of a signed int's sign bit.
  const std::uint32_t length = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
  std::string text(length, '\0');
  z_stream zs{};
  inflateInit2(&zs, 16 + MAX_WBITS);
  zs.next_in = bytes.data() + 4;
  zs.avail_in = static_cast<uInt>(size - 4);
  zs.next_out = reinterpret_cast<Bytef*>(text.data());
  zs.avail_out = length;
  inflate(&zs, Z_FINISH);
  inflateEnd(&zs);
  return text;
}

template <class F>
void Run(benchmark::State& state, F codec) {
  for (auto _ : state) benchmark::DoNotOptimize(codec());
  // Counts plain text bytes in both directions, so encoding and decoding rates can be compared
  // directly.
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(Text().size()));
}

void RegisterAll() {
  // These are static because the registered lambdas use them after this function has returned.
  static DESEncryption des;
  static const std::string cipher = des.Encrypt(Text(), kPassword);
  static const std::string packed = VantorCompression::CompressString(Text());
  // Confirms that the bare calls read the codecs' formats, since a ratio means little if the two
  // sides do different work.
  if (RawDecrypt(cipher) != Text() || RawDecompress(packed) != Text()) {
    std::fputs("the bare calls do not read the codecs' texts\n", stderr);
    std::exit(1);
  }
  const auto add = [](const std::string& name, auto ours, auto raw) {
    benchmark::RegisterBenchmark(name.c_str(), [ours](benchmark::State& s) { Run(s, ours); });
    benchmark::RegisterBenchmark((name + std::string(kRawSuffix)).c_str(), [raw](benchmark::State& s) { Run(s, raw); });
  };
  add("DES text: Encrypt", [] { return des.Encrypt(Text(), kPassword); }, [] { return RawEncrypt(Text()); });
  add(
      "DES text: TryDecrypt",
      [] {
        std::string plain;
        des.TryDecrypt(cipher, kPassword, plain);
        return plain;
      },
      [] { return RawDecrypt(cipher); });
  add("Compressed text: CompressString", [] { return VantorCompression::CompressString(Text()); },
      [] { return RawCompress(Text()); });
  add("Compressed text: DecompressString", [] { return *VantorCompression::DecompressString(packed); },
      [] { return RawDecompress(packed); });
}

// Prints each codec's time over its bare calls' time once every benchmark has run.
class RatioReporter : public TimedReporter {
 protected:
  void Summarise(std::ostream& out, const std::map<std::string, double>& times) override {
    for (const auto& [name, time] : times) {
      // Raw entries are skipped too, because no name carries the suffix twice. A codec at 3 ms
      // beside bare calls at 2 ms prints 1.5x; a partner left out by a filter prints nothing.
      const auto raw = times.find(name + std::string(kRawSuffix));
      if (raw == times.end() || raw->second <= 0) continue;
      out << name << ": " << time / raw->second << "x the bare calls (aim: 1.2x or less)\n";
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  // Registration must come before the run, and it also does the setup and the format check, so
  // unknown arguments are rejected before that work starts.
  RegisterAll();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
