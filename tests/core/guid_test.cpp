/*
 * Checks how GUIDs are turned into text and back, and how new ones are made. Writing either fits
 * whole or leaves the buffer alone, whereas reading can fail and still have stored some parts. The
 * tests of malformed text therefore start from a known value and compare what is left of it.
 */
#include "core/guid.h"

#include <gtest/gtest.h>

#include <set>

#include "support/crypto_helpers.h"

namespace hx::test::crypto {
namespace {

constexpr Guid kGuid = HXAPI_Guid{0x00a1b2c3, 0x0d4e, 0xf506, {0x07, 0x18, 0x29, 0x3a, 0x4b, 0x5c, 0x6d, 0xfe}};
constexpr std::string_view kText = "00a1b2c3-0d4e-f506-0718-293a4b5c6dfe";

TEST(Guid, WritesLowerCaseTextOnlyWhereItFits) {
  EXPECT_EQ(GuidToStdString({}), "00000000-0000-0000-0000-000000000000");
  EXPECT_EQ(GuidToStdString(HXAPI_Guid(kGuid)), kText);

  std::string buffer(38, '#');
  // The text has 36 characters and needs a 37th byte for the terminator.
  EXPECT_FALSE(GuidToString(kGuid, std::span(buffer).first(36)));
  EXPECT_FALSE(NewGuidString(std::span(buffer).first(36)));
  EXPECT_EQ(buffer, std::string(38, '#'));
  EXPECT_TRUE(GuidToString(kGuid, std::span(buffer).first(37)));
  EXPECT_EQ(buffer, std::string(kText) + '\0' + '#');
}

TEST(Guid, ReadsEitherCaseAndIgnoresTheFourthDashAndTheTail) {
  // data() can serve as a C string here because kText views a whole literal, terminator included.
  for (const char* text : {kText.data(), "00A1B2C3-0D4E-F506-0718-293A4B5C6DFE", "00a1b2c3-0d4e-f506-0718?293a4b5c6dfe",
                           "00a1b2c3-0d4e-f506-0718-293a4b5c6dfe99"}) {
    Guid guid;
    EXPECT_TRUE(StringToGuid(text, guid)) << text;
    EXPECT_EQ(guid, kGuid) << text;
  }
}

TEST(Guid, MalformedTextStoresOnlyWhatConverts) {
  // Expected texts mix new and old digits. A failure among the first three groups leaves the later
  // ones of them unread: the '+' lets only the first through. The last eight bytes convert one by
  // one, so "zz" keeps just the old 3a. Text that is too short stores nothing.
  const std::pair<const char*, const char*> cases[] = {
      {"11111111-1111-1111-1111-11111111111", "00a1b2c3-0d4e-f506-0718-293a4b5c6dfe"},
      {"{11111111-1111-1111-1111-111111111111}", "00a1b2c3-0d4e-f506-0711-291111111111"},
      {"11111111+1111-1111-1111-111111111111", "11111111-0d4e-f506-1111-111111111111"},
      {"11111111-1111-1111-1111-11zz11111111", "11111111-1111-1111-1111-113a11111111"},
      {"-1111111-1111-1111-1111-111111111111", "00a1b2c3-0d4e-f506-1111-111111111111"},
  };
  for (const auto& [text, stored] : cases) {
    Guid guid = kGuid;
    EXPECT_FALSE(StringToGuid(text, guid)) << text;
    EXPECT_EQ(GuidToStdString(guid), stored) << text;
  }
}

TEST(Guid, NewOnesAreDistinctVersion4AndSortAsTheirTexts) {
  std::set<Guid> guids;
  for (int i = 0; i < 100; ++i) {
    std::array<char, HXAPI_GUID_TEXT_SIZE> text{};
    Guid parsed;
    ASSERT_TRUE(NewGuidString(text) && StringToGuid(text.data(), parsed));
    guids.insert({parsed, NewGuid()});
  }
  EXPECT_EQ(guids.size(), 200u);
  std::string previous;
  // The set iterates in the order of Guid's own comparison, so rising texts prove that both orders
  // agree. Character 14 is the version digit and character 19 carries the variant, which leaves 8,
  // 9, a or b.
  for (const Guid& guid : guids) {
    const std::string text = GuidToStdString(guid);
    EXPECT_TRUE(text[14] == '4' && std::strchr("89ab", text[19])) << text;
    EXPECT_LT(previous, text);
    previous = text;
  }
}

TEST(Guid, NoneIsMadeWithoutARandomSource) {
  // Both ways of failing must hold: NewGuid throws, and NewGuidString returns false with the text
  // still empty.
  ExpectWithoutRandomSource([] {
    try {
      NewGuid();
      return false;
    } catch (const std::runtime_error&) {
      std::array<char, HXAPI_GUID_TEXT_SIZE> text{};
      return !NewGuidString(text) && text[0] == 0;
    }
  });
}

}  // namespace
}  // namespace hx::test::crypto
