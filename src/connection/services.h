#pragma once

#include <string>

#include "connection/connection.h"
#include "connection/request_sender.h"
#include "connection/server_hello.h"
#include "core/document.h"
#include "core/event_sink.h"
#include "core/modules.h"
#include "core/rights.h"

namespace hx {

/// What the domains of one handle share. Wiring code hands each domain the few of these that it needs.
struct Services {
  explicit Services(CConnection& transport)
      : connection(transport), events(transport.events()), requests(transport, modules, clientId) {}
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  CConnection& connection;
  EventSink& events;
  hxPlugin modules;
  Rights rights;
  Identity identity;
  /// The name under which this client owns things on the server; sent with every request.
  std::string clientId;
  ServerHello hello;
  DocumentState documents;
  /// The host asked that no call wait for the server.
  bool nonBlocking = false;
  RequestSender requests;
};

}  // namespace hx
