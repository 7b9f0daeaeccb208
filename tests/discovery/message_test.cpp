/*
 * Checks discovery messages both ways: the exact text the builders produce, and what the parser
 * and the probe matcher take from a peer's text. Built datagrams pass through Flatten, which
 * removes indentation and the random id, and are then compared with envelopes from Sent or
 * searched for parts. Foreign writes input under other prefixes, so a reader that relied on fixed
 * ones would fail. The last test looks at the captured output streams instead of a return value.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "discovery/message_builder.h"
#include "discovery/message_parser.h"
#include "support/environment.h"

namespace hx::test {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using ws::Message;

constexpr std::string_view kProduct = "http://maker.example/ws/2015/discovery";

/// The datagram without its indentation, and with "ID" for the random part of its message id.
std::string Flatten(const Bytes& datagram) {
  std::string text(AsText(datagram));
  // An erased stretch runs from a line break over the breaks and spaces behind it, so "a\n  b"
  // becomes "ab". At the end of the text the search gives npos and erase takes the rest.
  for (size_t at; (at = text.find('\n')) != text.npos;) text.erase(at, text.find_first_not_of("\n ", at) - at);
  constexpr size_t kGuidLength = 36;
  // The id is found by counting back from its closing tag, so the "uuid:" or "urn:uuid:" before it
  // stays and is compared. Without a MessageID the position is out of range and replace throws.
  return text.replace(text.find("</wsa:MessageID>") - kGuidLength, kGuidLength, "ID");
}

// The action names both the Action URI and the body's element, so content is just the inside of
// that element. The zrv namespace repeats kProduct and has to change with it.
std::string Sent(const std::string& action, const std::string& header, const std::string& content) {
  return R"(<?xml version="1.1" encoding="UTF-8"?><s:Envelope xmlns:s="http://www.w3.org/2003/05/soap-envelope")"
         R"( xmlns:wsa="http://schemas.xmlsoap.org/ws/2004/08/addressing")"
         R"( xmlns:wsd="http://schemas.xmlsoap.org/ws/2005/04/discovery" xmlns:zrv="http://maker.example/ws/2015/discovery">)"
         "<s:Header><wsa:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/" +
         action + "</wsa:Action>" + header + "</s:Header><s:Body><wsd:" + action + ">" + content + "</wsd:" + action +
         "></s:Body></s:Envelope>";
}

/// A message of a peer whose prefixes are not ours.
std::string Foreign(const std::string& action, const std::string& body, const std::string& declarations = "",
                    const std::string& id = "<a:MessageID>id-1</a:MessageID>") {
  // Unlike in Sent, the body brings its own element, so a test can let action and body disagree.
  // An empty id leaves out the MessageID element.
  return "<e:Envelope xmlns:e='http://www.w3.org/2003/05/soap-envelope'"
         " xmlns:a='http://schemas.xmlsoap.org/ws/2004/08/addressing'"
         " xmlns:d='http://schemas.xmlsoap.org/ws/2005/04/discovery' " +
         declarations + "><e:Header><a:Action>http://x/" + action + "</a:Action>" + id + "</e:Header><e:Body>" + body +
         "</e:Body></e:Envelope>";
}

TEST(DiscoveryMessages, HaveTheFormThatPeersExpect) {
  const ws::SDiscoveryInfo info{.endpoint = "me", .types = {"A", "zrv:B"}, .xaddrs = "x y", .scopes = {"s&1", "s2"}};
  const std::string anonymous = "http://schemas.xmlsoap.org/ws/2004/08/addressing/role/anonymous";
  const std::string toAll = "<wsa:To>urn:schemas-xmlsoap-org:ws:2005:04:discovery</wsa:To>";
  const std::string id = "<wsa:MessageID>urn:uuid:ID</wsa:MessageID>";
  const std::string endpoint = "<wsa:EndpointReference><wsa:Address>me</wsa:Address></wsa:EndpointReference>";
  const std::string description = endpoint +
                                  "<wsd:Types>zrv:A zrv:B</wsd:Types><wsd:Scopes>s&amp;1 s2</wsd:Scopes>"
                                  "<wsd:XAddrs>x y</wsd:XAddrs><wsd:MetadataVersion>1</wsd:MetadataVersion>";

  // BuildProbe prefixes its type text once, so "A B" becomes "zrv:A B", while the types in info
  // are prefixed one by one unless they have a prefix. The closing NUL belongs to probes and probe
  // matches, not to announcements.
  EXPECT_EQ(Flatten(ws::BuildProbe(kProduct, "A B")),
            Sent("Probe",
                 "<wsa:MessageID>uuid:ID</wsa:MessageID><wsa:ReplyTo><wsa:Address>" + anonymous +
                     "</wsa:Address></wsa:ReplyTo>" + toAll,
                 "<wsd:Types>zrv:A B</wsd:Types>") +
                '\0');
  EXPECT_EQ(Flatten(ws::BuildProbeMatches(kProduct, "uuid:7", info)),
            Sent("ProbeMatches", id + "<wsa:RelatesTo>uuid:uuid:7</wsa:RelatesTo><wsa:To>" + anonymous + "</wsa:To>",
                 "<wsd:ProbeMatch>" + description + "</wsd:ProbeMatch>") +
                '\0');
  EXPECT_EQ(Flatten(ws::BuildAnnouncement(kProduct, info, ws::Announcement::kHello)),
            Sent("Hello", id + toAll, description));
  EXPECT_EQ(Flatten(ws::BuildAnnouncement(kProduct, info, ws::Announcement::kBye)), Sent("Bye", id + toAll, endpoint));
  EXPECT_NE(ws::BuildProbe(kProduct, "A"), ws::BuildProbe(kProduct, "A")) << "peers drop a repeated id";
}

TEST(DiscoveryMessages, ScopesAreOptionalAndAMacReplacesThemInHelloOnly) {
  const auto hello = [](const ws::SDiscoveryInfo& info) {
    return Flatten(ws::BuildAnnouncement(kProduct, info, ws::Announcement::kHello));
  };
  // Without scopes the element is missing and XAddrs follows Types directly; a list with one empty
  // scope still writes an empty element.
  EXPECT_THAT(hello({}), HasSubstr("<wsd:Types></wsd:Types><wsd:XAddrs></wsd:XAddrs>"));
  EXPECT_THAT(hello({.scopes = {""}}), HasSubstr("<wsd:Scopes></wsd:Scopes>"));
  const ws::SDiscoveryInfo info{.mac_scope = "0a0b", .scopes = {"s"}};
  EXPECT_THAT(hello(info), HasSubstr("<wsd:Scopes>mac:0a0b</wsd:Scopes>"));
  EXPECT_THAT(Flatten(ws::BuildProbeMatches(kProduct, "", info)), Not(HasSubstr("mac:")));
}

TEST(DiscoveryMessages, AreReadWithTheSendersPrefixes) {
  const std::string bye = Foreign("Bye", "<d:Bye/>");
  // An empty element still gives its key, and text keeps its outer spaces while entities are
  // decoded. Of several ProbeMatch elements the first to give a key wins: types come from the
  // first, xaddrs from the second. Text after a NUL is ignored. An action that differs from the
  // body's element, even by a trailing space, gives an empty message.
  const std::pair<std::string, Message> cases[] = {
      {Foreign(
           "Hello",
           "<d:Hello><a:EndpointReference><a:Address>it</a:Address></a:EndpointReference><d:Scopes/>"
           "<d:Types> p:A &amp; B </d:Types><d:XAddrs>x</d:XAddrs><d:MetadataVersion>3</d:MetadataVersion></d:Hello>"),
       {{"action", "Hello"},
        {"endpoint", "it"},
        {"scopes", ""},
        {"types", " p:A & B "},
        {"xaddrs", "x"},
        {"meta_version", "3"}}},
      {Foreign("ProbeMatches",
               "<d:ProbeMatches><d:ProbeMatch><d:Types>first</d:Types></d:ProbeMatch>"
               "<d:Other><d:Scopes>no</d:Scopes></d:Other>"
               "<d:ProbeMatch><d:Types>second</d:Types><d:XAddrs>x</d:XAddrs></d:ProbeMatch></d:ProbeMatches>"),
       {{"action", "ProbeMatch"}, {"types", "first"}, {"xaddrs", "x"}}},
      {"<Any><Header><Action>Probe</Action></Header><Body><Probe/></Body></Any>", {{"action", "Probe"}}},
      {bye + '\0' + "<junk", {{"action", "Bye"}}},
      {Foreign("ProbeMatches", "<d:ProbeMatches/>"), {}},
      {Foreign("Hello", "<d:Bye/>"), {}},
      {Foreign("Hello ", "<d:Hello/>"), {}},
      {Foreign("Resolve", "<d:Resolve/>"), {}},
  };
  for (const auto& [text, expected] : cases) EXPECT_EQ(ws::ParseMessage(AsBytes(text)), expected) << text;
  // The cut removes the last ">", which still lies in memory right behind the span, so a parser
  // that ran past the length would succeed.
  EXPECT_EQ(ws::ParseMessage(AsBytes(bye).first(bye.size() - 1)), Message()) << "read beyond the datagram";
}

TEST(DiscoveryMessages, AProbeMatchesByATypeUnderTheProductsPrefix) {
  const auto types = [](const std::string& text) { return "<d:Probe><d:Types>" + text + "</d:Types></d:Probe>"; };
  const std::string product = "xmlns:p='" + std::string(kProduct) + "'";
  // The result is the probe's message id: an empty MessageID gives an empty string, a missing one
  // no match. Once p is bound to the product's namespace, a type under q no longer counts; with no
  // such binding q:Recorder matches. A longer name such as p:Recorder2 still matches Recorder.
  const std::pair<std::string, std::optional<std::string>> cases[] = {
      {Foreign("Probe", types("q:Door p:Camera"), product), "id-1"},
      {Foreign("Probe", types("p:Recorder2"), product), "id-1"},
      {Foreign("Probe", types("q:Recorder")), "id-1"},
      {Foreign("Probe", types("p:Recorder"), product, "<a:MessageID/>"), ""},
      {Foreign("Probe", types("p:Recorder"), product, ""), std::nullopt},
      {Foreign("Probe", types("q:Recorder"), product), std::nullopt},
      {Foreign("Probe", types("p:recorder"), product), std::nullopt},
      {Foreign("Probe", "<d:Probe/>", product), std::nullopt},
      {Foreign("ProbeMatches", types("p:Recorder"), product), std::nullopt},
      {"<broken", std::nullopt},
  };
  for (const auto& [text, id] : cases) {
    EXPECT_EQ(ws::MatchProbe(kProduct, {"Recorder", "Camera"}, AsBytes(text)), id) << text;
    EXPECT_EQ(ws::MatchProbe(kProduct, {}, AsBytes(text)), std::nullopt) << text;
  }
}

TEST(DiscoveryMessages, MalformedOnesAreMentionedOnlyInTheDebugLog) {
  const auto log = [](const char* debug, std::string_view datagram) {
    // The setting has to be in place before the parse. Both captures are ended in each call,
    // because GoogleTest allows one capture of a stream at a time.
    const ScopedEnv setting("HXAPI_DEBUG", debug);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    ws::ParseMessage(AsBytes(datagram));
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
    return ::testing::internal::GetCapturedStderr();
  };
  const std::string failed = "Error: Failed to parse ws message with tinyxml2. Error: ";
  EXPECT_EQ(log(nullptr, "<a></b>"), "");
  EXPECT_THAT(log("1", "<a></b>"), ::testing::AllOf(::testing::StartsWith(failed), HasSubstr("MISMATCHED")));
  // Blank text is a parse error without further detail, a lone comment parses but has no Envelope,
  // and an empty datagram is silent even with the debug log on.
  EXPECT_EQ(log("1", "   "), failed + "\n");
  EXPECT_EQ(log("1", "<!-- nothing -->"), "Envelope element not found\n");
  EXPECT_EQ(log("1", ""), "");
}

}  // namespace
}  // namespace hx::test
