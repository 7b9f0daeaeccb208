// What discovery needs of Boost.Asio. Only sockets.cpp compiles that library.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "core/bytes.h"

namespace hx::ws {

using SharedBytes = std::shared_ptr<Bytes>;

/// The outcome of a socket operation. True for a failure.
struct NetworkError {
  explicit operator bool() const { return number != 0; }

  int number = 0;    ///< 0, or one of the HXAPI_SOCKET_* numbers.
  std::string text;  ///< The system's words.
};

struct Sender {
  std::string address;
  uint16_t port = 0;
};

/// Runs the completions of its sockets on the calling thread. It must outlive them.
class IoService {
 public:
  /// What one Poll runs at most. A flood keeps completions ready for ever.
  static constexpr size_t kMaxCompletionsPerPoll = 1024;

  IoService();
  ~IoService();

  // Both return the number of completions run. Having had no work does not keep a later call from working.
  size_t Run(NetworkError& error);
  size_t Poll(NetworkError& error);

  /// Final: no completion starts afterwards.
  void Stop();

 private:
  friend class GroupSocket;
  struct State;
  std::unique_ptr<State> state_;
};

/// A UDP socket that sends to the discovery group from one local address. Its completions must not run after its end.
class GroupSocket {
 public:
  /// The longest datagram that is read. The buffer has a byte more, so that a receive of a longer one tells it by its
  /// count: its rest is lost, and what arrived must not pass for the whole.
  static constexpr size_t kLongestDatagram = 4096;

  using SendHandler = std::function<void(const SharedBytes& buffer, const NetworkError& error)>;
  using ReceiveHandler = std::function<void(const SharedBytes& buffer, const NetworkError& error, size_t count)>;

  explicit GroupSocket(IoService& service);
  ~GroupSocket();

  // An empty `nicIp` is the any-address. Both fail on an open socket, leave it open after a later step failed, and
  // throw boost::system::system_error when the time-to-live cannot be set.

  /// Opens it on a port of the system's choice, where direct replies arrive.
  NetworkError OpenForReplies(const std::string& nicIp);
  /// Opens it for the group's datagrams that arrive on that interface. Also throws when the port cannot be bound.
  NetworkError OpenForGroup(const std::string& nicIp);

  /// Pending operations complete with an error.
  void Close();

  void Send(SharedBytes buffer, SendHandler done);
  /// Sends at once or not at all: while the system's buffer is full, it fails with HXAPI_SOCKET_WOULD_BLOCK.
  NetworkError SendNow(ByteView datagram);
  size_t pendingSends() const;

  /// Receives into a new buffer. Does nothing while a receive is pending.
  void Receive(ReceiveHandler done);
  /// Where the last datagram came from, until the next Receive.
  Sender sender() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace hx::ws
