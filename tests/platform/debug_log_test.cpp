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

}  // namespace
}  // namespace hx::test
