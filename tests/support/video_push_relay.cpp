/*
 * Plays the server's part in video push. SetUp records the identities that a client announces and
 * sends the full list to everyone; Forward uses the record to choose who gets a push or an
 * acknowledgement. The hooks share one map, which needs no lock of its own because they run with
 * the server locked.
 */
#include "support/video_push_relay.h"

#include <tinyxml2.h>

#include <map>
#include <memory>
#include <vector>

namespace hx::test {
namespace {

struct Identity {
  std::string guid, name, type, maxPanels, flags;
};

/// Every client's identities, as it last set them up. Hooks run on the server's thread, one at a time.
using Identities = std::map<const Peer*, std::vector<Identity>>;

std::string AttributeOf(const tinyxml2::XMLElement& element, const char* name) {
  const char* value = element.Attribute(name);
  return value ? value : "";
}

std::string UsersStatus(const Identities& identities) {
  std::string users;
  for (const auto& [peer, own] : identities) {
    for (const Identity& identity : own) {
      users += "<User Username=\"" + EscapeXml(peer->user()) + "\" ClientGUID=\"" + EscapeXml(identity.guid) +
               "\" ClientName=\"" + EscapeXml(identity.name) + "\" ClientType=\"" + identity.type +
               "\" ClientMaxPanels=\"" + identity.maxPanels + "\" ClientFlags=\"" + identity.flags + "\"/>";
    }
  }
  return Document("<Users>" + users + "</Users>");
}

void SetUp(Server& server, Identities& identities, Peer& peer, const Packet& request) {
  tinyxml2::XMLDocument document;
  document.Parse(request.payload.data(), request.payload.size());
  std::vector<Identity>& own = identities[&peer];
  // A setup replaces the client's earlier identities, so one without `Setup` elements removes them
  // all.
  own.clear();
  const tinyxml2::XMLElement* root = document.RootElement();
  for (const auto* setup = root ? root->FirstChildElement("Setup") : nullptr; setup;
       setup = setup->NextSiblingElement("Setup")) {
    if (!setup->Attribute("GUID")) continue;
    own.push_back({AttributeOf(*setup, "GUID"), AttributeOf(*setup, "Name"), AttributeOf(*setup, "Type"),
                   AttributeOf(*setup, "MaxPanels"), AttributeOf(*setup, "Flags")});
  }
  const std::string status = UsersStatus(identities);
  // The sender gets the new list as well.
  for (Peer* open : server.OpenPeers()) open->Push({kStatus, 2, status});
}

// Without a `Message` or its `ToGUIDs`, `to` stays empty and matches no GUID that has text.
void Forward(Server& server, const Identities& identities, const Peer& from, const Packet& request) {
  tinyxml2::XMLDocument document;
  document.Parse(request.payload.data(), request.payload.size());
  const tinyxml2::XMLElement* root = document.RootElement();
  const tinyxml2::XMLElement* message = root ? root->FirstChildElement("Message") : nullptr;
  const std::string to = message ? AttributeOf(*message, "ToGUIDs") : "";
  for (Peer* open : server.OpenPeers()) {
    const auto own = identities.find(open);
    // Skips the sender and clients that never set up an identity.
    if (open == &from || own == identities.end()) continue;
    for (const Identity& identity : own->second) {
      if (to.find(identity.guid) == std::string::npos) continue;
      open->Push(request);
      // One match is enough: a client with two identities that are both addressed gets the packet
      // once.
      break;
    }
  }
}

}  // namespace

void RelayVideoPush(Server& server) {
  // The three hooks own the map together, so it lives as long as any of them is installed.
  const auto identities = std::make_shared<Identities>();
  server.On(kVideoPush, 1,
            [&server, identities](Peer& peer, const Packet& request) { SetUp(server, *identities, peer, request); });
  for (const uint32_t subtype : {2U, 3U}) {
    server.On(kVideoPush, subtype, [&server, identities](Peer& peer, const Packet& request) {
      Forward(server, *identities, peer, request);
    });
  }
}

}  // namespace hx::test
