#include "connection/login.h"

#include <hxapi/connection.h>

#include <algorithm>
#include <utility>

#include "connection/security/security.h"
#include "connection/services.h"
#include "connection/wait.h"
#include "platform/debug_log.h"

namespace hx {
namespace {

/// The value of a configuration event with which the server says that no status will follow.
constexpr int32_t kConfigUnavailable = 0xFFFF;
/// A result of this login type is reported by HXAPI_EVENT_LOGIN_RESULT alone.
constexpr int32_t kQuietLoginType = 1;

struct LoginResult {
  int32_t type = -1;
  std::optional<int32_t> role;
  std::optional<std::string> directoryId;
};

LoginResult ParseLoginResult(ByteView payload, bool hasDirectoryId) {
  const XmlDocument document = XmlDocument::Parse(AsText(payload));
  const XmlElement users = document.root().Child("Users");
  const XmlElement user = users.Child("User") ? users.Child("User") : users.Child("LDAP");
  LoginResult result{.type = user.Int("LoginType").value_or(-1),
                     .role = user.Int("Role") ? user.Int("Role") : user.Int("Level")};
  if (user.Name() == "LDAP") {
    result.directoryId = user.Text("ID");
    if (!hasDirectoryId) result.type = 0;
  }
  return result;
}

/// What an outcome means, for the debug line of a login that failed.
const char* MeaningOf(int32_t outcome) {
  switch (outcome) {
    case HXAPI_LOGIN_EXCHANGE_FAILED: return "the password is wrong, or the server does not know it";
    case HXAPI_LOGIN_NOT_SENT: return "the server offered no way to log in that this connection may use";
    case HXAPI_LOGIN_UNKNOWN: return "the server's answer was malformed or unknown";
    default: return "the server refused it for a reason of its own";
  }
}

int32_t OutcomeOf(int16_t status) {
  if (status >= 0 && status < HXAPI_LOGIN_REFUSED_LAST) return status;
  if (status == -2) return HXAPI_LOGIN_REFUSED_LAST;
  if (status == -3) return HXAPI_LOGIN_EXCHANGE_FAILED;
  return HXAPI_LOGIN_UNKNOWN;
}

XmlDocument BuildLoginDocument(const std::string& userName, ByteView password) {
  SecretBytes terminated(password.begin(), password.end());
  terminated.push_back(0);
  XmlDocument document(kRootElement);
  XmlAppendChild(XmlAppendChild(document.root(), "Users"), "User")
      .Set("Username", userName)
      .Set("Password", AsText(terminated).data())
      .Set("Type", "hxAPI");
  return document;
}

bool HasDomain(std::string_view user) {
  const size_t at = user.find('@');
  return at != std::string_view::npos && at > 0 && at + 1 < user.size();
}

}  // namespace

Login::Login(Services& services) : services_(services), exchange_(services.connection) {}

void Login::ForgetLastUser() {
  // A name that was stored but never sent belongs to the coming login.
  if (sent_) services_.identity.userName.clear();
  services_.identity.directoryId.clear();
  services_.rights = Rights();
  exchange_.ForgetSecret();
  password_ = SecretBytes();
  token_ = SecretBytes();
  method_ = Method::kNone;
  sent_ = false;
}

void Login::StoreLogin(std::string_view user, std::string_view password) {
  ForgetLastUser();
  services_.identity.userName = user;
  password_.assign(password.begin(), password.end());
  named_ = true;
  method_ = HasDomain(user) ? Method::kNegotiated : Method::kPassword;
}

void Login::StoreLoginToken(ByteView token) {
  ForgetLastUser();
  token_.assign(token.begin(), token.end());
  method_ = Method::kNegotiated;
}

bool Login::CanWait() const {
  if (services_.nonBlocking || !services_.connection.isReceiving()) return true;
  DebugLog("no login: a packet is being handled, so it cannot wait for the login");
  return false;
}

bool Login::TakesLogin() const {
  if (!services_.connection.IsOpen()) {
    DebugLog("no login: no connection is open; HXAPI_Open opens one");
  } else if (helloTaken_) {
    DebugLog("no login: the connection has handled the server's hello, and takes a login only before it");
  }
  return services_.connection.IsOpen() && !helloTaken_;
}

bool Login::WaitForLogin() {
  waiting_ = true;
  if (services_.nonBlocking) return true;
  SelectUntil(services_.connection, timeoutMs_, [this] { return !waiting_; });
  const CConnection& connection = services_.connection;
  // A connection that closed has said why.
  if (waiting_ && connection.IsOpen()) {
    DebugLog("the login waited %llu ms for %s in vain: %s", static_cast<unsigned long long>(timeoutMs_),
             connection.address().empty() ? "the server" : connection.address().c_str(),
             !connection.IsConnected() ? "the connection is still being made, so the address may be unreachable"
             : !helloTaken_            ? "connected, but the server has not introduced itself"
             : accepted_               ? "the server has accepted it, but not sent its configuration and status"
                                       : "the server has not answered it");
  }
  // The host hears that the login failed, so a hello that comes later must not send it.
  if (waiting_ && !sent_) ForgetStoredLogin();
  return !waiting_;
}

void Login::ForgetStoredLogin() {
  password_ = SecretBytes();
  token_ = SecretBytes();
  if (!sent_) method_ = Method::kNone;
}

void Login::OnConnectionEvent(int32_t code, int32_t value) {
  const bool isLastDocument = code == HXAPI_EVENT_STATUS || (code == HXAPI_EVENT_CONFIG && value == kConfigUnavailable);
  // Documents complete nothing while our login is unsent, or the peer still owes its proof of the password.
  if (isLastDocument && sent_ && !exchange_.awaitsProof()) waiting_ = false;
  if (code == HXAPI_EVENT_CONNECTED && !named_) waiting_ = false;
  services_.events.NotifyCode(code, value);
}

bool Login::SendClientHello(bool withDocument) {
  if (!withDocument) return services_.requests.Send(packet::kHello);
  const Request request = services_.requests.BuildRequestEnvelope("Client");
  request.body.Set("HeartbeatTimeout", services_.connection.heartbeat().intervalMs() / 1000)
      .Set("MaxPacket", kMaxPacketSize);
  return services_.requests.SendRequest(packet::kHello, request, "hello");
}

bool Login::OnServerHello(const Packet& packet) {
  CConnection& connection = services_.connection;
  if (auto hello = ParseServerHello(packet.payload)) {
    if (hello->offersPasswordExchange) connection.SetPasswordExchangeOffered(*hello->offersPasswordExchange);
    services_.hello = std::move(*hello);
  }
  const uint64_t epoch = connection.epoch();
  // A host may log in from inside the event, so the password is taken only once the callback has returned.
  OnConnectionEvent(HXAPI_EVENT_CONNECTED, packet.status);
  // A login stored meanwhile serves the connection that the callback opened, if any.
  if (connection.epoch() != epoch) return true;
  // The password lives until the hello, whether or not it can be sent then, and no later login can be sent.
  helloTaken_ = true;
  const SecretBytes password = std::exchange(password_, {});
  if (method_ == Method::kNone || sent_) return true;
  sent_ = SendStoredLogin(password);
  if (sent_) return true;
  Fail(HXAPI_LOGIN_NOT_SENT);
  method_ = Method::kNone;
  return false;
}

bool Login::SendStoredLogin(ByteView password) {
  SecretBytes token = std::exchange(token_, {});
  if (token.empty() && method_ == Method::kNegotiated) token = NegotiateLogin(password);
  if (!token.empty()) return services_.requests.Send(packet::kLoginToken, token);
  method_ = Method::kPassword;
  return SendPassword(password);
}

SecretBytes Login::NegotiateLogin(ByteView password) const {
  const std::string_view name = services_.identity.userName;
  const size_t at = std::min(name.find('@'), name.size());
  const std::string_view domain = name.substr(std::min(at + 1, name.size()));
  const ServerHello& hello = services_.hello;
  CSecurity security;
  bool done = false;
  if (!security.Open(hello.name, domain, name.substr(0, at), password, false, hello.servicePrincipalName) ||
      !security.Negotiate({}, done)) {
    std::string errors;
    for (const std::string& error : security.errors()) errors += (errors.empty() ? " " : "; ") + error;
    DebugLog("single sign-on failed, so the password is tried:%s", errors.c_str());
    return {};
  }
  // The server answers the token with the login's result, so a mechanism that wants more has to do without.
  if (!done) {
    DebugLog("single sign-on wants more than one token, so the password is tried");
    return {};
  }
  return SecretBytes(security.token().begin(), security.token().end());
}

bool Login::SendPassword(ByteView password) {
  CConnection& connection = services_.connection;
  const std::string& userName = services_.identity.userName;
  if (connection.passwordExchangeOffered()) {
    // The server proves the identity that its hello announced; a configuration may later name the server otherwise.
    exchangeSerial_ = services_.hello.serial;
    return exchange_.StartPasswordExchange(userName, exchangeSerial_, password);
  }
  // The password itself goes only to a server that we dialled, and only under an agreed key.
  if (connection.isExternal() || !connection.sealer().HasSendKey()) return false;
  return services_.requests.SendRequest(packet::kPlainLogin, BuildLoginDocument(userName, password), "login");
}

bool Login::OnPasswordExchange(const Packet& packet) {
  switch (exchange_.OnServerMessage(packet.payload)) {
    case PasswordExchange::Outcome::kConfirmed:
    case PasswordExchange::Outcome::kSuperseded: return true;
    case PasswordExchange::Outcome::kMalformed: return Fail(HXAPI_LOGIN_UNKNOWN);
    case PasswordExchange::Outcome::kWrongProof: return Fail(HXAPI_LOGIN_EXCHANGE_FAILED);
    case PasswordExchange::Outcome::kNotQueued: break;
  }
  return false;
}

bool Login::OnLoginResult(const Packet& packet) {
  const LoginResult result = ParseLoginResult(packet.payload, !services_.identity.directoryId.empty());
  const bool accepts = packet.status == 0;
  // The result of the exchange whose proof we sent ends it, even where a later one has begun meanwhile; an accepting
  // one that comes before the server has proved the password is no result of ours.
  const bool answersOurProof = exchange_.awaitsResult();
  exchange_.OnLoginResult();
  if (accepts && !answersOurProof && exchange_.awaitsProof()) {
    if (result.type <= 0) return Fail(HXAPI_LOGIN_EXCHANGE_FAILED);
  } else if (accepts) {
    accepted_ = true;
    if (result.directoryId) services_.identity.directoryId = *result.directoryId;
    if (result.role) services_.rights.ApplyLoginRole(*result.role);
  }

  const uint64_t epoch = services_.connection.epoch();
  const int32_t outcome = OutcomeOf(packet.status);
  const bool negotiated = method_ == Method::kNegotiated;
  if (!accepts) {
    DebugLog("the server refuses the login with status %d, outcome %d: %s", packet.status, outcome, MeaningOf(outcome));
  }
  if (result.type != kQuietLoginType) {
    OnConnectionEvent(HXAPI_EVENT_LOGIN, outcome + (negotiated ? HXAPI_LOGIN_NEGOTIATED : 0));
  }
  services_.events.NotifyRecord(HXAPI_EVENT_LOGIN_RESULT, outcome, HXAPI_LoginResult{result.type, negotiated});
  return accepts && (result.type > 0 || services_.connection.epoch() != epoch || RequestDocuments());
}

bool Login::RequestDocuments() {
  RequestSender& requests = services_.requests;
  // An empty audit record tells the server that this client writes its own.
  if (selfAuditing_) requests.Send(packet::kAuditRecord);
  return requests.Send(packet::kConfigRequest) && requests.Send(packet::kImmediateAction);
}

bool Login::Fail(int32_t outcome) {
  DebugLog("the login fails with outcome %d: %s", outcome, MeaningOf(outcome));
  OnConnectionEvent(HXAPI_EVENT_LOGIN, outcome + (method_ == Method::kNegotiated ? HXAPI_LOGIN_NEGOTIATED : 0));
  return false;
}

void Login::OnTick() {
  if (!accepted_ || !exchange_.hasSavedSecret() || !services_.connection.passwordExchangeOffered()) return;
  if (reauthenticationIntervalMs_ == 0) return;
  // An exchange whose answer has come runs to its result; the next one is due an interval after that, or after a
  // start that could not be queued, which is not retried at every tick while the queue stays full.
  if (exchange_.awaitsResult()) return;
  if (!exchange_.awaitsProof()) {
    if (HasElapsed(std::max(exchange_.endedMs(), exchange_.startedMs()), reauthenticationIntervalMs_)) {
      Reauthenticate();
    }
    return;
  }
  // An exchange that the server has left unanswered for a whole interval gives way to a new one, or a single lost
  // answer would end re-authentication for good. What the server sent and a host that polls seldom has yet to read
  // may hold the answer, so the exchange waits for that to be handled.
  if (HasElapsed(exchange_.startedMs(), reauthenticationIntervalMs_) && !services_.connection.HasUnreadData()) {
    Reauthenticate();
  }
}

void Login::Reauthenticate() { exchange_.StartPasswordExchange(services_.identity.userName, exchangeSerial_, {}); }

void Login::OnClosed() {
  exchange_.Abandon();
  exchangeSerial_.clear();
  accepted_ = false;
  helloTaken_ = false;
  // What was stored for this connection goes with it.
  ForgetStoredLogin();
}

}  // namespace hx
