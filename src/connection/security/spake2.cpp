/*
 * Runs one side of a SPAKE2 exchange on P-224, in which both sides show that they know a password
 * without sending it. The constructor derives the password scalar and the masked value; GetMessage
 * and ProcessMessage then take turns, first for the masked values and then for the confirmations.
 * The state decides what each call does, and server_ decides which masking point, identity and
 * transcript place is this side's own.
 */
#include "connection/security/spake2.h"

#include <algorithm>
#include <initializer_list>
#include <string>

#include "platform/debug_log.h"
#include "platform/random.h"
#include "platform/settings.h"

namespace hx {
namespace {

bool LoadMaskingPoints(P224Point& client, P224Point& server) {
  P224Encoding m;
  P224Encoding n;
  if (!settings::Spake2M(m) || !settings::Spake2N(n)) return false;
  const auto pointM = P224PointFromBytes(m);
  const auto pointN = P224PointFromBytes(n);
  if (!pointM || !pointN) {
    // When both points are bad, the message names M.
    DebugLog("HXAPI_SPAKE2_%c is not a point of P-224", pointM ? 'N' : 'M');
    return false;
  }
  client = *pointM;
  server = *pointN;
  return true;
}

/// Each element goes in behind its length in decimal digits.
Sha256::Result HashTranscript(std::initializer_list<ByteView> elements) {
  Sha256 hash;
  for (const ByteView element : elements) {
    // The lengths keep the borders between elements: "ab", "c" is hashed as 2ab1c and "a", "bc" as
    // 1a2bc, where bare joining would make both abc.
    hash.Update(AsBytes(std::to_string(element.size())));
    hash.Update(element);
  }
  return hash.Final();
}

}  // namespace

CSpake2::CSpake2(Role role, ByteView clientIdentity, ByteView serverIdentity, ByteView secret, bool saved)
    : server_(role == Role::kServer),
      clientIdentity_(clientIdentity.begin(), clientIdentity.end()),
      serverIdentity_(serverIdentity.begin(), serverIdentity.end()) {
  // A saved secret is already the scalar. One of any other length is hashed like a typed password.
  if (saved && secret.size() == passwordScalar_.size()) {
    std::copy(secret.begin(), secret.end(), passwordScalar_.begin());
  } else {
    passwordScalar_ = Sha224::Digest(secret);
  }
  // M always masks the client's value and N the server's, so the role decides which of the two is
  // our own.
  if (!LoadMaskingPoints(server_ ? peerMask_ : ownMask_, server_ ? ownMask_ : peerMask_)) {
    Fail("malformed masking point");
  } else if (!FillRandom(privateScalar_)) {
    Fail("the random source failed");
  } else {
    ComputeMaskedValue();
    state_ = State::kSendValue;
  }
}

void CSpake2::SetPrivateScalar(ByteView bytes) {
  // Once the masked value has been handed out, a new scalar would no longer match what the peer
  // received.
  if (state_ != State::kSendValue) return;
  privateScalar_.fill(0);
  // Longer input is cut. Shorter input is followed by zeros, and as the scalar is big-endian these
  // are its low bytes: a single byte 1 stands for 2^216.
  std::copy_n(bytes.begin(), std::min(bytes.size(), privateScalar_.size()), privateScalar_.begin());
  ComputeMaskedValue();
}

// Private scalar times base point, plus password scalar times our masking point. It has to run
// again whenever the private scalar changes.
void CSpake2::ComputeMaskedValue() {
  maskedValue_ =
      P224PointToBytes(P224Add(P224ScalarBaseMult(privateScalar_), P224ScalarMult(ownMask_, passwordScalar_)));
}

// Hands out each message once and moves on; a call out of turn gets an empty one.
Bytes CSpake2::GetMessage() {
  switch (state_) {
    case State::kSendValue: state_ = State::kAwaitValue; return {maskedValue_.begin(), maskedValue_.end()};
    case State::kSendConfirmation:
      state_ = State::kAwaitConfirmation;
      return {ownConfirmation_.begin(), ownConfirmation_.end()};
    default: return {};
  }
}

CSpake2::Result CSpake2::ProcessMessage(ByteView message) {
  switch (state_) {
    case State::kAwaitValue: return ProcessMaskedValue(message);
    case State::kAwaitConfirmation: return ProcessConfirmation(message);
    default: return Fail("internal error");
  }
}

CSpake2::Result CSpake2::ProcessMaskedValue(ByteView peerValue) {
  const auto masked = P224PointFromBytes(peerValue);
  if (!masked) return Fail("failed to parse peer's masked Diffie-Hellman value");

  // Takes the peer's mask off again. With the same password on both sides this leaves the peer's
  // scalar times the base point, and multiplying by our scalar gives the point that the peer
  // computes too.
  const P224Point unmasked = P224Add(*masked, P224Negate(P224ScalarMult(peerMask_, passwordScalar_)));
  const P224Encoding shared = P224PointToBytes(P224ScalarMult(unmasked, privateScalar_));

  // Client first whatever our role, so that both sides hash the same bytes.
  const ByteView clientValue = server_ ? peerValue : ByteView(maskedValue_);
  const ByteView serverValue = server_ ? ByteView(maskedValue_) : peerValue;
  const auto confirmationOf = [&](ByteView identity) {
    return HashTranscript({identity, clientValue, serverValue, passwordScalar_, shared});
  };
  // The two confirmations differ only in the identity hashed first, which is that of the side
  // sending it.
  ownConfirmation_ = confirmationOf(server_ ? serverIdentity_ : clientIdentity_);
  peerConfirmation_ = confirmationOf(server_ ? clientIdentity_ : serverIdentity_);
  const auto key =
      HashTranscript({clientIdentity_, serverIdentity_, clientValue, serverValue, passwordScalar_, shared});

  sharedPoint_.assign(shared.begin(), shared.end());
  // Stored before the peer has confirmed anything; only ProcessConfirmation moves the state to
  // kConfirmed.
  key_.assign(key.begin(), key.end());
  state_ = State::kSendConfirmation;
  return Result::kPending;
}

CSpake2::Result CSpake2::ProcessConfirmation(ByteView confirmation) {
  // The loop below indexes the expected hash by the message's length, so the sizes must agree
  // first.
  if (confirmation.size() != peerConfirmation_.size()) return Fail("peer's hash had an incorrect size");
  // No early exit: the time taken must not tell how much of a guess was right.
  int difference = 0;
  for (size_t i = 0; i < confirmation.size(); ++i) difference |= confirmation[i] ^ peerConfirmation_[i];
  if (difference != 0) return Fail("peer's hash had incorrect value");
  state_ = State::kConfirmed;
  return Result::kSuccess;
}

CSpake2::Result CSpake2::Fail(std::string_view error) {
  error_ = error;
  return Result::kFailed;
}

}  // namespace hx
