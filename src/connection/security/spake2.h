#pragma once

#include <string_view>

#include "connection/security/p224.h"
#include "core/bytes.h"
#include "core/secret.h"
#include "core/sha2.h"

namespace hx {

/// One SPAKE2 password exchange over P-224, in either role. Each side sends its masked value, then its confirmation.
class CSpake2 {
 public:
  enum class Role { kClient = 0, kServer = 1 };
  enum class Result { kPending = 0, kFailed = 1, kSuccess = 2 };

  /// `secret` is the password or, when `saved`, what CopySavedSecret gave for an earlier exchange. When the random
  /// source fails or the masking points are malformed, the exchange has no first message.
  CSpake2(Role role, ByteView clientIdentity, ByteView serverIdentity, ByteView secret, bool saved);

  /// The message to send next; empty when it is not this side's turn.
  Bytes GetMessage();
  /// A failure sets the error text and changes nothing else.
  Result ProcessMessage(ByteView message);

  /// 32 bytes once the peer's masked value is processed. Trust them only after kSuccess.
  ByteView GetKey() const { return key_; }
  /// The encoded shared point, once the peer's masked value is processed.
  ByteView GetUnverifiedKey() const { return sharedPoint_; }
  std::string_view GetError() const { return error_; }

  /// What stands in for the password in a later exchange.
  SecretBytes CopySavedSecret() const { return {passwordScalar_.begin(), passwordScalar_.end()}; }

  /// Replaces the random scalar by the first 28 of `bytes`, filled up with zeros, which makes the exchange repeatable.
  /// Does nothing once the masked value has been handed out.
  void SetPrivateScalar(ByteView bytes);

 private:
  enum class State { kSendValue, kAwaitValue, kSendConfirmation, kAwaitConfirmation, kConfirmed, kUnusable };

  void ComputeMaskedValue();
  Result ProcessMaskedValue(ByteView peerValue);
  Result ProcessConfirmation(ByteView confirmation);
  Result Fail(std::string_view error);

  State state_ = State::kUnusable;
  bool server_;
  Bytes clientIdentity_;
  Bytes serverIdentity_;
  P224Point ownMask_;
  P224Point peerMask_;
  SecretArray<kP224ScalarSize> privateScalar_;
  SecretArray<kP224ScalarSize> passwordScalar_;
  P224Encoding maskedValue_;
  Sha256::Result ownConfirmation_;
  Sha256::Result peerConfirmation_;
  SecretBytes sharedPoint_;
  SecretBytes key_;
  std::string_view error_;
};

}  // namespace hx
