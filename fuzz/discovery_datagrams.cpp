// A datagram from anyone on the network, as discovery reads it: as a message for the host, and as a Probe that a
// responder may answer. An answer carries the Probe's id back, so it must still read as an answer with our endpoint.
#include <stdexcept>
#include <string>
#include <vector>

#include "discovery/message_builder.h"
#include "discovery/message_parser.h"

namespace {

constexpr std::string_view kProduct = "http://schemas.halvix.example/ws/2015/discovery";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const hx::ByteView datagram(data, size);
  hx::ws::ParseMessage(datagram);

  static const hx::ws::SDiscoveryInfo kInfo{
      .endpoint = "urn:uuid:5f0c2a3e-1d2b-4c3d-9e4f-0a1b2c3d4e5f", .types = {"Server"}, .xaddrs = "http://10.0.0.1/"};
  const std::optional<std::string> probe = hx::ws::MatchProbe(kProduct, {"Server", "Client"}, datagram);
  if (!probe) return 0;
  const hx::Bytes answer = hx::ws::BuildProbeMatches(kProduct, *probe, kInfo);
  const hx::ws::Message read = hx::ws::ParseMessage(answer);
  const auto action = read.find("action");
  const auto endpoint = read.find("endpoint");
  if (action == read.end() || action->second != "ProbeMatch" || endpoint == read.end() ||
      endpoint->second != kInfo.endpoint) {
    throw std::logic_error("the answer to a Probe does not read as an answer");
  }
  return 0;
}
