#include "core/bytes.h"
#include "core/xml_document.h"
#include "model/devices/device_template.h"
#include "support/exact_buffer.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

constexpr uint32_t kLogin = kCameraModule | 1;
constexpr uint32_t kInput = kCameraModule | 3;
constexpr uint32_t kDevice = kCameraModule | 0x0500;

constexpr const char* kTemplates = R"(<Devices ID='{CameraPI}' Description='Net'><DeviceSpecificTemplate>
    <Template ID='3'>
      <Property Name='Source' Type='4' Default='2'><Option Value='5'/><Option Value='x'/><Option/></Property>
      <Property Name='Source' Type='0'><Option Value='5'/><Option Value='6'/></Property>
    </Template>
    <Template ID='1' Name='Login'>
      <Property Name='Port' Type='0' Caption='TCP port' Default='80' Min='1' Max='65535'/>
      <Property Name='Key' Type='3'/><Property Name='NoType'/><Property Type='0'/>
    </Template>
  </DeviceSpecificTemplate></Devices>)";

HXAPI_TemplateValue Value(uint32_t id, const char* name, const char* value) {
  return {.templateId = id, .name = const_cast<char*>(name), .value = const_cast<char*>(value)};
}

int32_t Update(Session& session, uint32_t device, std::vector<HXAPI_TemplateValue> values, int32_t enabled = 1) {
  return HXAPI_UpdateDeviceUsingTemplates(session, device, values.data(), static_cast<uint32_t>(values.size()),
                                          enabled);
}

TEST(DeviceTemplates, AreListedAndDescribed) {
  Session session(kTemplates, HXAPI_ROLE_POWER_USER);
  EXPECT_EQ(HXAPI_GetDeviceTemplateId(session, "nET", 0), kLogin);
  EXPECT_EQ(HXAPI_GetDeviceTemplateId(session, "Net", 1), kInput);
  EXPECT_EQ(HXAPI_GetDeviceTemplateId(session, "Net", 2), 0u);
  EXPECT_EQ(HXAPI_GetDeviceTemplateId(session, "Ne", 0), 0u);
  EXPECT_EQ(HXAPI_GetDeviceTemplateId(session, nullptr, 0), 0u);

  ExactBuffer title(6);
  HXAPI_DeviceTemplateInfo info{.size = sizeof info};
  EXPECT_EQ(HXAPI_GetDeviceTemplate(session, kInput, &info), 1);
  EXPECT_EQ(std::pair(info.primary, info.propertyCount), std::pair(0u, 1u));
  info = {.size = sizeof info, .name = title, .nameSize = title.size};
  EXPECT_EQ(HXAPI_GetDeviceTemplate(session, kDevice | 1, &info), 0);
  EXPECT_EQ(std::tuple(title.text(), info.primary, info.propertyCount), std::tuple("Login", 1u, 2u));

  HXAPI_TemplatePropertyInfo p{.size = sizeof p};
  ASSERT_EQ(HXAPI_GetDeviceTemplateProperty(session, kLogin, 0, &p), 31);
  ExactBuffer name(p.nameSize), caption(p.captionSize), initial(p.defaultValueSize), min(p.minSize), max(--p.maxSize);
  p.name = name, p.caption = caption, p.defaultValue = initial, p.min = min, p.max = max;
  EXPECT_EQ(HXAPI_GetDeviceTemplateProperty(session, kLogin, 0, &p), 16);
  EXPECT_THAT((std::array{name.text(), caption.text(), initial.text(), min.text(), max.text()}),
              ElementsAre("Port", "TCP port", "80", "1", "?????"));
  EXPECT_EQ(std::tuple(p.type, p.required, p.optionCount), std::tuple(0, 1u, 0u));

  EXPECT_EQ(HXAPI_GetDeviceTemplate(session, kLogin, nullptr), -1);
  EXPECT_EQ(HXAPI_GetDeviceTemplate(session, kCameraModule | 2, &info), -3);
  EXPECT_EQ(HXAPI_GetDeviceTemplateProperty(session, kLogin, 0, nullptr), -1);
  EXPECT_EQ(HXAPI_GetDeviceTemplateProperty(session, kEncoderModule | 1, 0, &p), -3);
  EXPECT_EQ(HXAPI_GetDeviceTemplateProperty(session, kLogin, 2, &p), -5);
  ++info.size, ++p.size;
  EXPECT_EQ(HXAPI_GetDeviceTemplate(session, kLogin, &info), -4);
  EXPECT_EQ(HXAPI_GetDeviceTemplateProperty(session, kLogin, 2, &p), -4);
}

