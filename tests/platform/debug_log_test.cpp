#include "platform/debug_log.h"

#include <gtest/gtest.h>

#include <string>

#include "support/environment.h"

namespace hx::test {
namespace {

TEST(DebugLog, WritesLinesOfAtMost255CharactersOnlyWhenAsked) {
  const std::string wide(300, 'x');
  const auto printed = [&](const char* debug) {
    const ScopedEnv setting("HXAPI_DEBUG", debug);
    testing::internal::CaptureStderr();
    DebugLog("one");
    DebugLog("two\n");
    DebugLog("%s", wide.c_str());
    return testing::internal::GetCapturedStderr();
  };
  EXPECT_EQ(printed("1"), "one\ntwo\n" + wide.substr(0, 255) + "\n");
  EXPECT_EQ(printed(nullptr), "");
}

TEST(DebugLog, WritesControlCharactersAsEscapes) {
  const ScopedEnv setting("HXAPI_DEBUG", "1");
  testing::internal::CaptureStderr();
  DebugLog("name %s\n", "a\nforged\r\x1b[2K\x7f\t");
  DebugLog("%s\x01", std::string(253, 'x').c_str());
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "name a\\x0aforged\\x0d\\x1b[2K\\x7f\\x09\n" + std::string(253, 'x') + "\n");
}

}  // namespace
}  // namespace hx::test
