/*
 * Wraps Asio's UDP sockets and event loop so that callers see only NetworkError, byte buffers and
 * std::function. Each GroupSocket is bound to the io_context of one IoService, and its
 * asynchronous sends and receives finish only while Run or Poll is driving that context. The
 * handlers capture the GroupSocket itself, update its counters and then call the caller's
 * function. Errors pass through Translate on their way out, except where an Asio overload without
 * an error argument throws.
 */
#include "discovery/sockets.h"

#include <hxapi/connection.h>

// Asio 1.74 uses std::exchange without including its header.
#include <utility>
// clang-format off
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/multicast.hpp>
#include <boost/asio/ip/udp.hpp>
// clang-format on

#include "platform/socket.h"

namespace hx::ws {
namespace {

namespace asio = boost::asio;
namespace multicast = asio::ip::multicast;
using asio::ip::address_v4;
using asio::ip::udp;
using SystemError = boost::system::error_code;

constexpr address_v4::bytes_type kGroupAddress{239, 255, 255, 250};
constexpr uint16_t kGroupPort = 3702;
constexpr int kTimeToLive = 32;
constexpr int kSystemBufferSize = 0x100000;

/// UDP over IPv4, with sockets that a program started by the host does not inherit.
struct PrivateUdp {
  using endpoint = udp::endpoint;

  /// Asio makes one from an endpoint's protocol.
  explicit PrivateUdp(udp = udp::v4()) {}

  static int family() { return AF_INET; }
  // Asio hands this value to socket() as it is, so close-on-exec holds from creation, with no gap
  // in which another thread could start a program.
  static int type() { return SOCK_DGRAM | SOCK_CLOEXEC; }
  static int protocol() { return IPPROTO_UDP; }
};
using UdpSocket = asio::basic_datagram_socket<PrivateUdp, asio::io_context::executor_type>;

/// Without it Linux hands a socket the group's datagrams from every interface on which anybody has joined.
struct OnlyJoinedInterfaces {
  static int level(PrivateUdp) { return IPPROTO_IP; }
  static int name(PrivateUdp) { return IP_MULTICAST_ALL; }
  const int* data(PrivateUdp) const { return &all; }
  size_t size(PrivateUdp) const { return sizeof all; }

  // The kernel's default is 1, which delivers for memberships of other sockets too.
  int all = 0;
};

udp::endpoint Group() { return {address_v4(kGroupAddress), kGroupPort}; }

// Text that is not a dotted IPv4 address makes make_address_v4 throw.
address_v4 LocalAddress(const std::string& nicIp) {
  return nicIp.empty() ? address_v4::any() : asio::ip::make_address_v4(nicIp);
}

NetworkError Translate(const SystemError& error) {
  if (!error) return {0, error.message()};
  // Asio's own errors are misuses, such as opening an open socket.
  const bool isErrno = error.category() == asio::error::get_system_category();
  // An operation cancelled by Close arrives here as ECANCELED, which is in the system category and
  // so takes the errno path.
  return {isErrno ? SocketErrorFromErrno(error.value()) : HXAPI_SOCKET_INVALID_ARGUMENT, error.message()};
}

SystemError Open(UdpSocket& socket) {
  SystemError error;
  socket.open(PrivateUdp(), error);
  // This must precede bind: with several interfaces, OpenForGroup binds one socket for each to the
  // same group address and port.
  if (!error) socket.set_option(UdpSocket::reuse_address(true), error);
  if (error) return error;
  socket.set_option(multicast::hops(kTimeToLive));
  SystemError ignored;
  // The size is only a wish. The socket also works with a smaller buffer, so a refusal must not
  // fail the opening.
  socket.set_option(UdpSocket::receive_buffer_size(kSystemBufferSize), ignored);
  return error;
}

}  // namespace

struct IoService::State {
  /// Asio stops a context that runs out of work.
  void Resume() {
    // A stopped context returns from run at once, so without the restart a Run that found no work
    // would disable all later ones. After Stop the flag prevents the restart, and Run and Poll
    // return 0.
    if (!stopped && context.stopped()) context.restart();
  }

