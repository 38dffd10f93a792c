#include "services/encode_data.hpp"

#include <gtest/gtest.h>

namespace {

// The default build settings.
const EncodeData& Codec() {
  static const EncodeData codec;
  return codec;
}

TEST(EncodeData, MatchesTheOpensslCommandLineForTheDefaultSettings) {
  // KEY=$(openssl kdf -keylen 32 -kdfopt digest:SHA1 -kdfopt pass:S4mL0cP4ssPhr4se
  //       -kdfopt 'salt:S4mL0cS4ltV4lue!' -kdfopt iter:1000 PBKDF2 | tr -d :)
  // printf '15000\0\0\0\0\0\0\0\0\0\0\0' |
  //   openssl enc -aes-256-cbc -K $KEY -iv $(printf S4mL0cInitVect0r | xxd -p) -nopad | base64
  EXPECT_EQ(Codec().Encrypt("15000"), "YD/aLb8u0CsQ2E9LawVpPA==");
  // Exactly one block: nothing appended.
  EXPECT_EQ(Codec().Encrypt("1234567890123456"), "k+d7fC7UJYaGLNb1RznXXQ==");
}

TEST(EncodeData, DecryptingWhatWasEncryptedGivesTheTextBack) {
  for (const char* text :
       {"15000", "1234567890123456", "0", "12345678901234567", "", "9223372036854775807", "Vàng"}) {
    const std::string cipher = Codec().Encrypt(text);
    EXPECT_EQ(Codec().Decrypt(cipher), text) << text;
  }
  EXPECT_EQ(Codec().Encrypt("0").size(), 24u);
  EXPECT_EQ(Codec().Encrypt("12345678901234567").size(), 44u);  // two blocks
}

TEST(EncodeData, TextsThatAreNotWholeCipherBlocksInBase64DoNotDecrypt) {
  for (const char* text : {"not base64!", "15000", "AAAA", "YD/aLb8u0CsQ2E9LawVpPA=", "YD/a Lb8"}) {
    EXPECT_FALSE(Codec().TryDecrypt(text)) << text;
    EXPECT_EQ(Codec().Decrypt(text), "") << text;
  }
}

TEST(EncodeData, OtherSettingsGiveOtherTexts) {
  const EncodeData other("AnotherPassPhr4s", "AnotherSaltValu3", "AnotherInitVect0");
  const std::string cipher = other.Encrypt("15000");
  EXPECT_NE(cipher, Codec().Encrypt("15000"));
  EXPECT_EQ(other.Decrypt(cipher), "15000");
  EXPECT_NE(Codec().Decrypt(cipher), "15000");
}

}  // namespace
