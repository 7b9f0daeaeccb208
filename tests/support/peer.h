#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "support/key_agreement.h"
#include "support/link.h"
#include "support/wire.h"

namespace hx::test {

class Server;
struct Account;

/// The status of a login result that the loopback server refuses.
inline constexpr int16_t kStatusBadCredentials = 1;
inline constexpr int16_t kStatusBadProof = -3;

/// One connection, as the server sees it. It lives as long as its Server. Any thread may call it, hooks too.
class Peer {
 public:
  Peer(Server& server, OwnedFd socket);
  /// With HXAPI_TEST_TRAFFIC naming a folder, writes there what was pushed, as plain packets, for fuzzers to start
  /// from.
  ~Peer();

  /// Sends a packet under the current key. Never blocks: what the socket does not take is queued.
  /// A client refuses a payload that is still above 2 MiB when compressed.
  void Push(const Packet& packet);
  void PushRaw(std::string bytes);
  /// The bytes that Push would send.
  std::string Encode(const Packet& packet) const;

  /// Does what the server does with `request` when no hook takes it.
  void Answer(const Packet& request);
  /// Starts a key exchange.
  void OfferKey();
  /// Sends the accepting login result for `account`.
  void Accept(const Account& account);

  /// Stops reading, and so answering, until Resume. Pushes still go out.
  void Stall();
  void Resume();
  /// Ends the connection after what was pushed.
  void HangUp();
  /// Ends the connection at once, with a reset.
  void Abort();

  /// The client's packets since the last call, in order; Probe's answers are left out.
  std::vector<Packet> TakeRequests();

  /// Sends a probe, which a client answers after it has handled all that came before and sent all it had queued.
  void Probe();
  bool probeAnswered() const;
  /// Whether the last probe is also the last thing pushed.
  bool quietSinceProbe() const;

  /// Blocks until at most `bytes` wait for the socket, for a thread that streams. False when the connection is over.
  bool WaitForRoom(size_t bytes);
  /// Blocks until the client has closed its end and all it sent is handled. False after kPatience.
  bool WaitUntilClosed();

  bool closed() const;
  /// The name of the account that logged in; empty before that.
  std::string user() const;
  SessionKey key() const;
  /// What the client sent wrongly, or what a hook threw. The server hangs up then. Empty when all is well.
  std::string fault() const;

 private:
  friend class Server;

  void OnReady(uint32_t epollEvents);
  void Handle(const Packet& request);
  void SendHello();
  void AnswerLoginDocument(const std::string& document);
  void AnswerToken(const std::string& token);
  void AnswerExchangeMessage(std::string_view message);
  void AnswerBinaryData(const Packet& request);

  Server& server_;
  Link link_;
  std::string input_;
  SessionKey key_ = {};
  KeyOffer offer_;
  std::optional<PasswordExchange> exchange_;
  const Account* exchangeAccount_ = nullptr;
  std::string user_;
  std::string fault_;
  std::vector<Packet> requests_;
  std::string traffic_;
  size_t pushed_ = 0;
  std::deque<bool> openProbes_;  // True for those of Probe, false for those that a test pushed itself.
  bool quietSinceProbe_ = false;
};

}  // namespace hx::test
