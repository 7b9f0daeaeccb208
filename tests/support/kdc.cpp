/*
 * Sets up a private Kerberos realm from the system's own tools and checks tokens against its keys.
 * The Kdc constructor works in a fixed order: environment, configuration, database, principals,
 * then the daemon, since each step reads what the earlier ones left in the temporary folder.
 * Environment guards keep the process and its child programs on that folder, and the tools' output
 * goes to a log that is added to exceptions. AcceptKerberosToken stands apart and needs only a
 * keytab and a token.
 */
#include "support/kdc.h"

#include <gssapi/gssapi.h>
#include <gssapi/gssapi_ext.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <thread>

#include "support/link.h"
#include "support/process.h"

namespace hx::test {
namespace {

using namespace std::chrono_literals;

constexpr auto kStartTime = 10s;

/// An ordinary user's search path lacks the administrator's tools.
std::string Tool(const std::string& name) {
  // Without an executable there, the bare name is returned and left to the search path.
  const std::string administrators = "/usr/sbin/" + name;
  return access(administrators.c_str(), X_OK) == 0 ? administrators : name;
}

/// A port that nothing on loopback listens on now.
uint16_t FreeLoopbackPort() { return LocalPort(ListenOn(0).get()); }

std::string ClientSettings(uint16_t port) {
  // TCP only, and no name service: the realm is where it is said to be.
  return std::string("[libdefaults]\n  default_realm = ") + Kdc::kRealm +
         "\n  dns_lookup_kdc = false\n  dns_lookup_realm = false\n  rdns = false\n  udp_preference_limit = 1\n"
         "[realms]\n  " +
         Kdc::kRealm + " = {\n    kdc = 127.0.0.1:" + std::to_string(port) + "\n  }\n";
}

void PointKerberosAt(const TempFolder& folder, std::vector<std::unique_ptr<ScopedEnv>>& settings) {
  const std::pair<const char*, std::string> variables[] = {
      {"KRB5_CONFIG", folder / "krb5.conf"},
      {"KRB5_KDC_PROFILE", folder / "kdc.conf"},
      {"KRB5CCNAME", "FILE:" + folder / "tickets"},
      {"KRB5_KTNAME", "FILE:" + folder / "keytab"},
      {"KRB5RCACHETYPE", "none"},
  };
  // Each guard lives in the owner's vector, so the old settings come back when the owner goes. The
  // owners declare the folder before the vector, so the variables are restored before the folder
  // is removed.
  for (const auto& [name, value] : variables) settings.push_back(std::make_unique<ScopedEnv>(name, value.c_str()));
}

}  // namespace

Kdc::Kdc(const std::vector<User>& users, const std::vector<std::string>& services) : keytab_(folder_ / "keytab") {
  PointKerberosAt(folder_, settings_);
  // The tools below need the configuration files for the realm and its database. The port does not
  // matter yet, as no daemon runs, and it is chosen anew for each start.
  Configure(FreeLoopbackPort());
  // The -s option stashes the master key in a file, so krb5kdc can open the database without
  // asking for it.
  Run({Tool("kdb5_util"), "-r", kRealm, "create", "-s", "-P", "master key of the test realm"});
  const auto admin = [&](const std::string& query) { Run({Tool("kadmin.local"), "-r", kRealm, "-q", query}); };
  for (const User& user : users) admin("addprinc -pw \"" + user.password + "\" " + user.name);
  for (const std::string& service : services) {
    admin("addprinc -randkey " + service);
    // The service's random key is known to nobody, so it has to be exported to the keytab for a
    // server to accept tickets with it.
    admin("ktadd -k " + keytab_ + " " + service);
  }
  // The port may have been taken meanwhile.
  for (int attempt = 0; attempt < 3; ++attempt) {
    const uint16_t port = FreeLoopbackPort();
    // Clients and daemon must agree on the port, so both files are rewritten before each attempt.
    Configure(port);
    if (Start(port)) return;
  }
  throw std::runtime_error("krb5kdc did not start\n" + Log());
}

Kdc::~Kdc() {
  if (kdc_ < 0) return;
  kill(kdc_, SIGTERM);
  // Waiting reaps the child and makes sure that it has stopped writing before the folder member is
  // destroyed.
  waitpid(kdc_, nullptr, 0);
}

void Kdc::Configure(uint16_t port) const {
  const std::string address = "127.0.0.1:" + std::to_string(port);
  WriteWholeFile(folder_ / "krb5.conf", ClientSettings(port));
  WriteWholeFile(folder_ / "kdc.conf",
                 "[kdcdefaults]\n  kdc_listen = " + address + "\n  kdc_tcp_listen = " + address + "\n[realms]\n  " +
                     kRealm + " = {\n    database_name = " + folder_ / "principals" +
                     "\n    key_stash_file = " + folder_ / "stash" + "\n    acl_file = " + folder_ / "acl" +
                     "\n  }\n[logging]\n  kdc = FILE:" + folder_ / "kdc.log" + "\n");
}

bool Kdc::Start(uint16_t port) {
  // The -n option keeps krb5kdc in the foreground, so this process number stays that of the daemon
  // itself.
  kdc_ = StartProgram({Tool("krb5kdc"), "-n", "-r", kRealm}, folder_ / "tools.log");
  const auto deadline = std::chrono::steady_clock::now() + kStartTime;
  while (std::chrono::steady_clock::now() < deadline) {
    if (waitpid(kdc_, nullptr, WNOHANG) == kdc_) {
      // The child is already reaped here, and its number may be reused, so the destructor must not
      // signal it.
      kdc_ = -1;
      return false;
    }
    try {
      // A successful connection is the sign of readiness. Until the daemon listens, ConnectTo
      // throws and the loop tries again after 10 ms, for at most about kStartTime.
      ConnectTo(port);
      return true;
    } catch (const std::system_error&) {
      std::this_thread::sleep_for(10ms);
    }
  }
  return false;
}

void Kdc::Run(const std::vector<std::string>& command) const {
  try {
    RunProgram(command, folder_ / "tools.log");
  } catch (const std::runtime_error& failure) {
    throw std::runtime_error(failure.what() + ("\n" + Log()));
  }
}

std::string Kdc::Log() const {
  std::string log;
  for (const char* name : {"tools.log", "kdc.log"}) {
    // A log that cannot be read is skipped: kdc.log, for one, does not exist while the database is
    // still being made.
    try {
      log += ReadWholeFile(folder_.path() / name);
    } catch (const std::runtime_error&) {
    }
  }
  return log;
}

void Kdc::LogOn(const User& user) const {
  const std::string keys = folder_ / (user.name + ".keytab");
  // By default ktadd gives the principal new random keys, which would make the user's password
  // useless. With -norandkey the existing keys are exported, and kinit can use them without a
  // prompt.
  Run({Tool("kadmin.local"), "-r", kRealm, "-q", "ktadd -norandkey -k " + keys + " " + user.name});
  Run({"kinit", "-k", "-t", keys, user.name});
}

UnreachableRealm::UnreachableRealm() {
  PointKerberosAt(folder_, settings_);
  // The port was free a moment ago and nothing is started on it, so a connection to it should be
  // refused at once.
  WriteWholeFile(folder_ / "krb5.conf", ClientSettings(FreeLoopbackPort()));
}

std::string AcceptKerberosToken(const std::string& keytab, std::string_view token) {
  OM_uint32 minor = 0;
  // The keytab is named in a credential store for this one call, so KRB5_KTNAME does not have to
  // point at it.
  gss_key_value_element_desc element{"keytab", keytab.c_str()};
  const gss_key_value_set_desc store{1, &element};
  gss_cred_id_t credentials = GSS_C_NO_CREDENTIAL;
  if (GSS_ERROR(gss_acquire_cred_from(&minor, GSS_C_NO_NAME, GSS_C_INDEFINITE, GSS_C_NO_OID_SET, GSS_C_ACCEPT, &store,
                                      &credentials, nullptr, nullptr))) {
    return {};
  }
  gss_ctx_id_t context = GSS_C_NO_CONTEXT;
  gss_buffer_desc input{token.size(), const_cast<char*>(token.data())};
  gss_buffer_desc output{};
  gss_name_t client = GSS_C_NO_NAME;
  std::string name;
  // Only a context completed by this single token counts. If another round is needed, the name
  // stays empty, as it does for a refusal.
  if (gss_accept_sec_context(&minor, &context, credentials, &input, GSS_C_NO_CHANNEL_BINDINGS, &client, nullptr,
                             &output, nullptr, nullptr, nullptr) == GSS_S_COMPLETE) {
    gss_buffer_desc text{};
    if (!GSS_ERROR(gss_display_name(&minor, client, &text, nullptr)))
      name.assign(static_cast<char*>(text.value), text.length);
    gss_release_buffer(&minor, &text);
  }
  // These run on success and failure alike. The GSS-API accepts its empty buffers and null handles
  // here, so no step has to be tracked.
  gss_release_buffer(&minor, &output);
  gss_release_name(&minor, &client);
  gss_delete_sec_context(&minor, &context, GSS_C_NO_BUFFER);
  gss_release_cred(&minor, &credentials);
  return name;
}

}  // namespace hx::test
