#include "support/peer.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "support/environment.h"
#include "support/kdc.h"
#include "support/server.h"

namespace hx::test {
namespace {

constexpr size_t kExchangeHeadSize = 16;
constexpr size_t kBinaryKeySize = 16;

/// Where the traffic of servers goes, if anywhere.
const char* const kTrafficFolder = std::getenv("HXAPI_TEST_TRAFFIC");
/// A fuzzer gains little from long inputs.
constexpr size_t kMaxTrafficSize = 256 << 10;

const Account* Find(const std::vector<Account>& accounts, std::string Account::*field, std::string_view value) {
  const auto found = std::ranges::find(accounts, value, field);
  return found == accounts.end() ? nullptr : &*found;
}

}  // namespace

Peer::Peer(Server& server, OwnedFd socket)
    : server_(server), link_(std::move(socket), server.epoll_.get(), this, server.options_.singleBytes) {}

Peer::~Peer() {
  static std::atomic<int> written;
  if (traffic_.empty()) return;
  const std::string name = std::to_string(getpid()) + "-" + std::to_string(++written);
  try {
    WriteWholeFile(std::filesystem::path(kTrafficFolder) / name, traffic_);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "%s\n", error.what());
  }
}

void Peer::Push(const Packet& packet) {
  const auto lock = server_.Lock();
  if (packet.Is(kHello, 1)) openProbes_.push_back(false);
  // The answer to a password exchange could only ever fail, for its key is gone.
  if (kTrafficFolder && !packet.Is(kLogin, 5) && traffic_.size() + packet.payload.size() < kMaxTrafficSize) {
    traffic_ += EncodePlain(packet);
  }
  std::string bytes = EncodeSealed(packet, key_);
  const ServerOptions& options = server_.options_;
  const bool last = options.hangUpAfter > 0 && ++pushed_ == options.hangUpAfter;
  if (last && options.hangUpWithinPacket) bytes.resize(bytes.size() / 2);
  PushRaw(std::move(bytes));
  if (last) link_.Finish();
}

void Peer::PushRaw(std::string bytes) {
  const auto lock = server_.Lock();
  quietSinceProbe_ = false;
  link_.Write(std::move(bytes));
}

std::string Peer::Encode(const Packet& packet) const { return EncodeSealed(packet, key()); }

void Peer::Answer(const Packet& request) {
  const auto lock = server_.Lock();
  const bool bare = request.payload.empty();
  if (request.Is(kKeyExchange, 2)) {
    key_ = offer_.Agree(request.payload);
    Push({kKeyExchange, 3});
  } else if (request.Is(kHello, 1) && !bare) {
    SendHello();
  } else if (request.Is(kLogin, 1)) {
    AnswerLoginDocument(request.payload);
  } else if (request.Is(kLogin, 3)) {
    AnswerToken(request.payload);
  } else if (request.Is(kLogin, 5)) {
    AnswerExchangeMessage(request.payload);
  } else if (request.Is(kConfig, 1) && bare) {
    Push({kConfig, 2, server_.options_.config});
  } else if (request.Is(kStatus, 1) && bare) {
    Push({kStatus, 2, server_.options_.status});
  } else if (request.type == kBinaryData) {
    AnswerBinaryData(request);
  }
}

void Peer::OfferKey() {
  const auto lock = server_.Lock();
  offer_ = KeyOffer();
  Push({kKeyExchange, 1, offer_.payload()});
}

void Peer::Accept(const Account& account) {
  const auto lock = server_.Lock();
  user_ = account.user;
  const std::string who = account.directoryId.empty() ? "User Username=\"" + EscapeXml(account.user)
                                                      : "LDAP ID=\"" + EscapeXml(account.directoryId);
  const std::string role = std::to_string(account.role);
  Push({kLogin, 2, Document("<Users><" + who + R"(" LoginType="0" Role=")" + role + "\"/></Users>")});
}

void Peer::Stall() {
  const auto lock = server_.Lock();
  link_.SetStalled(true);
}

void Peer::Resume() {
  const auto lock = server_.Lock();
  link_.SetStalled(false);
}

void Peer::HangUp() {
  const auto lock = server_.Lock();
  link_.Finish();
}

void Peer::Abort() {
  const auto lock = server_.Lock();
  link_.Abort();
  server_.changed_.notify_all();
}

std::vector<Packet> Peer::TakeRequests() {
  const auto lock = server_.Lock();
  return std::exchange(requests_, {});
}

void Peer::Probe() {
  const auto lock = server_.Lock();
  openProbes_.push_back(true);
  link_.Write(EncodePlain({kHello, 1}));
  quietSinceProbe_ = true;
}

bool Peer::probeAnswered() const {
  const auto lock = server_.Lock();
  return std::ranges::count(openProbes_, true) == 0;
}

bool Peer::quietSinceProbe() const {
  const auto lock = server_.Lock();
  return quietSinceProbe_;
}

