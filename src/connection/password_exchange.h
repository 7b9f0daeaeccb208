#pragma once

#include <memory>
#include <string_view>

#include "core/bytes.h"
#include "core/secret.h"

namespace hx {

class CConnection;
class CSpake2;

/// The client's side of the password exchange on one connection: it proves the password without sending it, has the
/// server prove it too, and gives the connection a new send key.
class PasswordExchange {
 public:
  /// kSuperseded: the answer to an exchange that a later one replaced, which changes nothing.
  enum class Outcome { kConfirmed, kSuperseded, kMalformed, kWrongProof, kNotQueued };

  explicit PasswordExchange(CConnection& connection);
  ~PasswordExchange();

  /// Sends the opening message. An empty password stands for the saved secret, if there is one. An exchange whose
  /// answer has yet to come gives way to the new one once that is queued; an answer to it that comes first is told
  /// apart. One whose answer has come must first be ended by its result.
  bool StartPasswordExchange(std::string_view userName, std::string_view serverSerial, ByteView password);

  /// Checks the server's proof and answers with ours. The exchange is over afterwards, whatever the outcome, unless the
  /// answer was to the exchange that it replaced.
  Outcome OnServerMessage(ByteView payload);

  /// Takes the server's login result. When it answers the exchange whose proof we sent, that exchange is over.
  void OnLoginResult();

  /// Ends every exchange, also one that was replaced.
  void Abandon();
  void ForgetSecret() { savedSecret_ = SecretBytes(); }

  /// The server still owes its proof of the exchange under way.
  bool awaitsProof() const { return exchange_ != nullptr; }
  /// Our proof has gone out, and the server's result of it has yet to come.
  bool awaitsResult() const { return awaitsResult_; }
  bool inFlight() const { return awaitsProof() || awaitsResult(); }
  bool hasSavedSecret() const { return !savedSecret_.empty(); }
  /// When the exchange under way, or the last one, began.
  int64_t startedMs() const { return startedMs_; }
  /// When the server's result of the last exchange came.
  int64_t endedMs() const { return endedMs_; }

 private:
  CConnection& connection_;
  std::unique_ptr<CSpake2> exchange_;
  /// The exchange that `exchange_` replaced before the server answered it.
  std::unique_ptr<CSpake2> superseded_;
  SecretBytes savedSecret_;
  bool awaitsResult_ = false;
  int64_t startedMs_ = 0;
  int64_t endedMs_ = 0;
};

}  // namespace hx
