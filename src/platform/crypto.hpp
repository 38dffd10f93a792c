#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The cryptographic primitives the stored currencies need, on OpenSSL 3's EVP interfaces.
// Pure functions of their inputs: there is nothing to fake.
namespace platform::crypto {

using Bytes = std::vector<uint8_t>;

// PBKDF2 with HMAC-SHA1; empty on a library failure.
Bytes Pbkdf2HmacSha1(std::string_view password, std::string_view salt, int iterations,
                     size_t length);

// AES-256 in CBC mode without padding: the data must be a whole number of 16-byte blocks, the
// key 32 bytes and the IV 16. Nothing when those do not hold or the library fails.
std::optional<Bytes> AesCbcEncrypt(const Bytes& key, const Bytes& iv, const Bytes& data);
std::optional<Bytes> AesCbcDecrypt(const Bytes& key, const Bytes& iv, const Bytes& data);

// Standard Base64 (RFC 4648 alphabet, "=" padding).
std::string Base64Encode(const Bytes& data);
// Nothing for a text that is not padded Base64: a length not a multiple of 4, a character
// outside the alphabet, a misplaced "=" (white space is not allowed either).
std::optional<Bytes> Base64Decode(std::string_view text);

}  // namespace platform::crypto
