#include "discovery/network_interface.h"

#include <hxapi/connection.h>

#include <algorithm>
#include <functional>
#include <utility>

#include "discovery/message_parser.h"
#include "platform/debug_log.h"

namespace hxapi {
namespace {

namespace ws = hx::ws;

/// Lists travel joined by blanks, so an item cannot hold one.
std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

/// What a receive gave, or nothing for a datagram longer than a socket reads: it is dropped whole.
hx::ByteView Received(const hx::Bytes& buffer, size_t count) {
  if (count > ws::GroupSocket::kLongestDatagram) return {};
  return {buffer.data(), std::min(count, buffer.size())};
}

}  // namespace

boost_asio_network_interface::boost_asio_network_interface(std::string endpoint, std::string productNamespace,
                                                           std::string nicIp, callback& receiver,
                                                           ws::IoService& service)
    : info_{.endpoint = std::move(endpoint)},
      productNamespace_(std::move(productNamespace)),
      nicIp_(std::move(nicIp)),
      callback_(receiver),
      sendingSocket_(service),
      multicastSocket_(service) {}

int boost_asio_network_interface::start(std::string& errorText) {
  NetworkError error = sendingSocket_.OpenForReplies(nicIp_);
  if (!error) error = multicastSocket_.OpenForGroup(nicIp_);
  if (error) {
    errorText = error.text + " (" + nicIp_ + ")";
    return error.number;
  }
  started_ = true;
  receive_multicast();
  return 0;
}

void boost_asio_network_interface::stop() {
  if (std::exchange(silent_, true)) return;
  // No completion runs after a stop, so the Bye cannot wait for one, nor for the link: one that does not fit is lost.
  const NetworkError error =
      multicastSocket_.SendNow(ws::BuildAnnouncement(productNamespace_, info_, ws::Announcement::kBye));
  if (error.number == HXAPI_SOCKET_WOULD_BLOCK) {
    hx::DebugLog("Bye dropped: the send buffer is full (%s)", nicIp_.c_str());
  } else if (error) {
    hx::DebugLog("Bye not sent: %s (%s)", error.text.c_str(), nicIp_.c_str());
  }
}

void boost_asio_network_interface::send(const SharedBytes& buffer) {
  if (started_) sendingSocket_.Send(buffer, std::bind_front(&boost_asio_network_interface::handle_send, this));
}

void boost_asio_network_interface::send_announcement(const SharedBytes& buffer) {
  if (started_) multicastSocket_.Send(buffer, std::bind_front(&boost_asio_network_interface::handle_send, this));
}

void boost_asio_network_interface::receive() {
  if (started_) sendingSocket_.Receive(std::bind_front(&boost_asio_network_interface::handle_receive, this));
}

void boost_asio_network_interface::receive_multicast() {
  if (started_)
    multicastSocket_.Receive(std::bind_front(&boost_asio_network_interface::handle_receive_multicast, this));
}

void boost_asio_network_interface::handle_send(const SharedBytes& /*buffer*/, const NetworkError& error) {
  // Hosts hear of a failure twice: as the error, and as the end of the send. The sockets close first, so that a
  // callback that throws leaves no half-working interface behind.
  if (error) {
    close_sockets();
    notify_error(error, Side::kSend);
  }
  notify_send(error);
}

// Both start the next receive before they call the host, whose exception would otherwise leave the socket deaf.

void boost_asio_network_interface::handle_receive(const SharedBytes& buffer, const NetworkError& error, size_t count) {
  if (error) return fail_receive(error);
  const ws::Sender sender = sendingSocket_.sender();
  receive();
  notify_receive(Received(*buffer, count), error, sender);
}

void boost_asio_network_interface::handle_receive_multicast(const SharedBytes& buffer, const NetworkError& error,
                                                            size_t count) {
  if (error) return fail_receive(error);
  const ws::Sender sender = multicastSocket_.sender();
  receive_multicast();
  answer_probe(Received(*buffer, count));
  notify_receive(Received(*buffer, count), error, sender);
}

void boost_asio_network_interface::respond_with(const std::vector<std::string>& types,
                                                const std::vector<std::string>& xaddrs, bool addScheme,
                                                const std::vector<std::string>& scopes) {
  responding_ = true;
  info_.types.clear();
  for (const std::string& type : types) {
    info_.types.push_back(
        WithoutBlanks(type.substr(type.starts_with(ws::kProductPrefix) ? ws::kProductPrefix.size() : 0)));
  }
  info_.scopes.clear();
  for (const std::string& scope : scopes) info_.scopes.push_back(WithoutBlanks(scope));
  info_.xaddrs.clear();
  for (const std::string& xaddr : xaddrs) {
    if (!info_.xaddrs.empty()) info_.xaddrs += ' ';
    if (addScheme) info_.xaddrs += "zrvhx://" + nicIp_ + ":";
    info_.xaddrs += WithoutBlanks(xaddr);
  }
  announce(true);
  receive();
}

void boost_asio_network_interface::announce(bool hello) {
  if (!started_ || !responding_) return;
  silent_ = !hello;
  const auto kind = hello ? ws::Announcement::kHello : ws::Announcement::kBye;
  send_announcement(std::make_shared<hx::Bytes>(ws::BuildAnnouncement(productNamespace_, info_, kind)));
  receive_multicast();
}

void boost_asio_network_interface::answer_probe(hx::ByteView datagram) {
  if (!responding_ || sendingSocket_.pendingSends() >= kMaxPendingSends) return;
  const auto probeId = ws::MatchProbe(productNamespace_, info_.types, datagram);
  if (!probeId) return;
  auto answer = std::make_shared<hx::Bytes>(ws::BuildProbeMatches(productNamespace_, *probeId, info_));
  // A prober reads no longer datagram, so such an answer would reach nobody.
  if (answer->size() > ws::GroupSocket::kLongestDatagram) {
    hx::DebugLog("a Probe is not answered: the answer would take %zu bytes (%s)", answer->size(), nicIp_.c_str());
    return;
  }
  send(answer);
  receive();
}

void boost_asio_network_interface::close_sockets() {
  sendingSocket_.Close();
  multicastSocket_.Close();
}

void boost_asio_network_interface::notify_send(const NetworkError& error) {
  callback_.on_send(error_code(error.number, error.text));
}

void boost_asio_network_interface::notify_receive(hx::ByteView datagram, const NetworkError& error,
                                                  const ws::Sender& sender) {
  ws::Message message = ws::ParseMessage(datagram);
  if (message.empty()) return;
  message.emplace("sender_ip", sender.address);
  message.emplace("sender_port", std::to_string(sender.port));
  callback_.on_receive(error_code(error.number, error.text), message);
}

void boost_asio_network_interface::notify_error(const NetworkError& error, Side side) {
  const error_code reported(error.number, error.text);
  if (side == Side::kSend) {
    callback_.on_send(reported);
  } else {
    callback_.on_receive(reported, {});
  }
}

void boost_asio_network_interface::fail_receive(const NetworkError& error) {
  close_sockets();
  notify_error(error, Side::kReceive);
}

}  // namespace hxapi
