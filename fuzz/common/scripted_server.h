// A server that says only what it is told, in plain packets, to one handle over a socket pair: for fuzz targets that
// put a handle into a state and then give it the bytes under test.
//
//   ScriptedServer server;
//   server.LogIn();
//   server.Say({test::kConfig, 2, document});
//   WalkMirror(server.handle(), 64);
#pragma once

#include <hxapi/hxapi.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>

#include "support/wire.h"

namespace hx::fuzz {

class ScriptedServer {
 public:
  /// Throws std::runtime_error when the handle or the socket pair cannot be made.
  ScriptedServer();
  ScriptedServer(const ScriptedServer&) = delete;
  ScriptedServer& operator=(const ScriptedServer&) = delete;
  ~ScriptedServer();

  HXAPI_Handle handle() const { return handle_; }
  bool isOpen() const { return HXAPI_GetSocket(handle_) >= 0; }

  /// Sends `bytes`, then a probe, and drives the handle until it has answered the probe, and so handled all before it.
  /// False when the handle has closed the connection. Throws what a callback threw, and std::runtime_error when the
  /// handle neither answers nor closes in time.
  bool Say(std::string_view bytes);
  bool Say(const test::Packet& packet) { return Say(test::EncodePlain(packet)); }

  /// Sends what the socket takes of `bytes` now, for a call that waits for the server, and keeps the rest for Say.
  void SayAhead(std::string_view bytes);

  /// Sends `bytes` and ends the stream, then drives the handle until it has closed the connection: at the end, or
  /// earlier. Throws as Say does.
  void SayLast(std::string_view bytes);

  /// The server's hello, a key offer, then a login result that gives the user `role`. No input has a say in it, so a
  /// handle that closes the connection on the way throws std::logic_error: the target would test nothing.
  void LogIn(int32_t role = HXAPI_ROLE_FULL_ADMIN);

  /// Runs inside the callback, after the event's data has been read through. It may call anything on the handle.
  std::function<void(int32_t code)> onEvent;

 private:
  static int32_t Receive(int32_t code, intptr_t value, const void* data, int32_t size, void* self);
  void Flush();
  /// Reads what the handle sent, and tells whether the answer to a probe was among it.
  bool ReadAnswers();
  void ThrowFaults();

  HXAPI_Handle handle_;
  int server_ = -1;  ///< The server's end of the socket pair.
  std::string unsent_;
  std::string fromClient_;
  std::exception_ptr fault_;
};

}  // namespace hx::fuzz
