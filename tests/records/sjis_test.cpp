#include <gtest/gtest.h>

#include "records/sjis.h"

namespace corvane {
namespace {

TEST(Cp932, RoundTripsMixedWidthText) {
  const std::string text = "ﾄﾘｹｼ東京優駿（日本ダービー）　ABC123";
  const std::string bytes = Utf8ToCp932(text);
  // Half-width katakana take one byte, full-width characters two.
  EXPECT_EQ(bytes.size(), 4u + 2u * 13u + 6u);
  EXPECT_EQ(Cp932ToUtf8(bytes), text);
}

TEST(Cp932, BytesThatDoNotDecodeBecomeReplacementCharacters) {
  // 0x81 0x20 is a lead byte followed by a byte that cannot trail it; 0xFD is never valid;
  // a lone lead byte at the end is cut short.
  const std::string bad = std::string("A\x81 B\xFD", 6) + "\x82";
  const std::string decoded = Cp932ToUtf8(bad);
  EXPECT_NE(decoded.find("\xEF\xBF\xBD"), std::string::npos);
  EXPECT_EQ(decoded.front(), 'A');
  EXPECT_NE(decoded.find('B'), std::string::npos);
}

TEST(Cp932, CharactersOutsideTheCodePageBecomeQuestionMarks) {
  EXPECT_EQ(Utf8ToCp932("a\xF0\x9F\x90\x8E" "b"), "a?b");  // a horse emoji
}

}  // namespace
}  // namespace corvane
