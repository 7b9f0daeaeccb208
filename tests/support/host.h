#pragma once

#include <hxapi/hxapi.h>

#include <cstring>
#include <functional>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "support/server.h"

namespace hx::test {

/// One call of the callback, with a copy of its data. What the data points to is gone: read that in Host::onEvent.
struct Event {
  int32_t code = 0;
  intptr_t value = 0;
  std::string data = {};
  /// For the binary-data events, a copy of the key that `value` pointed to.
  std::string key = {};

  /// The data as the structure that the event carries. Throws when the size is another.
  template <typename T>
  T As() const {
    if (data.size() != sizeof(T))
      throw std::runtime_error("the event's data has " + std::to_string(data.size()) + " bytes");
    T record;
    std::memcpy(&record, data.data(), sizeof record);
    return record;
  }
};

std::ostream& operator<<(std::ostream& out, const Event& event);

/// Owns a handle and records its events. It converts to the handle: `HXAPI_Close(host)`.
/// Like the rest of the fixture, it throws std::runtime_error when a step that must work does not.
class Host {
 public:
  /// Takes over `handle`, such as one that a listening handle made.
  explicit Host(HXAPI_Handle handle = HXAPI_Init());
  Host(const Host&) = delete;
  Host& operator=(const Host&) = delete;
  ~Host();

  operator HXAPI_Handle() const { return handle_; }  // NOLINT(google-explicit-constructor)

  /// Opens a connection to `server` and returns its other end.
  Peer& Open(Server& server);
  /// Opens a connection and returns HXAPI_Login's result.
  int32_t LogIn(Server& server, const char* user = kUser, const char* password = kPassword);
  /// Names the other end of a socket that the handle got in another way.
  void Attach(Peer& peer) { peer_ = &peer; }
  /// The other end of the latest connection.
  Peer& peer() const;

  /// Polls until both ends have handled all that the other sent and neither has more to say. It does not sleep: it
  /// sends probes, so the peer must not be stalled or in the middle of a packet. False when the connection is closed.
  bool Sync();
  /// Polls until `done` holds (true) or the connection is closed (false).
  bool PollUntil(const std::function<bool()>& done);
  /// Polls until an event with this code is on record.
  bool PollUntilEvent(int32_t code);
  void PollUntilClosed();

  /// Sends something from the server, then syncs. False when the connection is closed.
  bool Push(uint32_t type, uint32_t subtype, std::string payload = {}, int16_t status = 0);
  bool PushRaw(std::string bytes);

  /// Syncs, then returns what the server received since the last call. So an empty result proves that nothing was sent.
  std::vector<Packet> TakeRequests();
  /// As TakeRequests, where there must be exactly one.
  Packet TakeRequest();

  /// Syncs, then returns and forgets the recorded events: all of them, or only those with one code.
  std::vector<Event> TakeEvents();
  std::vector<Event> TakeEvents(int32_t code);
  /// As TakeEvents, where there must be exactly one with the code.
  Event TakeEvent(int32_t code);

  bool isOpen() const { return handle_ && HXAPI_GetSocket(handle_) >= 0; }
  /// HXAPI_Cleanup ahead of the destructor, also from onEvent.
  int32_t Cleanup();
  /// Forgets the handle without cleaning it up, for one that was freed in another way.
  HXAPI_Handle Release() { return std::exchange(handle_, nullptr); }

  /// The events not taken yet, without syncing.
  std::vector<Event> events;
  /// Runs inside the callback, after the event is recorded. What it throws is thrown again by the next poll or sync.
  std::function<void(const Event&)> onEvent;

 private:
  static int32_t Record(int32_t code, intptr_t value, const void* data, int32_t size, void* self);
  void ThrowFaults();

  HXAPI_Handle handle_;
  Peer* peer_ = nullptr;
  std::exception_ptr thrownInCallback_;
};

}  // namespace hx::test
