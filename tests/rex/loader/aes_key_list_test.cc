/*
 * Feeds comma-separated key text to ParseAesKeyList and checks the resulting bytes, their order
 * and the exact error text.
 */
#include <gtest/gtest.h>

#include "rex/loader/aes_key_list.h"

namespace {

using rex::loader::AesKey;
using rex::loader::ParseAesKeyList;

TEST(AesKeyList, ParsesKeysInOrderAndIgnoresSpacesAroundThem) {
  std::vector<AesKey> keys;
  std::string error;
  ASSERT_TRUE(ParseAesKeyList(" 000102030405060708090a0b0c0d0e0f , FFEEDDCCBBAA99887766554433221100", keys, error));
  ASSERT_EQ(keys.size(), 2u);
  EXPECT_EQ(keys[0], (AesKey{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}));
  EXPECT_EQ(keys[1][0], 0xFF);
  EXPECT_EQ(keys[1][15], 0x00);
  // Blank text is valid and means no keys, and the two keys left in the vector by the earlier call
  // must be gone afterwards.
  ASSERT_TRUE(ParseAesKeyList("  ", keys, error));
  EXPECT_TRUE(keys.empty());
}

TEST(AesKeyList, RejectsMalformedKeysNamingThem) {
  // The cases are 30 digits instead of 32, a trailing comma that opens an empty second key, and a
  // non-hexadecimal last character at the right length. Positions in the messages count from 1.
  const struct {
    const char* text;
    const char* error;
  } cases[] = {
      {"000102030405060708090a0b0c0d0e", "key 1 (\"000102030405060708090a0b0c0d0e\") is not 32 hexadecimal digits"},
      {"000102030405060708090a0b0c0d0e0f,", "key 2 (\"\") is not 32 hexadecimal digits"},
      {"000102030405060708090a0b0c0d0e0g", "key 1 (\"000102030405060708090a0b0c0d0e0g\") is not 32 hexadecimal digits"},
  };
  for (const auto& c : cases) {
    std::vector<AesKey> keys;
    std::string error;
    EXPECT_FALSE(ParseAesKeyList(c.text, keys, error)) << c.text;
    EXPECT_EQ(error, c.error);
    // Holds for the trailing comma too, where the first key on its own was well formed.
    EXPECT_TRUE(keys.empty());
  }
}

}  // namespace
