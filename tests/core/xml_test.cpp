/*
 * Covers reading, building, printing and indexing XML. Values are parsed from small documents and
 * read as numbers, flags or bounded fields. Built documents are printed and read again, partly by
 * expat, so that an error shared by our writer and our parser still shows. Costly input must be
 * refused by the parse, which then yields an empty root.
 */
#include "core/xml.h"

#include <gtest/gtest.h>

#include "core/bytes.h"
#include "core/source_id.h"
#include "core/xml_document.h"
#include "core/xml_element_index.h"
#include "core/xml_limits.h"
#include "support/expat_reader.h"

namespace hx::test {
namespace {

std::string Repeat(const std::string& piece, size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += piece;
  return text;
}

// Each value holds a '>' and a double quote inside single quotes, as in a0='>"'. A count that took
// either for the end of the tag or of the value would come out wrong.
std::string Attributes(size_t count) {
  std::string text;
  for (size_t i = 0; i < count; ++i) text += " a" + std::to_string(i) + "='>\"'";
  return text;
}

TEST(Xml, ReadsDecimalNumbersAndFlags) {
  // Reading stops at the first character that is no digit, so "0x10" is 0. Int also takes the
  // unsigned 32-bit range and wraps it, so 4294967295 is -1; one more has no integer but still
  // counts as a true flag.
  const struct {
    std::string text;
    std::optional<int32_t> integer;
    std::optional<bool> flag;
  } cases[] = {
      {"12", 12, true},
      {" +7 px", 7, true},
      {"-1", -1, true},
      {"4294967295", -1, true},
      {"0x10", 0, false},
      {"True", {}, true},
      {"", {}, {}},
      {"false", {}, false},
      {"+-1", {}, {}},
      {Repeat("9", 20), {}, {}},
      {"4294967296", {}, true},
      {"-2147483649", {}, true},
  };
  for (const auto& c : cases) {
    // The text goes in unescaped between single quotes, so a case must not contain a single quote,
    // '<' or '&'.
    const XmlDocument document = XmlDocument::Parse("<a v='" + c.text + "'/>");
    EXPECT_EQ(document.root().Int("v"), c.integer) << c.text;
    EXPECT_EQ(document.root().Flag("v"), c.flag) << c.text;
  }
}

TEST(Xml, ReadAttributeTakesWhatTheTargetHoldsOrLeavesIt) {
  const XmlDocument document =
      XmlDocument::Parse("<a port='70000' last='65535' low='-1' byte='-128' time='4294967295' word='x'/>");
  // Starts at 1 so that the check after the refused reads shows that none of them stored anything.
  uint16_t port = 1;
  int8_t byte = 0;
  int64_t time = 0;
  EXPECT_FALSE(ReadAttribute(document.root(), "word", port));
  // Child on a missing element gives another missing one, so a chain of calls needs no checks
  // between.
  EXPECT_FALSE(ReadAttribute(document.root().Child("absent").Child("too"), "port", port));
  EXPECT_FALSE(ReadAttribute(document.root(), "port", port)) << "past 16 bits";
  EXPECT_FALSE(ReadAttribute(document.root(), "low", port)) << "below 0";
  EXPECT_EQ(port, 1);
  EXPECT_TRUE(ReadAttribute(document.root(), "last", port) && ReadAttribute(document.root(), "byte", byte));
  EXPECT_EQ(std::pair(port, byte), std::pair(uint16_t{65535}, int8_t{-128}));
  // A 64-bit target takes the number as written, signed or not; an unsigned one takes no negative number.
  uint64_t size = 7;
  // The second read overwrites the first, so `time` ends at -1, the value that the check below
  // expects.
  EXPECT_TRUE(ReadAttribute(document.root(), "time", time) && ReadAttribute(document.root(), "low", time));
  EXPECT_FALSE(ReadAttribute(document.root(), "low", size));
  EXPECT_TRUE(ReadAttribute(document.root(), "time", size));
  EXPECT_EQ(std::pair(time, size), std::pair(int64_t{-1}, uint64_t{UINT32_MAX}));
  // Here 4294967295 stays as written, while Int turns the same digits into -1.
  EXPECT_TRUE(ReadAttribute(document.root(), "time", time));
  EXPECT_EQ(time, UINT32_MAX);
}

TEST(Xml, AFieldTakesItsOwnNumbersAndTellsThoseOutsideFromNone) {
  constexpr NumberField kDevice{"device number", 0, 255};
  // Misfits tells a number outside the range from no number at all. 65791 is 0x100FF, whose low
  // byte is 255, and the low 32 bits of 4294967296 are 0, so cutting either down before the range
  // check would let it pass.
  const struct {
    const char* text;
    std::optional<uint32_t> value;
    bool misfits;
  } cases[] = {
      {"0", 0, false},
      {"255", 255, false},
      {"256", {}, true},
      {"-1", {}, true},
      {"65791", {}, true},
      {"4294967296", {}, true},
      {"99999999999999999999", {}, true},
      {"-99999999999999999999", {}, true},
      {"x", {}, false},
      {"", {}, false},
  };
  for (const auto& c : cases) {
    const XmlDocument document = XmlDocument::Parse(std::string("<a n='") + c.text + "'/>");
    EXPECT_EQ(document.root().Field("n", kDevice), c.value) << c.text;
    EXPECT_EQ(document.root().Misfits("n", kDevice), c.misfits) << c.text;
  }
  EXPECT_FALSE(XmlElement().Misfits("n", kDevice));
  // A part of an id that lies in place has nothing below it.
  EXPECT_TRUE(kModuleField.Holds(0x0FFF0000));
  // The first value has bits below the module part, the second a bit above its highest place.
  EXPECT_FALSE(kModuleField.Holds(0x00120080));
  EXPECT_FALSE(kModuleField.Holds(0x10000000));
}

TEST(Xml, BuildsOneLineAndReusesChildren) {
  XmlDocument document("r");
  const XmlNode root = document.root().Set("On", true).Set("Id", 0xFFFFFFFFu).Set("Rate", 0.5).Set("Text", "<&\"");
  // The third turn asks for number 1 again and must find both the D and its V, so the output has
  // two D elements with one V each. The names below are compared with case, so "a" and "A" stay
  // apart.
  for (const int number : {1, 2, 1}) XmlGetOrCreateChild(XmlFindOrCreateChildByInt(root, "D", "N", number), "V");
  for (const char* name : {"a", "A", "a"}) XmlFindOrCreateChildByText(root, "G", "Name", name);
  EXPECT_EQ(AsText(document.Print()),
            R"(<?xml version="1.0" encoding="UTF-8"?><r On="1" Id="4294967295" Rate="0.5" Text="&lt;&amp;&quot;">)"
            R"(<D N="1"><V/></D><D N="2"><V/></D><G Name="a"/><G Name="A"/></r>)");
}

TEST(Xml, WritesControlCharactersAsReferences) {
  // What a server sent, with texts of every kind of line end and a tab, goes back byte for byte: an independent
  // reader gets the same bytes from the attribute and from the text, where raw ones would become spaces and line
  // feeds.
  const std::string lines = "first\r\nsecond\tthird\rfourth\nfifth <&>\"'";
  const XmlDocument sent = XmlDocument::Parse(
      R"(<Port LineEnding="&#13;&#10;" Name="first&#13;&#10;second&#9;third&#13;fourth&#10;fifth &lt;&amp;&gt;&quot;&apos;">)"
      R"(first&#13;&#10;second&#9;third&#13;fourth&#10;fifth &lt;&amp;&gt;&quot;'</Port>)");
  // Made sure of first: if parsing had already lost a line end, the comparisons below would blame
  // the printing.
  ASSERT_EQ(sent.root().Text("Name"), lines);
  XmlDocument request("Request");
  XmlAppendCopy(request.root(), sent.root());
  request.root().Set("Built", lines).SetContent(lines.c_str());
  const SecretBytes oneLine = request.Print();
  // Both layouts are tried, since indentation must not get into the copied values.
  for (const std::string& text : {std::string(AsText(oneLine)), request.PrintIndented()}) {
    std::string error;
    const auto read = ReadWithExpat(text, &error);
    ASSERT_TRUE(read) << error << "\n" << text;
    EXPECT_EQ(*read->Find("Built"), lines);
    ASSERT_NE(read->Child("Port"), nullptr);
    EXPECT_EQ(*read->Child("Port")->Find("Name"), lines);
    EXPECT_EQ(*read->Child("Port")->Find("LineEnding"), "\r\n");
    EXPECT_EQ(read->Child("Port")->text, lines);
    // Searched for instead of compared, because the indented form may put white space around the
    // root's own text.
    EXPECT_NE(read->text.find(lines), std::string::npos);
  }
  // Any other byte below 0x20 goes as a reference too. XML 1.0 has no character for it, so a conforming reader
  // refuses the document either way; as a reference the server's reader takes it back, as ours does.
  XmlDocument control("r");
  control.root()
      .Set("v", std::string("a\x02\x1f\x01"
                            "b"))
      .SetContent("\x02");
  EXPECT_EQ(AsText(control.Print()), R"(<?xml version="1.0" encoding="UTF-8"?><r v="a&#2;&#31;&#1;b">&#2;</r>)");
  EXPECT_EQ(XmlDocument::Parse(AsText(control.Print())).root().Text("v"),
            "a\x02\x1f\x01"
            "b");
}

TEST(Xml, RefusesWhatIsTooCostlyToParse) {
  const std::string most = Attributes(kMaxXmlAttributesPerElement);
  const std::string tooMany = Attributes(kMaxXmlAttributesPerElement + 1);
  // The quote inside the comment must not hide the tag that follows it, and the tag inside CDATA
  // is plain text that must not count. A hundred finished references pass while a hundred without
  // a semicolon do not.
  const struct {
    const char* what;
    std::string text;
    bool accepted;
  } cases[] = {
      {"attributes at the limit", "<a" + most + "><b" + most + "/></a>", true},
      {"attributes above it", "<a" + tooMany + "/>", false},
      {"in an end tag", "<a></a" + tooMany + ">", false},
      {"behind a quote in a comment", "<a><!-- > <x ' --><b" + tooMany + "/></a>", false},
      {"only quoted", "<a><![CDATA[> <b" + tooMany + "/>]]></a>", true},
      {"elements", "<a>" + Repeat("<b/>", kMaxXmlNodes) + "</a>", false},
      {"other markup", "<a>" + Repeat("<!>", kMaxXmlNodes) + "</a>", false},
      {"character references", "<a v='" + Repeat("&#13;", 100) + "'/>", true},
      {"references that never end", "<a v='" + Repeat("&#1", 100) + "'/>", false},
      {"depth", Repeat("<a>", 10'000) + Repeat("</a>", 10'000), false},
      {"an error after the root", "<a/><b>", false},
  };
  // A refused text raises nothing here; its document has a root that converts to false.
  for (const auto& c : cases) EXPECT_EQ(bool{XmlDocument::Parse(c.text).root()}, c.accepted) << c.what;
}

TEST(XmlElementIndex, ListsDirectChildrenByNameOrModule) {
  const XmlDocument document = XmlDocument::Parse("<r ID='5'><A n='1'><B/></A><A n='2'/></r>");
  const XmlElementIndex index(document.root());
  EXPECT_EQ(index.First("A").Int("n"), 1);
  EXPECT_EQ(index.All("A").size(), 2u);
  // Names are matched with case, and B is a grandchild of the root, so neither is found.
  EXPECT_FALSE(index.First("a") || index.First("B"));

  // The root's ID 5 is looked up in the list and its name becomes the first part of the key. An ID
  // that is not listed leaves its children out, even under an empty name, whereas an element
  // without an ID files them under that empty name, as "/B" shows.
  EXPECT_TRUE(XmlElementIndex(document.root(), {{5, "StreamPI"}}).First("StreamPI/A"));
  EXPECT_FALSE(XmlElementIndex(document.root(), {{6, "StreamPI"}}).First("/A"));
  EXPECT_TRUE(XmlElementIndex(document.root().Child("A"), {}).First("/B"));
}

}  // namespace
}  // namespace hx::test
