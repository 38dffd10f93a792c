#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Encryption of the stored currency texts: AES-256-CBC under a key derived with PBKDF2-HMAC-SHA1
// (1000 iterations) from the pass phrase and salt build settings, the IV a third setting; the
// text is padded with zero bytes to whole blocks and the cipher bytes are given as Base64.
// Reached through Singleton; the key is derived once, at construction.
class EncodeData {
 public:
  static constexpr int ITERATIONS = 1000;

  EncodeData();
  EncodeData(std::string_view passPhrase, std::string_view salt, std::string_view iv);

  std::string Encrypt(std::string_view text) const;
  // The text back, trailing NUL characters removed; empty when the input is not Base64 of
  // whole cipher blocks.
  std::string Decrypt(std::string_view text) const;
  std::optional<std::string> TryDecrypt(std::string_view text) const;

 private:
  std::vector<uint8_t> m_Key;
  std::vector<uint8_t> m_Iv;
};
