/*
 * Checks the building blocks that move values between C++ records and XML: a record's form, IPv4
 * parsing, source references and color names. A form lists the members of a struct once, and
 * RecordWrite and RecordRead both follow that list, so one declaration serves both directions. The
 * expected documents are compared as canonical XML, which lets the literals be laid out freely.
 */
#include <gtest/gtest.h>

#include "core/bytes.h"
#include "core/guid.h"
#include "core/xml_document.h"
#include "model/colors.h"
#include "model/records/record_form.h"
#include "model/records/source_reference.h"
#include "support/documents.h"

namespace hx::test {
namespace {

std::string Printed(const XmlDocument& document) { return CanonicalXml(AsText(document.Print())); }

struct Base {
  uint32_t id = 0;
  bool operator==(const Base&) const = default;
};

// The defaults of time and on differ from zero, so a reader that cleared a field instead of
// leaving it alone would show up in the comparison, which takes in the base as well.
struct Sample : Base {
  int64_t time = -1;
  uint16_t port = 0;
  uint8_t level = 0;
  bool on = true;
  std::string name;
  SecretText password;
  Guid guid;
  IPv4 address;

  bool operator==(const Sample&) const = default;
  // The order here is the order in the XML. The form has to follow the members it points to, since
  // the initializer of a static member sees just the names declared above it. A nested Form
  // becomes a child element, even with no fields, and Returned names the child that RecordWrite
  // hands back to its caller.
  static constexpr Form kForm{"Sample",
                              Field{"ID", &Sample::id},
                              Field{"Time", &Sample::time},
                              Field{"Port", &Sample::port},
                              Field{"Level", &Sample::level},
                              Field{"On", &Sample::on},
                              Field{"Name", &Sample::name},
                              Field{"password", &Sample::password},
                              Form{"Inner", Field{"GUID", &Sample::guid}, Field{"Address", &Sample::address}},
                              Form{"Empty"},
                              Returned{"Rest"}};
};

TEST(RecordForm, WritesEveryFieldInOrderAndReadsItBack) {
  Sample sample;
  sample.id = 0xFFFFFFFE;
  // A 64-bit time goes out as it stands and reads back so, also past 2^31.
  sample.time = 3000000000;
  sample.port = 65535;
  sample.level = 200;
  sample.password = "s<cret";
  sample.guid.Data1 = 0xAB;
  sample.address.Parse("192.168.0.200");

  XmlDocument document("r");
  // Set lands on the Rest element that RecordWrite returned, not on Sample, hence Mine="1" inside
  // Rest below.
  RecordWrite(sample, document.root()).Set("Mine", 1);
  // The 32-bit id goes out as a signed number, so 0xFFFFFFFE is written as -2 and must read back
  // as the same bits. The narrower port and level stay unsigned.
  EXPECT_EQ(Printed(document), CanonicalXml(R"(<r>
    <Sample ID="-2" Time="3000000000" Port="65535" Level="200" On="1" Name="" password="s&lt;cret">
      <Inner GUID="000000ab-0000-0000-0000-000000000000" Address="192.168.0.200"/><Empty/><Rest Mine="1"/>
    </Sample></r>)"));
  EXPECT_EQ(RecordRead<Sample>(document.root().Child()), sample);
}

TEST(RecordForm, MissingOrMalformedAttributesLeaveTheirFields) {
  const auto document =
      XmlDocument::Parse(R"(<Sample ID="x" Time="-2" Level="300" On="maybe"><Inner Address="1.2.3"/></Sample>)");
  Sample expected;
  expected.name = "kept";
  Sample sample = expected;
  // Reading goes over an existing record. Time is the one attribute that can be used; the absent
  // Name keeps "kept", and "x", "maybe" and the three-part address change nothing.
  RecordRead(sample, document.root());
  expected.time = -2;  // A level of 300 is none that a byte holds.
  EXPECT_EQ(sample, expected);
}

TEST(IPv4, ParsesFourNumbers) {
  const std::tuple<const char*, bool, const char*> cases[] = {
      {"1.2.3.4:80", true, "1.2.3.4"}, {" 1. 02.+3.255", true, "1.2.3.255"}, {"10.0.300.1", false, "10.0.9.9"},
      {"1.-2.3.4", false, "1.9.9.9"},  {"1.2.3", false, "9.9.9.9"},          {"1 .2.3.4", false, "9.9.9.9"},
      {nullptr, false, "9.9.9.9"}};
  for (const auto& [text, valid, result] : cases) {
    IPv4 address;
    address.Parse("9.9.9.9");
    EXPECT_EQ(address.Parse(text), valid) << result;
    EXPECT_EQ(address.ToString(), result);
  }
}

TEST(SourceReference, NamesAContextOnlyWhenThereIsOne) {
  XmlDocument document("r");
  // The id splits by its hex digits: 0x00010203 gives Devices 0x10000 (65536), Device 2 and Input
  // 3. The leading 2 of 0x20010203 adds the Context level and is left out of the Devices ID.
  for (const uint32_t id : {0x00010203, 0x20010203}) WriteSourceReference(SourceReference::Of({id}), document.root());
  EXPECT_EQ(Printed(document), CanonicalXml(R"(<r>
    <Devices ID="65536"><Device Number="2"><Video><Input Number="3"/></Video></Device></Devices>
    <Devices ID="65536"><Device Number="2"><Context Number="2"><Video><Input Number="3"/></Video></Context></Device></Devices>
    </r>)"));
  EXPECT_EQ(ReadSourceReference(document.root().Child()).id().value, 0x00010203u);
  EXPECT_EQ(ReadSourceReference(document.root().Child().NextSibling()).id().value, 0x20010203u);
}

TEST(Colors, TranslateBothWays) {
  EXPECT_EQ(ColorValueFromName("DARK OLIVE GREEN"), 0x808000u);
  // Names are matched with their case, so lower case finds nothing. The other direction has no
  // such failure value here: 0x123456 still gets a name.
  EXPECT_EQ(ColorValueFromName("yellow"), kNoColor);
  EXPECT_STREQ(ColorNameFromValue(0), "BLACK");
  EXPECT_STREQ(ColorNameFromValue(0x123456), "YELLOW");
}

}  // namespace
}  // namespace hx::test
