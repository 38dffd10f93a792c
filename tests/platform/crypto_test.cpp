/*
 * Checks key derivation, AES-CBC and Base64 against published vectors, and that unfit input is
 * refused. The ciphers and the Base64 decoder answer a refusal with an empty optional, which is
 * distinct from a valid result of zero bytes. Two small helpers turn hex and text into the byte
 * vectors compared.
 */
#include "platform/crypto.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

using platform::crypto::Bytes;

// Two digits make one byte, so "0c60" gives 12 and 96. An odd last digit is dropped, and std::stoi
// throws on a pair that does not start as a number.
Bytes FromHex(const std::string& hex) {
  Bytes out;
  for (size_t i = 0; i + 1 < hex.size(); i += 2) {
    out.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  }
  return out;
}

Bytes FromText(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

TEST(Crypto, Pbkdf2HmacSha1GivesThePublishedVectors) {
  // RFC 6070.
  EXPECT_EQ(platform::crypto::Pbkdf2HmacSha1("password", "salt", 1, 20),
            FromHex("0c60c80f961f0e71f3a9b524af6012062fe037a6"));
  // One round would not show whether the count is used; 4096 rounds have to be chained.
  EXPECT_EQ(platform::crypto::Pbkdf2HmacSha1("password", "salt", 4096, 20),
            FromHex("4b007901b765489abead49d926f721d065a429c1"));
}

TEST(Crypto, AesCbcGivesThePublishedVectorBothWays) {
  // NIST SP 800-38A, F.2.5/F.2.6 (CBC-AES256), first two blocks.
  const Bytes key = FromHex("603deb1015ca71be2b73aef0857d77811f352c073b6108d72d9810a30914dff4");
  const Bytes iv = FromHex("000102030405060708090a0b0c0d0e0f");
  // Two blocks are needed to see the chaining, as the second is mixed with the first one's
  // ciphertext.
  const Bytes plain = FromHex("6bc1bee22e409f96e93d7e117393172aae2d8a571e03ac9c9eb76fac45af8e51");
  const Bytes cipher = FromHex("f58c4c04d6e5f1ba779eabfb5f7bfbd69cfc4e967edb808d679f777bc6702c7d");
  EXPECT_EQ(platform::crypto::AesCbcEncrypt(key, iv, plain), cipher);
  EXPECT_EQ(platform::crypto::AesCbcDecrypt(key, iv, cipher), plain);
}

TEST(Crypto, AesCbcRefusesWhatItCannotTakeWithoutPadding) {
  const Bytes key(32, 1), iv(16, 2);
  // Each refusal has one wrong size: data that is not whole 16-byte blocks, a 16-byte key instead
  // of 32, or an 8-byte IV.
  EXPECT_FALSE(platform::crypto::AesCbcEncrypt(key, iv, Bytes(15, 0)));
  EXPECT_FALSE(platform::crypto::AesCbcDecrypt(key, iv, Bytes(17, 0)));
  EXPECT_FALSE(platform::crypto::AesCbcEncrypt(Bytes(16, 1), iv, Bytes(16, 0)));
  EXPECT_FALSE(platform::crypto::AesCbcEncrypt(key, Bytes(8, 2), Bytes(16, 0)));
  // Zero bytes are zero whole blocks, so this succeeds with an empty result and no padding block.
  EXPECT_EQ(platform::crypto::AesCbcEncrypt(key, iv, Bytes{}), Bytes{});
}

TEST(Crypto, Base64FollowsTheStandardAlphabetAndPadding) {
  // The test vectors of RFC 4648.
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
  };
  for (const auto& [plain, encoded] : cases) {
    EXPECT_EQ(platform::crypto::Base64Encode(FromText(plain)), encoded) << plain;
    EXPECT_EQ(platform::crypto::Base64Decode(encoded), FromText(plain)) << encoded;
  }
  // The bits split into 62, 63 and 60, which reach "+" and "/", the two signs that the URL
  // alphabet replaces.
  EXPECT_EQ(platform::crypto::Base64Encode(Bytes{0xfb, 0xff}), "+/8=");
  EXPECT_EQ(platform::crypto::Base64Decode("+/8="), (Bytes{0xfb, 0xff}));
}

TEST(Crypto, Base64RefusesTextsThatAreNotBase64) {
  // Decoding is strict: padding must be complete and last, and whitespace is not skipped.
  for (const char* text : {"Zg", "Zg=", "Zm9v\n", " Zm9v", "Zm9-", "Zm=v", "=Zm9",
                           "Z===", "Zm9vYg==Zm9v", "Zm9v YmFy"}) {
    EXPECT_FALSE(platform::crypto::Base64Decode(text)) << text;
  }
}

}  // namespace
