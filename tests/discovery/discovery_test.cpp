/*
 * Tests discovery with real datagrams between machines that are network namespaces on one host.
 * The fixture links a server and a client, and each test creates nodes on them, which record what
 * their callbacks are told. Nothing arrives by itself: callbacks run while a test polls or runs a
 * discovery object, so the waiting helpers keep polling all nodes. A node belongs to the machine
 * entered before its discovery object was made and started. Raw sockets send what the library
 * itself would not, and traffic control stalls the link.
 */
#include <arpa/inet.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <hxapi/connection.h>
#include <hxapi/discovery.h>
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <future>
#include <list>
#include <thread>

#include "support/environment.h"
#include "support/private_network.h"

// There when a sanitizer has replaced malloc.
extern "C" [[gnu::weak]] size_t __sanitizer_get_current_allocated_bytes();

namespace hx::test {
namespace {

using namespace std::chrono_literals;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;
using Message = std::map<std::string, std::string>;
using Texts = std::vector<std::string>;

// The types are inserted as given, with or without a prefix. The message id is the same each time,
// and one test looks for it in the text to replace it with a longer one.
std::string Datagram(const std::string& action, const std::string& types) {
  return "<s:Envelope xmlns:s='http://www.w3.org/2003/05/soap-envelope'"
         " xmlns:wsa='http://schemas.xmlsoap.org/ws/2004/08/addressing'"
         " xmlns:wsd='http://schemas.xmlsoap.org/ws/2005/04/discovery'"
         " xmlns:wsdp='http://schemas.xmlsoap.org/ws/2006/02/devprof'>"
         "<s:Header><wsa:Action>http://schemas.xmlsoap.org/ws/2005/04/discovery/" +
         action + "</wsa:Action><wsa:MessageID>urn:uuid:1</wsa:MessageID></s:Header><s:Body><wsd:" + action +
         "><wsd:Types>" + types + "</wsd:Types></wsd:" + action + "></s:Body></s:Envelope>";
}

// The weak symbol is null unless a sanitizer is linked in. With one, mallinfo2 would miss the
// allocations, since they no longer go through glibc's malloc.
size_t HeapInUse() {
  return __sanitizer_get_current_allocated_bytes ? __sanitizer_get_current_allocated_bytes() : mallinfo2().uordblks;
}

/// A host with its discovery object, and all that it has been told.
struct Node : hxapi::callback {
  void on_send(const hxapi::error_code& error) override {
    // An error code must count as no error exactly when its value is 0.
    EXPECT_EQ(!error, error.value() == 0);
    sends.push_back(error.value());
    // The result is recorded before the hook runs, so it is kept even when the hook throws.
    if (afterSend) afterSend();
  }

  void on_receive(const hxapi::error_code& error, const Message& message) override {
    if (!error) {
      messages.push_back(message);
    } else {
      EXPECT_THAT(message, IsEmpty());
      receiveErrors.push_back(error.value());
    }
    if (afterReceive) afterReceive();
  }

  /// One field of each message with this action.
  Texts Heard(const std::string& action, const std::string& key = "sender_ip") {
    Texts values;
    // Each message is copied because operator[] may insert. A message without the key thus yields
    // an empty string and leaves the record as it was.
    for (Message message : messages) {
      if (message["action"] == action) values.push_back(message[key]);
    }
    return values;
  }

  // Holds 0 for each send that succeeded, so its size is the number of reports.
  std::vector<int> sends;
  std::vector<int> receiveErrors;
  std::vector<Message> messages;
  // Both hooks may throw or call back into the discovery object, which is how tests act from
  // inside poll() and run().
  std::function<void()> afterReceive;
  std::function<void()> afterSend;
  // Declared last and so destroyed first: callbacks made while it ends still find the records
  // above. It is optional so that a test can destroy it and then read those records.
  std::optional<hxapi::discovery> discovery;
};

class Discovery : public ::testing::Test {
 protected:
  void SetUp() override {
    // This comes before anything is created, so that no test sends into the real network. Where no
    // namespace is granted, the test is skipped.
    if (const auto why = Machine::LeaveRealNetwork()) {
      GTEST_SKIP() << "Discovery is tested only in a network namespace, and this system grants none: " << *why;
    }
    server_.emplace();
    client_.emplace();
    server_->Connect(*client_, "lan0", "10.0.0");
  }

