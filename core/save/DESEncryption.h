#pragma once

#include <string>
#include <string_view>

// Enciphers a text under a password into a Base64 "DES text": 8 random bytes of initialisation
// vector followed by the DES-CBC (PKCS #7) cipher text of the UTF-8 bytes. The key is derived
// from the password with PBKDF2-HMAC-SHA1, the vector serving as salt, so only the password is
// shared between writer and reader.
class DESEncryption {
 public:
  static constexpr int Iterations = 1000;

  DESEncryption() = default;
  virtual ~DESEncryption() = default;
  DESEncryption(const DESEncryption&) = default;
  DESEncryption& operator=(const DESEncryption&) = default;

  // The DES text of plainText. An empty password is an argument error: it is logged and the
  // answer is the empty text, which no DES text ever is, so callers can test for it. The same
  // holds when the platform offers no DES cipher.
  virtual std::string Encrypt(std::string_view plainText, std::string_view password);

  // True with the plain text when cipherText is a DES text made under password; otherwise false
  // with the empty text (empty inputs, bad Base64, wrong password, damaged data). Never throws;
  // a failure is logged as a warning without either input.
  virtual bool TryDecrypt(std::string_view cipherText, std::string_view password, std::string& plainText);

  // Whether the MD5 texts of a and b are equal.
  bool AreEqualHash(std::string_view a, std::string_view b) const;

  // The MD5 digest of the text's bytes as 32 lower-case hexadecimal digits.
  std::string GenerateMD5(std::string_view text) const;
};