TEST(DeviceTemplates, InputNumbersReachTheHostAsSourceIds) {
  Session session(kTemplates);
  ExactBuffer initial(6);
  HXAPI_TemplatePropertyInfo p{.size = sizeof p, .defaultValue = initial, .defaultValueSize = initial.size};
  ASSERT_EQ(HXAPI_GetDeviceTemplateProperty(session, kInput, 0, &p), 31 - 4);
  EXPECT_EQ(initial.text(), "65538");
  std::vector<std::string> options;
  for (uint32_t i = 0; i < p.optionCount; ++i) {
    uint32_t size = 0;
    EXPECT_EQ(HXAPI_GetDeviceTemplatePropertyOption(session, kInput, 0, i, nullptr, &size), 1);
    ExactBuffer text(size);
    EXPECT_EQ(HXAPI_GetDeviceTemplatePropertyOption(session, kInput, 0, i, text, &size), 0);
    options.push_back(text.text());
  }
  EXPECT_THAT(options, ElementsAre("65541", "0", "65542"));
  EXPECT_EQ(HXAPI_GetDeviceTemplatePropertyOption(session, kInput, 0, 0, initial, nullptr), -1);
  EXPECT_EQ(HXAPI_GetDeviceTemplatePropertyOption(session, kInput, 1, 0, initial, &initial.size), -5);
  EXPECT_EQ(HXAPI_GetDeviceTemplatePropertyOption(session, kInput, 0, 3, initial, &initial.size), -6);
}

TEST(DeviceTemplates, TheSameValuesServeOneDeviceAfterAnother) {
  Session session(kTemplates);
  const std::vector values{Value(kLogin, "Port", "81"), Value(kInput, "Source", "1179781"), Value(kLogin, "Key", "s3")};
  const auto sends = [](const std::string& attributes) {
    return IsConfigChange("<Devices ID='{CameraPI}'><Device " + attributes + R"(><DeviceSpecificTemplate>
        <Template ID='1'><Property Name='Port' Value='81'/><Property Name='Key' password='s3'/></Template>
        <Template ID='3'><Property Name='Source' Value='5'/></Template></DeviceSpecificTemplate></Device></Devices>)");
  };
  EXPECT_EQ(Update(session, 0, values), 0);
  EXPECT_EQ(Update(session, kDevice, values, 0), 0);
  EXPECT_EQ(Update(session, kDevice, {Value(0, nullptr, nullptr)}, -1), 0);
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(sends("Enabled='1'"), sends("Number='5' Enabled='0'"),
                          IsConfigChange("<Devices ID='{CameraPI}'><Device Number='5' Delete='1'/></Devices>")));
}