  Node& Create(const Machine& machine) {
    // The machine stays entered after this returns. A test that later calls start() or opens a
    // socket itself relies on having created its last node on the right machine.
    machine.Enter();
    Node& node = nodes_.emplace_back();
    node.discovery.emplace(node);
    return node;
  }

  Node& Start(const Machine& machine) {
    Node& node = Create(machine);
    EXPECT_EQ(node.discovery->start(), 0) << node.discovery->last_error_message();
    return node;
  }

  Node& StartRecorder() {
    Node& node = Start(*server_);
    node.discovery->respond_with({"Recorder"}, {"4000"}, {});
    return node;
  }

  void PollAll() {
    for (Node& node : nodes_) {
      // A test may have destroyed this node's discovery object to see its Bye.
      if (node.discovery) {
        EXPECT_EQ(node.discovery->poll(), 0);
      }
    }
  }

  /// Gives whatever should not happen the time to happen.
  void Settle() {
    for (int turn = 0; turn < 20; ++turn, std::this_thread::sleep_for(1ms)) PollAll();
  }

  [[nodiscard]] bool PollUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Polls once before the first check, and checks again after each further poll before looking
    // at the deadline. A condition met by the last poll therefore still counts.
    for (PollAll(); !done(); PollAll()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      std::this_thread::sleep_for(1ms);
    }
    return true;
  }

  /// Waits for `count` messages with this action, and a little for one too many.
  Texts Await(Node& node, const std::string& action, const std::string& key = "sender_ip", size_t count = 1) {
    // The count covers all messages heard since the node was created, not those since the last
    // call. A second Hello is therefore awaited with a count of 2, and the result holds the first
    // one too.
    EXPECT_TRUE(PollUntil([&] { return node.Heard(action).size() >= count; })) << "too few of " << action;
    Settle();
    return node.Heard(action, key);
  }

