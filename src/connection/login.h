#pragma once

#include <string>
#include <string_view>

#include "connection/packet.h"
#include "connection/password_exchange.h"
#include "core/secret.h"

namespace hx {

struct Services;

/// Hello and login. The host stores its credentials; the server's hello decides how they are sent; the login result
/// sets the user's rights and asks for the server's documents.
///
/// The handlers return false to end the connection.
class Login {
 public:
  explicit Login(Services& services);

  // Each starts afresh: nothing of the last user remains.
  void StoreLogin(std::string_view user, std::string_view password);
  void StoreLoginToken(ByteView token);

  /// False while a packet is being handled, unless the handle is non-blocking.
  bool CanWait() const;
  /// Whether a login stored now can be sent: the connection is open, and its hello has not been handled. A login from
  /// inside the hello's event is still in time.
  bool TakesLogin() const;
  /// Drives the connection until the login is complete or its time-out has passed. A login that it could not send is
  /// forgotten.
  bool WaitForLogin();

  /// Without the document it is a keep-alive.
  bool SendClientHello(bool withDocument);

  bool OnServerHello(const Packet& packet);
  bool OnPasswordExchange(const Packet& packet);
  bool OnLoginResult(const Packet& packet);
  /// Raises a connection event, after ending the wait where that event completes the login.
  void OnConnectionEvent(int32_t code, int32_t value);
  /// Repeats the password exchange when it is due.
  void OnTick();
  void OnClosed();

  void SetTimeoutMs(uint64_t timeoutMs) { timeoutMs_ = timeoutMs; }
  /// It also bounds the wait of a search.
  uint64_t timeoutMs() const { return timeoutMs_; }
  /// 0 switches re-authentication off.
  void SetReauthenticationIntervalMs(uint64_t intervalMs) { reauthenticationIntervalMs_ = intervalMs; }
  void SetSelfAuditing(bool on) { selfAuditing_ = on; }
  bool selfAuditing() const { return selfAuditing_; }
  /// True from a login with a password until the server's hello has taken it, the login has failed or the connection
  /// has closed.
  bool holdsPassword() const { return !password_.empty(); }

 private:
  enum class Method { kNone, kPassword, kNegotiated };

  void ForgetLastUser();
  /// Drops the credentials of a login that has not been sent, and the login with them.
  void ForgetStoredLogin();
  bool SendStoredLogin(ByteView password);
  /// The token of a single sign-on as the stored user, or nothing when there is none.
  SecretBytes NegotiateLogin(ByteView password) const;
  bool SendPassword(ByteView password);
  bool RequestDocuments();
  void Reauthenticate();
  bool Fail(int32_t outcome);

  Services& services_;
  PasswordExchange exchange_;

  Method method_ = Method::kNone;
  bool sent_ = false;
  /// A user name has been given at some time. Without one, a login waits only for the server's hello.
  bool named_ = false;
  SecretBytes password_;
  SecretBytes token_;

  /// The server's hello on this connection has been handled.
  bool helloTaken_ = false;
  /// The server accepted a login on this connection. It stays so while the password exchange is repeated.
  bool accepted_ = false;
  bool waiting_ = false;
  uint64_t timeoutMs_ = 10'000;
  uint64_t reauthenticationIntervalMs_ = 3'600'000;
  /// The server's serial as its hello on this connection gave it: the identity that each exchange proves.
  std::string exchangeSerial_;

  bool selfAuditing_ = false;
};

}  // namespace hx
