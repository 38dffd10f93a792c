/*
 * Wraps OpenSSL for key derivation, AES-256-CBC and Base64. Both AES directions go through one
 * helper that checks sizes before OpenSSL sees a pointer. Failures come back as an empty optional,
 * or as empty bytes from the key derivation, and nothing throws on its own account.
 */
#include "platform/crypto.hpp"

#include <openssl/evp.h>

#include <climits>
#include <memory>

namespace platform::crypto {
namespace {

struct CtxFree {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

std::optional<Bytes> AesCbc(const Bytes& key, const Bytes& iv, const Bytes& data, int encrypt) {
  // OpenSSL takes key and IV as bare pointers and reads 32 and 16 bytes, so the sizes must be
  // checked here. With padding off the data must also be whole 16-byte blocks; the caller pads and
  // unpads.
  if (key.size() != 32 || iv.size() != 16 || data.size() % 16 != 0 || data.size() > INT_MAX)
    return std::nullopt;
  std::unique_ptr<EVP_CIPHER_CTX, CtxFree> ctx(EVP_CIPHER_CTX_new());
  if (!ctx ||
      EVP_CipherInit_ex2(ctx.get(), EVP_aes_256_cbc(), key.data(), iv.data(), encrypt, nullptr) !=
          1 ||
      EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1)
    return std::nullopt;
  // The extra block is the room EVP_CipherUpdate may ask for beyond its input; the resize below
  // trims it.
  Bytes out(data.size() + 16);
  int written = 0, tail = 0;
  if (EVP_CipherUpdate(ctx.get(), out.data(), &written, data.data(),
                       static_cast<int>(data.size())) != 1 ||
      EVP_CipherFinal_ex(ctx.get(), out.data() + written, &tail) != 1)
    return std::nullopt;
  out.resize(static_cast<size_t>(written + tail));
  return out;
}

bool InAlphabet(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
         c == '/';
}

}  // namespace

// A length above zero that comes back empty means failure, so callers must check the size before
// using the key.
Bytes Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                     size_t length) {
  Bytes key(length);
  if (password.size() > INT_MAX || salt.size() > INT_MAX || length > INT_MAX ||
      PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), iterations, EVP_sha1(),
                        static_cast<int>(length), key.data()) != 1)
    return {};
  return key;
}

std::optional<Bytes> AesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& data) {
  return AesCbc(key, iv, data, 1);
}

std::optional<Bytes> AesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& data) {
  return AesCbc(key, iv, data, 0);
}

std::string Base64Encode(const Bytes& data) {
  if (data.empty()) return {};
  // Four characters for each started group of three bytes, plus the zero that EVP_EncodeBlock
  // appends: 5 bytes need 8 + 1. The resize drops that zero.
  std::string out(4 * ((data.size() + 2) / 3) + 1, '\0');
  const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()), data.data(),
                                static_cast<int>(data.size()));
  out.resize(n > 0 ? static_cast<size_t>(n) : 0);
  return out;
}

std::optional<Bytes> Base64Decode(std::string_view text) {
  if (text.empty()) return Bytes{};
  if (text.size() % 4 != 0 || text.size() > INT_MAX) return std::nullopt;
  // EVP_DecodeBlock skips white space and says nothing of padding; check the form first.
  size_t padding = 0;
  // At least four characters are present here, so looking one back from the last is in range.
  if (text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
  // Only the last one or two characters may be "="; one further forward is refused as outside the
  // alphabet.
  for (size_t i = 0; i < text.size() - padding; ++i) {
    if (!InAlphabet(text[i])) return std::nullopt;
  }
  Bytes out(text.size() / 4 * 3);
  const int n = EVP_DecodeBlock(out.data(), reinterpret_cast<const unsigned char*>(text.data()),
                                static_cast<int>(text.size()));
  // The count still includes padding: "TWE=" decodes to 3 bytes, of which the resize keeps 2.
  if (n < 0 || static_cast<size_t>(n) != out.size()) return std::nullopt;
  // The block decoder turns each "=" into a zero byte; they are not data.
  out.resize(out.size() - padding);
  return out;
}

}  // namespace platform::crypto
