/*
 * Turns short texts into Base64 of AES-CBC blocks and back. The key and the IV are set in the
 * constructor and only read afterwards, so the methods need no order of calls. Text written under
 * one set of settings reads back only under the same set.
 */
#include "services/encode_data.hpp"

#include "build_settings.hpp"
#include "platform/crypto.hpp"
#include "platform/log.hpp"

namespace crypto = platform::crypto;

// The three settings are fixed for the life of the stored data; AES needs a 16-byte IV.
static_assert(std::string_view(build_settings::kCryptIv).size() == 16,
              "SAMLOC_CRYPT_IV must be 16 characters");
static_assert(std::string_view(build_settings::kCryptPassPhrase).size() == 16,
              "SAMLOC_CRYPT_PASSPHRASE must be 16 characters");
static_assert(std::string_view(build_settings::kCryptSalt).size() == 16,
              "SAMLOC_CRYPT_SALT must be 16 characters");

EncodeData::EncodeData()
    : EncodeData(build_settings::kCryptPassPhrase, build_settings::kCryptSalt,
                 build_settings::kCryptIv) {}

EncodeData::EncodeData(std::string_view passPhrase, std::string_view salt, std::string_view iv)
    : m_Key(crypto::Pbkdf2HmacSha1(passPhrase, salt, ITERATIONS, 32)), m_Iv(iv.begin(), iv.end()) {
  // The static checks cover the build settings only; values given to this constructor directly are
  // checked here.
  if (m_Key.size() != 32 || m_Iv.size() != 16) {
    logger::Error("EncodeData: the key or the IV is unusable; currencies cannot be stored");
  }
}

std::string EncodeData::Encrypt(std::string_view text) const {
  crypto::Bytes plain(text.begin(), text.end());
  // Rounds up to whole 16-byte blocks: 5 bytes become 16, 16 stay 16 and 17 become 32.
  plain.resize((plain.size() + 15) / 16 * 16, 0);
  const auto cipher = crypto::AesCbcEncrypt(m_Key, m_Iv, plain);
  if (!cipher) {
    logger::Error("EncodeData: encryption failed");
    return {};
  }
  return crypto::Base64Encode(*cipher);
}

std::optional<std::string> EncodeData::TryDecrypt(std::string_view text) const {
  const auto cipher = crypto::Base64Decode(text);
  if (!cipher) return std::nullopt;
  const auto plain = crypto::AesCbcDecrypt(m_Key, m_Iv, *cipher);
  if (!plain) return std::nullopt;
  std::string out(plain->begin(), plain->end());
  while (!out.empty() && out.back() == '\0') out.pop_back();
  return out;
}

std::string EncodeData::Decrypt(std::string_view text) const {
  // Failure comes back as an empty string; a caller that must tell it from an empty text uses
  // TryDecrypt.
  return TryDecrypt(text).value_or(std::string());
}
