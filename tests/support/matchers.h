// What a behaviour test needs, in one include: the fixture, GoogleMock and matchers for requests and events.
#pragma once

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "support/session.h"

namespace hx::test {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

/// A packet of this type and subtype, whatever it carries.
::testing::Matcher<const Packet&> IsPacket(uint32_t type, uint32_t subtype);
/// The same with exactly these bytes.
::testing::Matcher<const Packet&> IsPacket(uint32_t type, uint32_t subtype, std::string payload);

/// A packet that carries exactly this document, the order of its attributes included. The declaration, indentation and
/// the kind of quotes do not count.
::testing::Matcher<const Packet&> IsRequest(uint32_t type, uint32_t subtype, std::string_view xml);
/// A 4/3 request with these sections in the usual envelope.
::testing::Matcher<const Packet&> IsConfigChange(std::string_view sections);

::testing::Matcher<const Event&> IsEvent(int32_t code);
::testing::Matcher<const Event&> IsEvent(int32_t code, intptr_t value);

}  // namespace hx::test
