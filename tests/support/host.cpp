/*
 * Drives one library handle from the test's thread and records what its callback reports. Open
 * links the handle to the server's Peer, and the Push and Take methods go through Sync, which
 * polls until both ends are quiet. PollUntil is the loop beneath them all. Faults from the
 * callback or the server are kept until ThrowFaults raises them in the test's own calls.
 */
#include "support/host.h"

#include <poll.h>

#include <algorithm>
#include <ostream>
#include <sstream>
#include <utility>

namespace hx::test {
namespace {

bool CarriesKey(int32_t code) {
  return code == HXAPI_EVENT_BINARY_DATA || code == HXAPI_EVENT_BINARY_DATA_STORED ||
         code == HXAPI_EVENT_BINARY_DATA_DELETED;
}

/// Waits for the socket, but only briefly: what a test waits for may happen on the server's thread instead.
void WaitBriefly(int socket) {
  pollfd watched{socket, POLLIN, 0};
  // This is 100,000 nanoseconds, a tenth of a millisecond.
  const timespec limit{0, 100'000};
  ppoll(&watched, 1, &limit, nullptr);
}

template <typename T>
T TheOnly(std::vector<T> items, const std::string& what) {
  if (items.size() == 1) return std::move(items.front());
  std::ostringstream text;
  text << "expected one " << what << ", got " << items.size();
  for (const T& item : items) text << "\n  " << item;
  throw std::runtime_error(text.str());
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Event& event) {
  out << "event " << event.code << " value " << event.value;
  return event.data.empty() ? out : out << " with " << event.data.size() << " bytes";
}

Host::Host(HXAPI_Handle handle) : handle_(handle) {
  if (HXAPI_SetCallbackEx(handle_, Record, this) != HXAPI_OK) throw std::runtime_error("there is no handle");
  HXAPI_SetTimeout(handle_, static_cast<uint32_t>(kPatience.count()));
}

Host::~Host() { Cleanup(); }

// The member is cleared before the call, so isOpen() is already false if the callback runs during
// the cleanup.
int32_t Host::Cleanup() { return HXAPI_Cleanup(std::exchange(handle_, nullptr)); }

Peer& Host::Open(Server& server) {
  if (const int32_t error = HXAPI_Open(handle_, kLoopback, server.port())) {
    throw std::runtime_error("HXAPI_Open gave " + std::to_string(error));
  }
  peer_ = &server.PeerOf(HXAPI_GetSocket(handle_));
  return *peer_;
}

int32_t Host::LogIn(Server& server, const char* user, const char* password) {
  Open(server);
  const int32_t result = HXAPI_Login(handle_, user, password);
  // A fault on the server or in onEvent explains more than the login's result, so it is thrown
  // instead.
  ThrowFaults();
  return result;
}

Peer& Host::peer() const {
  if (!peer_) throw std::runtime_error("the host was never connected");
  return *peer_;
}

bool Host::Sync() {
  while (isOpen()) {
    peer().Probe();
    // An answered probe is not enough: if there was other traffic since it was sent, that may have
    // caused more, so another probe goes out.
    if (PollUntil([&] { return peer_->probeAnswered(); }) && peer_->quietSinceProbe()) return true;
  }
  // The server's thread may notice the close later than the handle does. Waiting for it makes the
  // peer's record complete before the caller reads it.
  if (peer_ && !peer_->WaitUntilClosed()) throw std::runtime_error("the server did not see the connection close");
  ThrowFaults();
  return false;
}

bool Host::PollUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + kPatience;
  for (;;) {
    ThrowFaults();
    // The condition is tested before the connection, so an event that came together with the close
    // still counts.
    if (done()) return true;
    if (!isOpen()) return false;
    if (std::chrono::steady_clock::now() > deadline) throw std::runtime_error("polled in vain");
    if (HXAPI_Select(handle_, 0) == 0) WaitBriefly(HXAPI_GetSocket(handle_));
  }
}

bool Host::PollUntilEvent(int32_t code) {
  // Events recorded earlier and not yet taken count too, so this can return without polling.
  return PollUntil([&] { return std::ranges::count(events, code, &Event::code) > 0; });
}

void Host::PollUntilClosed() {
  PollUntil([] { return false; });
}

bool Host::Push(uint32_t type, uint32_t subtype, std::string payload, int16_t status) {
  peer().Push({type, subtype, std::move(payload), status});
  return Sync();
}

bool Host::PushRaw(std::string bytes) {
  peer().PushRaw(std::move(bytes));
  return Sync();
}

std::vector<Packet> Host::TakeRequests() {
  Sync();
  return peer().TakeRequests();
}

Packet Host::TakeRequest() { return TheOnly(TakeRequests(), "request"); }

std::vector<Event> Host::TakeEvents() {
  Sync();
  return std::exchange(events, {});
}

std::vector<Event> Host::TakeEvents(int32_t code) {
  std::vector<Event> taken;
  // TakeEvents has just emptied `events`, so the events with other codes go back there in their
  // old order.
  for (Event& event : TakeEvents()) (event.code == code ? taken : events).push_back(std::move(event));
  return taken;
}

Event Host::TakeEvent(int32_t code) { return TheOnly(TakeEvents(code), "event " + std::to_string(code)); }

int32_t Host::Record(int32_t code, intptr_t value, const void* data, int32_t size, void* self) {
  Host& host = *static_cast<Host*>(self);
  // An exception must not unwind through the library that made the call, so it is stored for
  // ThrowFaults.
  try {
    Event event{code, value};
    if (data) event.data.assign(static_cast<const char*>(data), static_cast<size_t>(size));
    if (CarriesKey(code)) event.key.assign(reinterpret_cast<const char*>(value), HXAPI_BINARY_KEY_SIZE);
    host.events.push_back(event);
    // The hook gets the local copy, which stays valid even if it empties or refills `events`.
    if (host.onEvent) host.onEvent(event);
  } catch (...) {
    host.thrownInCallback_ = std::current_exception();
  }
  return 0;
}

void Host::ThrowFaults() {
  // The exchange clears the stored exception first, so it is thrown once and later calls can go
  // on.
  if (thrownInCallback_) std::rethrow_exception(std::exchange(thrownInCallback_, nullptr));
  if (peer_ && !peer_->fault().empty()) throw std::runtime_error("the server hung up: " + peer_->fault());
}

}  // namespace hx::test
