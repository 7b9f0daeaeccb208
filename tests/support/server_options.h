#pragma once

#include <hxapi/rights.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/documents.h"
#include "support/key_agreement.h"

namespace hx::test {

inline constexpr const char* kUser = "operator";
inline constexpr const char* kPassword = "correct horse";
inline constexpr std::string_view kToken = "token of the operator";

struct Account {
  std::string user = kUser;
  std::string password = kPassword;
  int32_t role = HXAPI_ROLE_FULL_ADMIN;
  std::string token = std::string(kToken);
  /// When not empty, the login result names a directory user with this id.
  std::string directoryId = {};
  /// When not empty, a Kerberos token that names this principal logs the account in.
  std::string principal = {};
};

/// What a Server says and does by itself. Name the fields that differ: `Server server({.passwordExchange = false})`.
struct ServerOptions {
  std::vector<Account> accounts = {Account{}};
  /// Whole documents, sent as they are.
  std::string config = ConfigDocument();
  std::string status = Document();

  /// The hello's `Server` element: its serial, whether it announces SPAKE2, and further attributes.
  std::string serial = "HX-0042";
  bool passwordExchange = true;
  std::string helloAttributes = R"(Model="Loopback" Description="Loopback server")";
  std::string pointM = kDefaultPointM;
  std::string pointN = kDefaultPointN;
  /// When not empty, the key table with which the server checks Kerberos tokens.
  std::string keytab = {};

  /// False leaves a new connection in silence until Peer::OfferKey.
  bool offerKey = true;
  /// False keeps no requests, for long runs.
  bool recordRequests = true;
  /// True writes every byte by itself.
  bool singleBytes = false;
  /// When not 0, each connection ends after so many packets from the server, or with `hangUpWithinPacket` half-way
  /// through the last of them. Probes are not counted.
  size_t hangUpAfter = 0;
  bool hangUpWithinPacket = false;
  /// 0 takes a free port.
  uint16_t port = 0;
};

}  // namespace hx::test
