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

  /// Sends the opening message. An empty password stands for the saved secret, if there is one. An exchange that is
  /// under way gives way to the new one once that is queued; an answer to it that comes first is told apart.
  bool StartPasswordExchange(std::string_view userName, std::string_view serverSerial, ByteView password);

  /// Checks the server's proof and answers with ours. The exchange is over afterwards, whatever the outcome, unless the
  /// answer was to the exchange that it replaced.
  Outcome OnServerMessage(ByteView payload);

  /// Ends every exchange, also one that was replaced.
  void Abandon();
  void ForgetSecret() { savedSecret_ = SecretBytes(); }

  bool awaitsProof() const { return exchange_ != nullptr; }
  bool hasSavedSecret() const { return !savedSecret_.empty(); }
  int64_t startedMs() const { return startedMs_; }

 private:
  CConnection& connection_;
  std::unique_ptr<CSpake2> exchange_;
  /// The exchange that `exchange_` replaced before the server answered it.
  std::unique_ptr<CSpake2> superseded_;
  SecretBytes savedSecret_;
  int64_t startedMs_ = 0;
};

}  // namespace hx
