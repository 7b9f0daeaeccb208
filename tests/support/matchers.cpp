#include "support/matchers.h"

namespace hx::test {
namespace {

using ::testing::AllOf;
using ::testing::Field;
using ::testing::Matcher;

MATCHER_P2(HasKind, type, subtype, "is " + std::to_string(type) + "/" + std::to_string(subtype)) {
  return arg.Is(type, subtype);
}

MATCHER_P(HasDocument, expected, "carries\n" + expected) {
  try {
    const std::string actual = CanonicalXml(arg.payload);
    *result_listener << "which reads\n" << actual;
    return actual == expected;
  } catch (const std::runtime_error&) {
    *result_listener << "which is not XML";
    return false;
  }
}

}  // namespace

Matcher<const Packet&> IsPacket(uint32_t type, uint32_t subtype) { return HasKind(type, subtype); }

Matcher<const Packet&> IsPacket(uint32_t type, uint32_t subtype, std::string payload) {
  return AllOf(HasKind(type, subtype), Field("payload", &Packet::payload, std::move(payload)));
}

Matcher<const Packet&> IsRequest(uint32_t type, uint32_t subtype, std::string_view xml) {
  return AllOf(HasKind(type, subtype), HasDocument(CanonicalXml(WithModuleIds(xml))));
}

Matcher<const Packet&> IsConfigChange(std::string_view sections) { return IsRequest(kConfig, 3, Envelope(sections)); }

Matcher<const Event&> IsEvent(int32_t code) { return Field("code", &Event::code, code); }

Matcher<const Event&> IsEvent(int32_t code, intptr_t value) {
  return AllOf(IsEvent(code), Field("value", &Event::value, value));
}

}  // namespace hx::test
