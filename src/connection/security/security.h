#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/bytes.h"
#include "core/secret.h"
#include "platform/kerberos.h"

namespace hx {

/// One side of one Kerberos exchange: its credentials and its context, and in words what went wrong. It serves one
/// login and holds the password only until Close.
class CSecurity {
 public:
  CSecurity() = default;
  CSecurity(const CSecurity&) = delete;
  CSecurity& operator=(const CSecurity&) = delete;
  ~CSecurity() { Close(); }

  /// Acquires credentials. The initiating side names `user` in `domain`, whose upper-case form is the realm, with
  /// `password`; with all three empty it takes those of the logged-on user. The accepting side takes the keys of
  /// `principal`. A `principal` left empty is that of `host`.
  bool Open(std::string_view host, std::string_view domain, std::string_view user, ByteView password, bool accepting,
            std::string_view principal);

  /// Runs one step of the context with the peer's token, which is empty at first. Then token() is the next token for
  /// the peer, and `done` tells whether the context is complete.
  bool Negotiate(ByteView input, bool& done);

  /// Returns to the state before Open. Always true.
  bool Close();

  /// Appends the message and a line with the words of `status`.
  void AddError(std::string_view message, const KerberosStatus& status);

  bool hasContext() const { return hasContext_; }
  const Bytes& token() const { return token_; }
  /// What failed since the last Open or Negotiate.
  const std::vector<std::string>& errors() const { return errors_; }
  /// The peer's principal: as asked for, and once the context is complete as the mechanism names it.
  const std::string& targetName() const { return targetName_; }
  const std::string& clientName() const { return clientName_; }
  const std::string& domain() const { return domain_; }
  const std::string& mechanism() const { return mechanism_; }
  /// What the complete context provides, as "{ <NAME>  <NAME> }".
  const std::string& attributes() const { return attributes_; }
  int64_t contextStart() const { return contextStart_; }
  int64_t contextExpiry() const { return contextExpiry_; }

 private:
  bool Describe(uint32_t attributes);

  std::unique_ptr<KerberosSession> session_;
  bool hasCredentials_ = false;
  bool hasContext_ = false;
  bool accepting_ = false;
  Bytes token_;
  std::string user_;
  SecretBytes password_;
  std::string domain_;
  std::string targetName_;
  std::string clientName_;
  std::vector<std::string> errors_;
  std::string mechanism_;
  std::string attributes_;
  int64_t contextStart_ = 0;
  int64_t contextExpiry_ = 0;
};

/// The principal of this system's server on `host`.
std::string BuildServicePrincipalName(std::string_view host);

/// The principal whose ticket the logged-on user holds; empty unless it has a realm.
std::string GetCurrentUserPrincipal();

}  // namespace hx