  const ScopedEnv defaultNamespace_{"HXAPI_DISCOVERY_NAMESPACE", nullptr};
  std::optional<Machine> server_;  ///< 10.0.0.1
  std::optional<Machine> client_;  ///< 10.0.0.2
  // A list never moves its elements, so the references held by tests and discovery objects stay
  // valid as nodes are added. Declared after the machines, the nodes are destroyed before them.
  std::list<Node> nodes_;
};

TEST_F(Discovery, AProberFindsAResponderAndSeesItComeAndGo) {
  Node& prober = Start(*client_);
  Node& responder = Start(*server_);
  // Blanks inside types, ports and scopes are dropped: "Re corder" becomes Recorder and "40 00"
  // becomes 4000. A type without a prefix gets zrv.
  responder.discovery->respond_with({"zrv:Re corder", "Door"}, {"40 00", "4001"}, {"first floor", "east"});
  const std::string endpoint = Await(prober, "Hello", "endpoint").at(0);
  EXPECT_THAT(endpoint, ::testing::MatchesRegex("[0-9a-f-]{36}"));
  Message expected = {{"action", "Hello"},
                      {"endpoint", endpoint},
                      {"types", "zrv:Recorder zrv:Door"},
                      {"scopes", "firstfloor east"},
                      {"xaddrs", "zrvhx://10.0.0.1:4000 zrvhx://10.0.0.1:4001"},
                      {"meta_version", "1"},
                      {"sender_ip", "10.0.0.1"},
                      {"sender_port", "3702"}};
  EXPECT_THAT(prober.messages, ElementsAre(expected));

  // Nobody answers for this type. The responder hears both Probes but sends a single ProbeMatch.
  prober.discovery->probe("Printer");
  prober.discovery->probe("zrv:Recorder");
  expected["action"] = "ProbeMatch";
  // The answer does not come from a port known beforehand, so the port is taken from the message
  // itself.
  expected["sender_port"] = Await(prober, "ProbeMatch", "sender_port").at(0);
  // The prober also hears its own Probes, so the answer is not its only new message.
  EXPECT_THAT(prober.messages, ::testing::Contains(expected));
  EXPECT_THAT(responder.Heard("Probe", "types"), ElementsAre("zrv:Printer", "zrv:Recorder"));
  EXPECT_THAT(prober.sends, ElementsAre(0, 0));

  responder.discovery->stop();
  EXPECT_THAT(Await(prober, "Bye", "endpoint"), ElementsAre(endpoint));
  EXPECT_THAT(responder.sends, ElementsAre(0, 0)) << "the Hello and one answer";
}

TEST_F(Discovery, EachInterfaceAnswersOnceWithItsOwnAddress) {
  const Machine other;
  server_->Connect(other, "lan1", "9.0.0");
  Node& first = Start(*client_);
  Node& second = Start(other);
  Node& responder = StartRecorder();
  EXPECT_THAT(responder.discovery->retrieve_detected_nic_ips(), ElementsAre("10.0.0.1", "9.0.0.1"));

  first.discovery->probe("Recorder");
  EXPECT_THAT(Await(first, "ProbeMatch", "xaddrs"), ElementsAre("zrvhx://10.0.0.1:4000"));
  EXPECT_THAT(second.Heard("ProbeMatch"), IsEmpty());
  second.discovery->probe("Recorder");
  EXPECT_THAT(Await(second, "ProbeMatch", "xaddrs"), ElementsAre("zrvhx://9.0.0.1:4000"));
  EXPECT_THAT(first.Heard("ProbeMatch"), ElementsAre("10.0.0.1"));
  EXPECT_THAT(responder.Heard("Probe"), ElementsAre("10.0.0.2", "9.0.0.2"));

  EXPECT_EQ(responder.discovery->respond_with("9.0.0.1", {"Door"}, {"tcp://door:1"}, {}), 0);
  EXPECT_THAT(Await(second, "Hello", "xaddrs", 2), ElementsAre("zrvhx://9.0.0.1:4000", "tcp://door:1"));
  EXPECT_THAT(first.Heard("Hello"), ElementsAre("10.0.0.1"));

  responder.discovery.reset();
  EXPECT_THAT(Await(first, "Bye"), ElementsAre("10.0.0.1"));
  EXPECT_THAT(Await(second, "Bye"), ElementsAre("9.0.0.1"));
}

TEST_F(Discovery, AResponderOnTheSameMachineIsFoundOnEveryInterface) {
  // With the loopback interface up, the responder has two interfaces, and the prober on the same
  // machine gets an answer from each.
  server_->Run("ip link set dev lo up");
  StartRecorder();
  Node& prober = Start(*server_);
  prober.discovery->probe("Recorder");
  EXPECT_THAT(Await(prober, "ProbeMatch", "xaddrs", 2),
              UnorderedElementsAre("zrvhx://10.0.0.1:4000", "zrvhx://127.0.0.1:4000"));
}

TEST_F(Discovery, AMachineWithoutAddressesUsesItsDefaultInterface) {
  server_->Run("ip address flush dev lan0");
  Node& responder = Create(*server_);
  EXPECT_THAT(responder.discovery->retrieve_detected_nic_ips(), ElementsAre(""));
  // The address comes after the object has listed its interfaces, so it starts with its one entry
  // without an address. That is why the address in the answer below has no host.
  server_->Run("ip address add 10.0.0.1/24 dev lan0 && ip route add default dev lan0");
  ASSERT_EQ(responder.discovery->start(), 0);
  responder.discovery->respond_with({"Recorder"}, {"4000"}, {});

  Node& prober = Start(*client_);
  prober.discovery->probe("Recorder");
  EXPECT_THAT(Await(prober, "ProbeMatch", "xaddrs"), ElementsAre("zrvhx://:4000"));
}

TEST_F(Discovery, NothingIsSentBeforeStartAndEarlyPollsDoNoHarm) {
  Node& prober = Start(*client_);
  Node& responder = Create(*server_);
  responder.discovery->probe("Recorder");
  responder.discovery->respond_with({"Recorder"}, {"4000"}, {});
  // Without a started interface there is nothing to wait for, so run() must return at once instead
  // of blocking.
  EXPECT_EQ(responder.discovery->run(), 0);
  EXPECT_EQ(responder.discovery->poll(), 0);
  ASSERT_EQ(responder.discovery->start("10.0.0.1"), 0);

  // The answer set before the start is kept and used, though no Hello announced it.
  prober.discovery->probe("Recorder");
  EXPECT_THAT(Await(prober, "ProbeMatch"), ElementsAre("10.0.0.1"));
  responder.discovery->stop();
  Settle();
  EXPECT_EQ(prober.messages.size(), 2u) << "only its own Probe and the answer: no Hello, so no Bye";
}

TEST_F(Discovery, RunSurvivesAThrowingCallbackAndEndsForGoodWithStop) {
  Node& prober = Start(*client_);
  Node& responder = StartRecorder();
  // The responder hears its own Hello. Were it still on its way, it would trigger the throwing
  // hook below in place of the Probe.
  Await(responder, "Hello");

  responder.afterReceive = [] { throw std::logic_error("from the host"); };
  prober.discovery->probe("One");
  EXPECT_THROW(responder.discovery->run(), std::logic_error);

  responder.afterReceive = [&] { responder.discovery->stop(); };
  prober.discovery->probe("Two");
  prober.discovery->probe("Three");
  // The hook stops the object at "Two", so "Three" is never reported, and the next run() returns
  // at once.
  EXPECT_EQ(responder.discovery->run(), 0);
  EXPECT_EQ(responder.discovery->run(), 0);
  EXPECT_THAT(Await(prober, "Bye"), ElementsAre("10.0.0.1"));
  EXPECT_THAT(responder.Heard("Probe", "types"), ElementsAre("zrv:One", "zrv:Two"));
}

TEST_F(Discovery, FailuresAreReturnedAndRememberedWhileOtherInterfacesWork) {
  server_->Run("ip address add 1.0.0.1/24 dev lan0");
  Node& node = Create(*server_);
  hxapi::discovery& discovery = *node.discovery;
  EXPECT_EQ(discovery.last_error_message(), "");
  EXPECT_EQ(discovery.start("10.9.9.9"), -1);
  EXPECT_EQ(discovery.last_error_message(), "No interfaces started");
  EXPECT_EQ(discovery.respond_with("10.9.9.9", {"Recorder"}, {}, {}), -1);
  EXPECT_EQ(discovery.last_error_message(), "no nic found with the ip provided");

  server_->Run("ip address del 1.0.0.1/24 dev lan0");
  EXPECT_EQ(discovery.start(), HXAPI_SOCKET_ADDRESS_NOT_AVAILABLE);
  discovery.probe("Recorder");
  EXPECT_THAT(Await(node, "Probe"), ElementsAre("10.0.0.1"));
  EXPECT_EQ(discovery.last_error_message(), "Cannot assign requested address (1.0.0.1)");
  // This interface is already running, and starting it again is an error.
  EXPECT_EQ(discovery.start("10.0.0.1"), HXAPI_SOCKET_INVALID_ARGUMENT);
}

TEST_F(Discovery, StartThrowsWhenThePortIsHeldAndSocketsAreNotInherited) {
  Start(*client_);
  // The first half makes sure that the client has a UDP socket at all. The second fails if ss
  // itself is listed as a holder, which would mean that a child process had inherited the
  // descriptor.
  client_->Run("ss -Hua | grep -q . && ! ss -Huap | grep -q '\"ss\"'");

  Node& node = Create(*server_);
  // Opened in the server's namespace, which Create has just entered. Bound without address reuse,
  // it keeps the port to itself.
  const int holder = socket(AF_INET, SOCK_DGRAM, 0);
  const sockaddr_in port{.sin_family = AF_INET, .sin_port = htons(3702)};
  ASSERT_EQ(bind(holder, reinterpret_cast<const sockaddr*>(&port), sizeof port), 0);
  EXPECT_THROW(node.discovery->start(), std::runtime_error);
  close(holder);
}

TEST_F(Discovery, AStalledLinkHoldsNeitherStopNorTheEnd) {
  Node& prober = Start(*client_);
  Node& stopped = StartRecorder();
  Node& destroyed = StartRecorder();
  Node& late = StartRecorder();
  Await(prober, "Hello", "endpoint", 3);
  // On a link that takes nothing, enough Hellos fill each socket's buffer, and the later ones wait for completions.
  server_->Run("tc qdisc add dev lan0 root tbf rate 8bit burst 2k limit 100m");
  bool stalled = true;
  // May be called more than once: the exchange lets only the first call remove the stall, since
  // deleting it twice would fail.
  const auto lift = [&] {
    if (std::exchange(stalled, false)) server_->Run("tc qdisc del dev lan0 root");
  };
  for (Node* node : {&stopped, &destroyed, &late}) {
    for (int hello = 0; hello < 1000; ++hello) node->discovery->respond_with({"Recorder"}, {"4000"}, {});
  }

  // A step that hangs is let go by lifting the stall, so that the test ends.
  const ScopedEnv debug("HXAPI_DEBUG", "1");
  const auto dropsTheByeSoon = [&](const std::function<void()>& step) {
    ::testing::internal::CaptureStderr();
    // The step runs on another thread so that this one can measure it and lift the stall if need
    // be. Nothing else uses the nodes meanwhile.
    std::future<void> done = std::async(std::launch::async, step);
    const bool soon = done.wait_for(2s) == std::future_status::ready;
    if (!soon) lift();
    // Waits for the step to end, so that the captured text is complete before it is read.
    done.get();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Bye dropped: the send buffer is full (10.0.0.1)\n");
    return soon;
  };
  EXPECT_TRUE(dropsTheByeSoon([&] { stopped.discovery->stop(); })) << "stop";
  EXPECT_TRUE(dropsTheByeSoon([&] { destroyed.discovery.reset(); })) << "the destructor";

  // Once the link takes datagrams again, a Bye leaves, though Hellos still wait for completions that no longer run.
  // What was dropped stays dropped.
  lift();
  late.discovery->stop();
  // The single Bye is that of the last node. The two dropped before would show up here if they had
  // only been delayed.
  EXPECT_THAT(Await(prober, "Bye"), ElementsAre("10.0.0.1"));
}

TEST_F(Discovery, AFailedSendIsReportedTwiceAndClosesTheInterface) {
  Node& node = Start(*client_);
  Node& throwing = Start(*client_);
  client_->Run("ip link set dev lan0 down");
  node.discovery->probe("Recorder");
  // With its interface closed the object has no work left, so run() returns instead of waiting.
  EXPECT_EQ(node.discovery->run(), 0);
  EXPECT_THAT(node.sends, ElementsAre(HXAPI_SOCKET_NETWORK_UNREACHABLE, HXAPI_SOCKET_NETWORK_UNREACHABLE));
  // Parentheses make two entries of this value, one for each receive that was pending on the
  // interface.
  const std::vector<int> aborted(2, HXAPI_SOCKET_OPERATION_ABORTED);
  EXPECT_EQ(node.receiveErrors, aborted);

  // A host that throws at the news still finds the interface closed.
  throwing.afterSend = [&] { throw std::logic_error("from the host"); };
  throwing.discovery->probe("Recorder");
  EXPECT_THROW(throwing.discovery->poll(), std::logic_error);
  // Otherwise a further report of the failed send could throw out of the polling below.
  throwing.afterSend = nullptr;
  EXPECT_TRUE(PollUntil([&] { return throwing.receiveErrors == aborted; }));
}

TEST_F(Discovery, TheNamespaceSettingDecidesWhichProbesAreAnswered) {
  const ScopedEnv setting("HXAPI_DISCOVERY_NAMESPACE", "http://maker.example/types");
  Node& responder = StartRecorder();
  Node& prober = Start(*client_);
  const RawSocket raw(*client_, "10.0.0.2");
  const auto probeFor = [&](const std::string& types) {
    // The first '>' ends the start tag of the envelope, so the declaration lands among its
    // attributes.
    std::string probe = Datagram("Probe", types);
    raw.Send(probe.insert(probe.find('>'), " xmlns:m='http://maker.example/types'"));
  };
  // The same type name in another namespace must not match. The next Probe does match, as its
  // prefix differs but its namespace is the one set.
  probeFor("wsdp:Recorder");
  probeFor("m:Recorder");
  prober.discovery->probe("Recorder");
  Await(responder, "Probe", "types", 3);
  // Answers go to the group, so the prober hears the one for m:Recorder as well as its own: three
  // Probes, two answers.
  EXPECT_EQ(Await(prober, "ProbeMatch", "types", 2).size(), 2u);

  // Refused are an empty value, a scheme alone, another scheme, a blank inside and a text of 257
  // characters.
  for (const std::string& value :
       Texts{"", "http://", "https://a/b", "http://a b", "http://" + std::string(250, 'a')}) {
    const ScopedEnv malformed("HXAPI_DISCOVERY_NAMESPACE", value.c_str());
    Node& node = Create(*client_);
    EXPECT_EQ(node.discovery->start(), -1) << value;
    EXPECT_THAT(node.discovery->last_error_message(), HasSubstr("HXAPI_DISCOVERY_NAMESPACE"));
  }
}

TEST_F(Discovery, BadDatagramsLeaveBothSocketsWorking) {
  Node& node = Start(*server_);
  node.discovery->respond_with({"Recorder"}, {}, {});
  node.discovery->probe("Nothing");
  // Probes leave from a second socket, whose port the node learns by hearing its own Probe. Each
  // bad datagram is then sent to both sockets.
  const int replyPort = std::stoi(Await(node, "Probe", "sender_port").at(0));

  // The blanks come first, so a datagram cut at 4096 bytes would lose the end of its envelope. The
  // type carries the size, which shows which datagram was understood.
  const auto padded = [](size_t size) {
    const std::string bye = Datagram("Bye", std::to_string(size));
    return std::string(size - bye.size(), ' ') + bye;
  };
  std::string nested;
  while (nested.size() < 4000) nested += "<a>";
  const RawSocket raw(*client_, "10.0.0.2");
  for (const std::string& datagram : Texts{"", std::string(1, '\0'), "<s:Envelope", "\xff\xfe<&#x;", nested,
                                           std::string(60000, '<'), padded(4097), padded(4096)}) {
    raw.Send(datagram);
    raw.Send(datagram, "10.0.0.1", replyPort);
  }
  // One of 4096 bytes is read whole by each of the two sockets, and that of 4097 by neither.
  EXPECT_THAT(Await(node, "Bye", "types", 2), ElementsAre("4096", "4096"));
  EXPECT_THAT(node.Heard("Bye", "sender_port"), Each(std::to_string(raw.port())));
  raw.Send(Datagram("Probe", "Recorder"));
  EXPECT_THAT(Await(node, "ProbeMatch"), ElementsAre("10.0.0.1"));
  EXPECT_THAT(node.receiveErrors, IsEmpty());
}

TEST_F(Discovery, NoDatagramIsReadInPartAndNoAnswerIsLongerThanAProberReads) {
  Node& responder = Start(*server_);
  responder.discovery->respond_with({"Recorder", "Big"}, {}, {});
  // Lets the report of the Hello arrive first, so that the count below starts after it.
  Settle();
  const size_t sends = responder.sends.size();
  const RawSocket raw(*client_, "10.0.0.2");
  // Blanks after the envelope: cut at 4096 bytes, a longer one would still read as a whole Probe.
  const auto padded = [](size_t size, const std::string& types) {
    const std::string probe = Datagram("Probe", types);
    return probe + std::string(size - probe.size(), ' ');
  };
  // A Probe of 4096 bytes, whose answer repeats its long id and so would be longer.
  std::string longId = Datagram("Probe", "Big Recorder");
  // Ten characters go and 9 + (4096 - size + 1) come, which makes exactly 4096. From 700, for
  // example, 3397 sevens are added: 700 - 10 + 9 + 3397 = 4096.
  longId.replace(longId.find("urn:uuid:1"), 10, "urn:uuid:" + std::string(4096 - longId.size() + 1, '7'));
  ASSERT_EQ(longId.size(), 4096u);
  for (const std::string& datagram : {padded(9000, "Recorder Big"), padded(4097, "Big"), longId}) raw.Send(datagram);
  raw.Send(padded(4096, "Recorder"));
  EXPECT_THAT(Await(responder, "ProbeMatch", "types"), ElementsAre("zrv:Recorder zrv:Big"));
  // The differing type lists tell the datagrams apart. The two that are too long are not reported
  // at all, and the one with the long id is heard but not answered.
  EXPECT_THAT(responder.Heard("Probe", "types"), ElementsAre("Big Recorder", "Recorder"));
  EXPECT_EQ(responder.sends.size(), sends + 1) << "only the last Probe is answered";
  EXPECT_THAT(responder.receiveErrors, IsEmpty());
}

TEST_F(Discovery, AFloodOfProbesTakesConstantMemoryAndCannotHoldPoll) {
  Node& responder = StartRecorder();
  const RawSocket raw(*client_, "10.0.0.2");
  const std::string probe = Datagram("Probe", "Recorder");

  // Every Probe heard causes the next, so there is always work.
  constexpr int kProbes = 3000;
  int left = 0;
  responder.afterReceive = [&] {
    // Only Probes are counted, as the responder also hears its own answers. The first Probe and
    // 2999 from here make 3000 in all.
    if (responder.messages.back()["action"] == "Probe" && --left > 0) raw.Send(probe);
    // The records would otherwise grow with the flood and be measured as memory of the library.
    responder.messages.clear();
    responder.sends.clear();
  };
  const auto growthInAFlood = [&] {
    const auto before = static_cast<int64_t>(HeapInUse());
    left = kProbes;
    raw.Send(probe);
    EXPECT_EQ(responder.discovery->poll(), 0);
    // Probes are still left, so poll() returned in the middle of the flood instead of following it
    // to its end.
    EXPECT_GT(left, 0);
    EXPECT_TRUE(PollUntil([&] { return left == 0; }));
    // Signed, so that a heap that has shrunk gives a negative growth and not a huge one.
    return static_cast<int64_t>(HeapInUse()) - before;
  };
  // A buffer kept for each Probe would take megabytes.
  constexpr int64_t kAllowance = 256 * 1024;
  // Spread over 3000 Probes, the allowance is about 87 bytes for each, far less than a datagram.
  EXPECT_LT(growthInAFlood(), kAllowance);
  server_->Run("tc qdisc add dev lan0 root tbf rate 8bit burst 2k limit 100m");
  EXPECT_LT(growthInAFlood(), kAllowance) << "on a link that takes no answers";
  server_->Run("tc qdisc del dev lan0 root");

  responder.afterReceive = nullptr;
  Settle();
  responder.discovery->respond_with({"Door"}, {}, {});
  Node& prober = Start(*client_);
  prober.discovery->probe("Door");
  // Answers from the flood may still arrive after the stall, so the new one need not be alone.
  EXPECT_THAT(Await(prober, "ProbeMatch", "types"), ::testing::Contains("zrv:Door"));
}

TEST_F(Discovery, UnderstandsAnIndependentPeer) {
  const std::string id = "0f6e3b52-7c1d-4a90-8b34-5d2e9a71c604";
  // Started before the peer, so that the peer's Hello is not missed.
  Node& node = Start(*client_);
  {
    const Program peer(*server_, "wsdd --ipv4only --interface lan0 --no-http --discovery --uuid " + id);
    // The peer may repeat its messages, so each must match but their number is left open.
    EXPECT_THAT(Await(node, "Hello", "endpoint"), Each("urn:uuid:" + id));
    EXPECT_THAT(node.Heard("Hello", "xaddrs"), Each(HasSubstr("http://10.0.0.1:")));
    EXPECT_THAT(Await(node, "Probe", "types"), Each("wsdp:Device"));

    // It answers only for its own type, which probe() cannot name. So its answer is passed on to the group.
    const RawSocket raw(*client_, "10.0.0.2");
    raw.Send(Datagram("Probe", "wsdp:Device"));
    std::optional<std::string> answer;
    // The answer goes to the raw socket that asked, not to the group, so it is fetched there while
    // the node is polled.
    ASSERT_TRUE(PollUntil([&] { return (answer = raw.Receive()).has_value(); }));
    raw.Send(*answer);
    EXPECT_THAT(Await(node, "ProbeMatch", "endpoint"), ElementsAre("urn:uuid:" + id));
    EXPECT_THAT(node.Heard("ProbeMatch", "types"), ElementsAre(HasSubstr("wsdp:Device")));
  }
  // Leaving the block ended the peer, which says Bye as it goes.
  EXPECT_THAT(Await(node, "Bye", "endpoint"), Each("urn:uuid:" + id));
}

}  // namespace
}  // namespace hx::test
