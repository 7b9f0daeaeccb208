#include "connection/password_exchange.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "connection/connection.h"
#include "connection/security/spake2.h"
#include "platform/clock.h"

namespace hx {
namespace {

/// Precedes the two fields of a message.
struct MessageHeader {
  uint32_t mode;  ///< 0: SPAKE2.
  uint32_t firstSize;
  uint32_t secondSize;
  uint32_t reserved;
};

/// Takes the server's masked value and proof. Gives our proof, or nothing when the server's does not hold.
std::optional<Bytes> Confirm(CSpake2& exchange, ByteView maskedValue, ByteView proof) {
  if (exchange.ProcessMessage(maskedValue) != CSpake2::Result::kPending) return std::nullopt;
  Bytes ownProof = exchange.GetMessage();
  if (exchange.ProcessMessage(proof) != CSpake2::Result::kSuccess) return std::nullopt;
  return ownProof;
}

Bytes BuildKeyExchangeMessage(ByteView first, ByteView second) {
  const MessageHeader header{.firstSize = static_cast<uint32_t>(first.size()),
                             .secondSize = static_cast<uint32_t>(second.size())};
  Bytes message;
  ByteWriter(message).Le(header).Put(first).Put(second);
  return message;
}

}  // namespace

PasswordExchange::PasswordExchange(CConnection& connection) : connection_(connection) {}

PasswordExchange::~PasswordExchange() = default;

void PasswordExchange::Abandon() {
  exchange_.reset();
  superseded_.reset();
  awaitsResult_ = false;
}

void PasswordExchange::OnLoginResult() {
  if (!std::exchange(awaitsResult_, false)) return;
  endedMs_ = NowMs();
}

bool PasswordExchange::StartPasswordExchange(std::string_view userName, std::string_view serverSerial,
                                             ByteView password) {
  if (awaitsResult_) return false;
  startedMs_ = NowMs();
  const bool saved = password.empty() && hasSavedSecret();
  auto exchange = std::make_unique<CSpake2>(CSpake2::Role::kClient, AsBytes(userName), AsBytes(serverSerial),
                                            saved ? ByteView(savedSecret_) : password, saved);
  const Bytes maskedValue = exchange->GetMessage();
  const uint64_t epoch = connection_.epoch();
  if (maskedValue.empty() ||
      !connection_.Send(packet::kPasswordExchange, BuildKeyExchangeMessage(maskedValue, AsBytes(userName))) ||
      connection_.epoch() != epoch) {
    return false;
  }
  // The server may still answer the exchange that this one replaces, and that answer is no forgery.
  superseded_ = std::move(exchange_);
  exchange_ = std::move(exchange);
  savedSecret_ = exchange_->CopySavedSecret();
  return true;
}

PasswordExchange::Outcome PasswordExchange::OnServerMessage(ByteView payload) {
  std::unique_ptr<CSpake2> exchange = std::move(exchange_);
  const std::unique_ptr<CSpake2> superseded = std::move(superseded_);
  ByteReader reader(payload);
  const auto header = reader.Le<MessageHeader>();
  const ByteView maskedValue = reader.Take(header.firstSize);
  const ByteView proof = reader.Take(header.secondSize);
  if (!exchange || maskedValue.empty() || proof.empty()) return Outcome::kMalformed;

  // The answer to the exchange that this one replaced: it proves the password, but the server owes this one's.
  if (superseded && Confirm(*superseded, maskedValue, proof)) {
    exchange_ = std::move(exchange);
    return Outcome::kSuperseded;
  }
  const std::optional<Bytes> ownProof = Confirm(*exchange, maskedValue, proof);
  if (!ownProof) return Outcome::kWrongProof;

  // Our proof is the last packet under the old key.
  const uint64_t epoch = connection_.epoch();
  if (!connection_.Send(packet::kPasswordExchange, BuildKeyExchangeMessage(*ownProof, {})) ||
      connection_.epoch() != epoch) {
    return Outcome::kNotQueued;
  }
  AesKey key;
  std::copy_n(exchange->GetKey().begin(), key.size(), key.begin());
  connection_.sealer().SetPasswordKey(key);
  awaitsResult_ = true;
  return Outcome::kConfirmed;
}

}  // namespace hx
