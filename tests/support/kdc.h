// A Kerberos realm of its own for a test, and the server's side of a Kerberos login.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "support/environment.h"

namespace hx::test {

/// Debian's krb5kdc, run in a temporary folder on a loopback port. While it lives, the Kerberos settings of the process
/// point at it alone, with a ticket cache of their own.
class Kdc {
 public:
  static constexpr const char* kRealm = "HXAPI.TEST";

  struct User {
    std::string name;
    std::string password;
  };

  /// Creates the realm with the users and the services, whose keys go to keytab(), and starts the KDC. Throws
  /// std::runtime_error, saying why, when it cannot.
  Kdc(const std::vector<User>& users, const std::vector<std::string>& services);
  Kdc(const Kdc&) = delete;
  Kdc& operator=(const Kdc&) = delete;
  ~Kdc();

  const std::string& keytab() const { return keytab_; }

  /// Gets the user's ticket into the process's cache, as a user does who logs on to the machine.
  void LogOn(const User& user) const;

 private:
  void Configure(uint16_t port) const;
  bool Start(uint16_t port);
  /// Runs a tool of the realm; when it fails, what the tools and the KDC logged is in the exception.
  void Run(const std::vector<std::string>& command) const;
  std::string Log() const;

  TempFolder folder_;
  std::string keytab_;
  std::vector<std::unique_ptr<ScopedEnv>> settings_;
  pid_t kdc_ = -1;
};

/// Settings that point the process's Kerberos at a realm whose KDC does not answer.
class UnreachableRealm {
 public:
  UnreachableRealm();

 private:
  TempFolder folder_;
  std::vector<std::unique_ptr<ScopedEnv>> settings_;
};

/// The principal that a Kerberos token names, when the keys in `keytab` accept it; empty otherwise.
std::string AcceptKerberosToken(const std::string& keytab, std::string_view token);

}  // namespace hx::test