bool Peer::WaitForRoom(size_t bytes) {
  auto lock = server_.Lock();
  server_.changed_.wait(lock, [&] { return link_.unsentBytes() <= bytes; });
  return !link_.closed() && !link_.finished();
}

bool Peer::WaitUntilClosed() {
  auto lock = server_.Lock();
  return server_.changed_.wait_for(lock, kPatience, [&] { return link_.closed(); });
}

bool Peer::closed() const {
  const auto lock = server_.Lock();
  return link_.closed();
}

std::string Peer::user() const {
  const auto lock = server_.Lock();
  return user_;
}

SessionKey Peer::key() const {
  const auto lock = server_.Lock();
  return key_;
}

std::string Peer::fault() const {
  const auto lock = server_.Lock();
  return fault_;
}

void Peer::OnReady(uint32_t epollEvents) {
  link_.OnReady(epollEvents, input_);
  size_t used = 0;
  try {
    while (fault_.empty() && input_.size() - used >= kHeaderSize) {
      const size_t length = Le32At(input_, used);
      if (length < kHeaderSize || length > kMaxPacketSize) throw std::runtime_error("a packet's length is impossible");
      if (length > input_.size() - used) break;
      Handle(DecodeRequest(std::string_view(input_).substr(used, length), key_));
      used += length;
    }
  } catch (const std::exception& error) {
    fault_ = error.what();
    link_.Finish();
  }
  input_.erase(0, used);
}

void Peer::Handle(const Packet& request) {
  if (request.Is(kHello, 2) && !openProbes_.empty()) {
    const bool ours = openProbes_.front();
    openProbes_.pop_front();
    if (ours) return;
  }
  if (server_.options_.recordRequests) requests_.push_back(request);
  const auto found = server_.hooks_.find({request.type, request.subtype});
  if (found == server_.hooks_.end()) return Answer(request);
  const auto hook = found->second;  // Held here, as a hook may replace itself.
  (*hook)(*this, request);
}

void Peer::SendHello() {
  const ServerOptions& options = server_.options_;
  Push({kHello, 2,
        Document("<Servers><Server Serial=\"" + EscapeXml(options.serial) + "\" NegotiateMechanisms=\"" +
                 (options.passwordExchange ? "1" : "0") + "\" " + options.helloAttributes + "/></Servers>")});
}

void Peer::AnswerLoginDocument(const std::string& document) {
  const Account* account =
      Find(server_.options_.accounts, &Account::user, AttributeAt(document, "Users/User", "Username"));
  if (account && account->password == AttributeAt(document, "Users/User", "Password")) return Accept(*account);
  Push({kLogin, 2, "", kStatusBadCredentials});
}

void Peer::AnswerToken(const std::string& token) {
  const ServerOptions& options = server_.options_;
  if (const Account* account = Find(options.accounts, &Account::token, token)) return Accept(*account);
  if (!options.keytab.empty()) {
    const std::string principal = AcceptKerberosToken(options.keytab, token);
    const Account* account = principal.empty() ? nullptr : Find(options.accounts, &Account::principal, principal);
    if (account) return Accept(*account);
  }
  Push({kLogin, 2, "", kStatusBadCredentials});
}

void Peer::AnswerExchangeMessage(std::string_view message) {
  const size_t firstSize = Le32At(message, 4);
  if (Le32At(message, 0) != 0 || Le32At(message, 12) != 0 ||
      message.size() != kExchangeHeadSize + firstSize + Le32At(message, 8)) {
    throw std::runtime_error("2/5 is malformed");
  }
  const std::string_view first = message.substr(kExchangeHeadSize, firstSize);
  const std::string_view second = message.substr(kExchangeHeadSize + firstSize);
  const ServerOptions& options = server_.options_;

  if (!second.empty()) {
    exchangeAccount_ = Find(options.accounts, &Account::user, second);
    const std::string password = exchangeAccount_ ? exchangeAccount_->password : Noise(32);
    exchange_ = AnswerPasswordExchange({first, second, options.serial, password, options.pointM, options.pointN});
    return Push({kLogin, 5, ExchangeMessage(exchange_->maskedValue, exchange_->confirmation)});
  }

  const auto exchange = std::exchange(exchange_, std::nullopt);
  if (!exchange || !exchangeAccount_ || first != exchange->clientConfirmation) {
    return Push({kLogin, 2, "", kStatusBadProof});
  }
  key_ = exchange->key;
  Accept(*exchangeAccount_);
}

void Peer::AnswerBinaryData(const Packet& request) {
  if (request.payload.size() < kBinaryKeySize) throw std::runtime_error("a binary-data request has no key");
  const std::string name = request.payload.substr(0, kBinaryKeySize);
  auto& store = server_.binaryData_;
  if (request.subtype == 1) {
    store[name] = request.payload.substr(kBinaryKeySize);
    Push({kBinaryData, 2, name});
  } else if (request.subtype == 3) {
    Push({kBinaryData, 4, store.contains(name) ? name + store[name] : name});
  } else if (request.subtype == 5) {
    store.erase(name);
    Push({kBinaryData, 6, name});
  }
}

}  // namespace hx::test