  asio::io_context context;
  bool stopped = false;
};

IoService::IoService() : state_(std::make_unique<State>()) {}

IoService::~IoService() = default;

size_t IoService::Run(NetworkError& error) {
  state_->Resume();
  SystemError result;
  const size_t count = state_->context.run(result);
  error = Translate(result);
  return count;
}

// Never waits: poll_one returns 0 when nothing is ready. With 1500 completions ready, one call
// runs 1024 and leaves 476 for the next.
size_t IoService::Poll(NetworkError& error) {
  state_->Resume();
  SystemError result;
  size_t count = 0;
  while (count < kMaxCompletionsPerPoll && state_->context.poll_one(result) != 0) ++count;
  error = Translate(result);
  return count;
}

void IoService::Stop() {
  state_->stopped = true;
  state_->context.stop();
}

struct GroupSocket::State {
  explicit State(asio::io_context& context) : socket(context) {}

  UdpSocket socket;
  // Asio writes here when a receive completes, so it has to stay in place for as long as one is
  // pending.
  udp::endpoint sender;
  size_t pendingSends = 0;
  bool receiving = false;
};

GroupSocket::GroupSocket(IoService& service) : state_(std::make_unique<State>(service.state_->context)) {}

GroupSocket::~GroupSocket() = default;

NetworkError GroupSocket::OpenForReplies(const std::string& nicIp) {
  UdpSocket& socket = state_->socket;
  const address_v4 local = LocalAddress(nicIp);
  SystemError error = Open(socket);
  if (!error) socket.bind({local, 0}, error);
  // Binding fixes only the source address. Without this option the routing table would choose the
  // interface by which multicast leaves.
  if (!error) socket.set_option(multicast::outbound_interface(local), error);
  return Translate(error);
}

NetworkError GroupSocket::OpenForGroup(const std::string& nicIp) {
  UdpSocket& socket = state_->socket;
  const address_v4 local = LocalAddress(nicIp);
  SystemError error = Open(socket);
  if (!error) socket.set_option(OnlyJoinedInterfaces(), error);
  if (error) return Translate(error);
  // A socket that is bound to an interface's address gets no multicast.
  socket.bind(local.is_unspecified() ? udp::endpoint(local, kGroupPort) : Group());
  // Membership belongs to an interface, and `local` names it. For the any-address the system
  // chooses one.
  socket.set_option(multicast::join_group(address_v4(kGroupAddress), local), error);
  if (!error) socket.set_option(multicast::outbound_interface(local), error);
  return Translate(error);
}

// The handlers do not run inside this call but through the service, so pendingSends keeps counting
// the cancelled sends until then.
void GroupSocket::Close() { state_->socket.close(); }

void GroupSocket::Send(SharedBytes buffer, SendHandler done) {
  // Points into the shared Bytes, not into the pointer, so it stays valid when `buffer` moves into
  // the handler, which keeps the bytes alive until the send is done.
  const asio::const_buffer bytes = asio::buffer(*buffer);
  state_->socket.async_send_to(
      bytes, Group(), [this, buffer = std::move(buffer), done = std::move(done)](const SystemError& error, size_t) {
        // Counted down before `done`, which therefore sees only the other sends that are still
        // pending.
        --state_->pendingSends;
        done(buffer, Translate(error));
      });
  ++state_->pendingSends;
}

NetworkError GroupSocket::SendNow(ByteView datagram) {
  // Asio waits for room unless the socket itself does not block, and a stalled link may never make room.
  SystemError error;
  // The mode stays on for the socket. Asynchronous operations are not disturbed, as Asio still
  // waits for readiness on their behalf.
  state_->socket.non_blocking(true, error);
  if (!error) state_->socket.send_to(asio::buffer(datagram.data(), datagram.size()), Group(), 0, error);
  return Translate(error);
}

size_t GroupSocket::pendingSends() const { return state_->pendingSends; }

void GroupSocket::Receive(ReceiveHandler done) {
  if (state_->receiving) return;
  const auto buffer = std::make_shared<Bytes>(kLongestDatagram + 1);
  state_->socket.async_receive_from(asio::buffer(*buffer), state_->sender,
                                    [this, buffer, done = std::move(done)](const SystemError& error, size_t count) {
                                      // Cleared before `done`, so that the handler can call
                                      // Receive again; otherwise that call would do nothing and
                                      // reception would end.
                                      state_->receiving = false;
                                      done(buffer, Translate(error), count);
                                    });
  state_->receiving = true;
}

Sender GroupSocket::sender() const { return {state_->sender.address().to_string(), state_->sender.port()}; }

}  // namespace hx::ws