TEST(DeviceTemplates, ARefusedUpdateSendsNothing) {
  Session session(kTemplates);
  const HXAPI_TemplateValue port = Value(kLogin, "Port", "81");
  EXPECT_EQ(HXAPI_UpdateDeviceUsingTemplates(session, kDevice, nullptr, 1, 1), -3);
  EXPECT_EQ(HXAPI_UpdateDeviceUsingTemplates(session, kDevice, &port, 0, 1), -4);
  EXPECT_EQ(Update(session, kEncoderModule | 0x100, {port}), -5);
  EXPECT_EQ(Update(session, 0, {port}, -1), -6);
  EXPECT_EQ(Update(session, kDevice, {port}), -8);
  const std::pair<HXAPI_TemplateValue, int32_t> seconds[] = {{Value(kEncoderModule | 1, "Key", "k"), -7},
                                                             {Value(kLogin, "Key", nullptr), -1},
                                                             {Value(kLogin, nullptr, "k"), -1},
                                                             {Value(kCameraModule | 2, "Key", "k"), 2},
                                                             {Value(kLogin, "key", "k"), 2},
                                                             {Value(kLogin, "Port", "0"), 2},
                                                             {port, 2}};
  for (const auto& [second, result] : seconds) EXPECT_EQ(Update(session, kDevice, {port, second}), result);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

TEST(DeviceTemplates, IntegerBoundsPast32BitsHold) {
  Session session(R"(<Devices ID='{CameraPI}' Description='Net'><DeviceSpecificTemplate><Template ID='1'>
      <Property Name='Wide' Type='0' Min='2147483648' Max='4294967295'/></Template>
    </DeviceSpecificTemplate></Devices>)");
  const struct {
    const char* value;
    int32_t result;  // 1: the first value is refused
  } cases[] = {{"2147483648", 0}, {"3000000000", 0}, {"4294967295", 0},
               {"2147483647", 1}, {"4294967296", 1}, {"-1", 1}};
  for (const auto& [value, result] : cases) {
    EXPECT_EQ(Update(session, kDevice, {Value(kLogin, "Wide", value)}), result) << value;
    const std::vector<Packet> requests = session.TakeRequests();
    if (result != 0) {
      EXPECT_THAT(requests, IsEmpty()) << value;
      continue;
    }
    ASSERT_EQ(requests.size(), 1u) << value;
    EXPECT_EQ(AttributeAt(requests[0].payload, "Devices/Device/DeviceSpecificTemplate/Template/Property", "Value"),
              value);
  }
}

DeviceTemplate Read(const std::string& xml) {
  DeviceTemplate result;
  result.ReadXml(XmlDocument::Parse(xml).root());
  return result;
}

TEST(DeviceTemplates, ValuesAreCheckedByTypeBoundsAndOptions) {
  struct Case {
    std::string property;
    std::vector<const char*> valid, invalid;
  };
  const Case cases[] = {
      {"Type='0' Min='1' Max='10'>", {"1", "10", " +5"}, {"0", "11", "5a", "5 ", "2.0", ""}},
      {"Type='0' Min='low'>", {"-5", "2147483647"}, {"x"}},
      // Whole numbers have 64 bits.
      {"Type='0' Min='-9223372036854775808' Max='9223372036854775807'>",
       {"-9223372036854775808", "9223372036854775807", "4294967296"},
       {"9223372036854775808", "-9223372036854775809"}},
      {"Type='0'>", {"anything"}, {}},
      {"Type='1' Min='-0.5' Max='1e1'>", {"-0.5", "10", "2.5"}, {"-0.6", "10.1", "2,5", "nan", "1e999"}},
      {"Type='7' Min='1' Max='2'>", {"9"}, {}},
      {"Type='0' Max='2'><Option Value='Hi'/>", {"Hi"}, {"hi", "1"}}};
  for (const Case& c : cases) {
    const DeviceTemplate read = Read("<Template ID='1'><Property Name='p' " + c.property + "</Property></Template>");
    for (const char* text : c.valid) EXPECT_TRUE(read.properties().at(0).IsValidValue(text)) << c.property << text;
    for (const char* text : c.invalid) EXPECT_FALSE(read.properties().at(0).IsValidValue(text)) << c.property << text;
  }
}

TEST(DeviceTemplates, AreWrittenAsTheyAreRead) {
  const std::string form = R"(<Template ID="2" Name="T">
      <Property Name="a" Type="1" Caption="A" Default="1" Min="0" Max="2"><Option Value="1"/></Property>
      <Property Name="b" Type="3" password="x"/></Template>)";
  DeviceTemplate read = Read(form);
  ASSERT_TRUE(read.SetValue("b", "x", true));
  XmlDocument document("r");
  read.WriteXml(document.root());
  read.WriteValuesXml(document.root());
  EXPECT_EQ(CanonicalXml(AsText(document.Print())),
            CanonicalXml(
                "<r>" + form +
                R"(<Template ID="2"><Property Name="a" Value=""/><Property Name="b" password="x"/></Template></r>)"));
}

}  // namespace
}  // namespace hx::test
