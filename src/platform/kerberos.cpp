/*
 * Runs one side of a Kerberos exchange over GSSAPI. Credentials are acquired first, Step is then
 * repeated with the peer's tokens while the status says kContinueNeeded, and the queries about
 * mechanism, names, sizes and lifetime read the context that those steps built. StatusOf turns
 * GSSAPI's codes into a KerberosStatus, and small owner types release names and buffers on every
 * return path. Sessions come from a process-wide function pointer, so a replacement affects only
 * those opened after it.
 */
#include "platform/kerberos.h"

#include <gssapi/gssapi.h>
#include <gssapi/gssapi_ext.h>
#include <gssapi/gssapi_krb5.h>

#include <atomic>
#include <utility>

#include "platform/clock.h"

namespace hx {
namespace {

/// A bound of our own: the mechanism makes tokens of any size, and one travels in a packet.
constexpr uint32_t kMaxTokenSize = 64 * 1024;

// Step reports just the flags listed here and drops the others. A context with GSS_C_MUTUAL_FLAG
// and GSS_C_INTEG_FLAG gives 0x2 | 0x20 = 0x22.
constexpr std::pair<OM_uint32, uint32_t> kAttributes[] = {
    {GSS_C_DELEG_FLAG, kKerberosDelegate},       {GSS_C_MUTUAL_FLAG, kKerberosMutualAuth},
    {GSS_C_REPLAY_FLAG, kKerberosReplayDetect},  {GSS_C_SEQUENCE_FLAG, kKerberosSequenceDetect},
    {GSS_C_CONF_FLAG, kKerberosConfidentiality}, {GSS_C_INTEG_FLAG, kKerberosIntegrity},
};

// Errors are tested first, because a major code can carry supplementary bits such as
// GSS_S_CONTINUE_NEEDED beside an error. kCompleteNeeded and kCompleteAndContinue never come from
// here.
KerberosStatus StatusOf(OM_uint32 major, OM_uint32 minor) {
  using enum KerberosStatus::Code;
  if (GSS_ERROR(major)) return {kFailed, major, minor};
  return {(major & GSS_S_CONTINUE_NEEDED) != 0 ? kContinueNeeded : kComplete, major, minor};
}

/// A buffer that the mechanism filled, and frees.
struct OwnedBuffer : gss_buffer_desc {
  OwnedBuffer() : gss_buffer_desc{0, nullptr} {}
  // A copy would release the same memory a second time.
  OwnedBuffer(const OwnedBuffer&) = delete;
  OwnedBuffer& operator=(const OwnedBuffer&) = delete;
  ~OwnedBuffer() {
    OM_uint32 minor = 0;
    gss_release_buffer(&minor, this);
  }
  // The view ends with this buffer, so whoever keeps the text must copy it, as Display and
  // AppendText do.
  std::string_view text() const { return {static_cast<const char*>(value), length}; }
};

class OwnedName {
 public:
  OwnedName() = default;
  OwnedName(const OwnedName&) = delete;
  OwnedName& operator=(const OwnedName&) = delete;
  ~OwnedName() {
    OM_uint32 minor = 0;
    gss_release_name(&minor, &name_);
  }
  // For a call that fills the name. It overwrites the handle without releasing it, so pass it only
  // while the name is still empty.
  gss_name_t* out() { return &name_; }
  gss_name_t get() const { return name_; }

 private:
  gss_name_t name_ = GSS_C_NO_NAME;
};

// Copies nothing: the bytes must outlive the descriptor, which must never go to
// gss_release_buffer. The cast is there because gss_buffer_desc has no const form; the calls here
// only read such input.
gss_buffer_desc BufferOver(std::span<const uint8_t> bytes) {
  return {bytes.size(), const_cast<uint8_t*>(bytes.data())};
}

gss_buffer_desc BufferOver(std::string_view text) { return {text.size(), const_cast<char*>(text.data())}; }

KerberosStatus ImportPrincipal(std::string_view principal, OwnedName& name) {
  gss_buffer_desc text = BufferOver(principal);
  OM_uint32 minor = 0;
  return StatusOf(gss_import_name(&minor, &text, GSS_KRB5_NT_PRINCIPAL_NAME, name.out()), minor);
}

KerberosStatus Display(gss_name_t name, std::string& text) {
  OwnedBuffer buffer;
  OM_uint32 minor = 0;
  const KerberosStatus status = StatusOf(gss_display_name(&minor, name, &buffer, nullptr), minor);
  if (!status.failed()) text = buffer.text();
  return status;
}

// GSSAPI hands out one message per call and keeps its place in `context`, which returns to 0 after
// the last. Messages are joined with "; ", also to what `text` held before. An error ends the loop
// and keeps what was gathered.
void AppendText(OM_uint32 code, int type, std::string& text) {
  OM_uint32 context = 0;
  do {
    OwnedBuffer message;
    OM_uint32 minor = 0;
    if (GSS_ERROR(gss_display_status(&minor, code, type, GSS_C_NO_OID, &context, &message))) return;
    if (!text.empty()) text += "; ";
    text += message.text();
  } while (context != 0);
}

class GssSession final : public KerberosSession {
 public:
  explicit GssSession(Side side) : side_(side) {}
  GssSession(const GssSession&) = delete;
  GssSession& operator=(const GssSession&) = delete;
  // Both calls accept handles that were never filled, so a session may be dropped at any stage.
  ~GssSession() override {
    OM_uint32 minor = 0;
    gss_delete_sec_context(&minor, &context_, GSS_C_NO_BUFFER);
    gss_release_cred(&minor, &credentials_);
  }

  KerberosStatus MaxTokenSize(uint32_t& size) override {
    size = kMaxTokenSize;
    return {};
  }

  KerberosStatus AcquireCredentials(const Identity* identity, std::string_view principal) override {
    gss_OID_desc mechanism = *gss_mech_krb5;
    gss_OID_set_desc mechanisms{1, &mechanism};
    const gss_cred_usage_t usage = side_ == Side::kInitiate ? GSS_C_INITIATE : GSS_C_ACCEPT;
    const std::string principalName =
        identity ? std::string(identity->user).append("@").append(identity->realm) : std::string(principal);
    OwnedName name;
    if (!principalName.empty()) {
      if (const KerberosStatus status = ImportPrincipal(principalName, name); status.failed()) return status;
    }
    OM_uint32 minor = 0;
    // An empty password counts as none, and the call below then looks for credentials that exist
    // already.
    if (identity && !identity->password.empty()) {
      gss_buffer_desc password = BufferOver(identity->password);
      return StatusOf(gss_acquire_cred_with_password(&minor, name.get(), &password, GSS_C_INDEFINITE, &mechanisms,
                                                     usage, &credentials_, nullptr, nullptr),
                      minor);
    }
    return StatusOf(
        gss_acquire_cred(&minor, name.get(), GSS_C_INDEFINITE, &mechanisms, usage, &credentials_, nullptr, nullptr),
        minor);
  }

  KerberosStatus CredentialName(std::string& text) override {
    OwnedName name;
    OM_uint32 minor = 0;
    const KerberosStatus status =
        StatusOf(gss_inquire_cred(&minor, credentials_, name.out(), nullptr, nullptr, nullptr), minor);
    return status.failed() ? status : Display(name.get(), text);
  }

  // `context_` goes in and out of the GSSAPI call: the first step creates it and later ones
  // continue it, so one session serves one exchange. If the target cannot be imported, `output`
  // and `attributes` keep their old values.
  KerberosStatus Step(std::string_view target, std::span<const uint8_t> input, std::vector<uint8_t>& output,
                      uint32_t& attributes) override {
    gss_buffer_desc in = BufferOver(input);
    OwnedBuffer out;
    OM_uint32 flags = 0;
    OM_uint32 minor = 0;
    OM_uint32 major = 0;
    if (side_ == Side::kInitiate) {
      OwnedName peer;
      if (const KerberosStatus status = ImportPrincipal(target, peer); status.failed()) return status;
      // The first step has no peer token yet, which GSSAPI expects as GSS_C_NO_BUFFER.
      major = gss_init_sec_context(&minor, credentials_, &context_, peer.get(), gss_mech_krb5, GSS_C_CONF_FLAG, 0,
                                   GSS_C_NO_CHANNEL_BINDINGS, input.empty() ? GSS_C_NO_BUFFER : &in, nullptr, &out,
                                   &flags, nullptr);
    } else {
      major = gss_accept_sec_context(&minor, &context_, credentials_, &in, GSS_C_NO_CHANNEL_BINDINGS, nullptr, nullptr,
                                     &out, &flags, nullptr, nullptr);
    }
    // Holds the mechanism to the size that MaxTokenSize announced. The oversized token is released
    // with `out` and never reaches the caller.
    if (out.length > kMaxTokenSize) return StatusOf(GSS_S_FAILURE, 0);
    const auto* bytes = static_cast<const uint8_t*>(out.value);
    // This happens before the status is looked at, so a token that the mechanism made along with
    // an error still reaches the caller. Without a token the range is empty and clears `output`.
    output.assign(bytes, bytes + out.length);
    attributes = 0;
    for (const auto& [flag, attribute] : kAttributes) attributes |= (flags & flag) != 0 ? attribute : 0;
    return StatusOf(major, minor);
  }

  // Nothing to do, since StatusOf never asks for a completion.
  KerberosStatus CompleteToken(std::vector<uint8_t>& /*token*/) override { return {}; }

  KerberosStatus Mechanism(std::string& name) override {
    gss_OID mechanism = GSS_C_NO_OID;
    OM_uint32 minor = 0;
    const KerberosStatus status = StatusOf(
        gss_inquire_context(&minor, context_, nullptr, nullptr, nullptr, &mechanism, nullptr, nullptr, nullptr), minor);
    if (status.failed()) return status;
    // The OID belongs to the mechanism and is not released here. One other than Kerberos is named
    // by its OID in text form.
    if (gss_oid_equal(mechanism, gss_mech_krb5)) {
      name = "Kerberos";
      return status;
    }
    OwnedBuffer text;
    const KerberosStatus converted = StatusOf(gss_oid_to_str(&minor, mechanism, &text), minor);
    if (!converted.failed()) name = text.text();
    return converted;
  }

  // The first failure ends the chain and is returned. `client` may be set by then, while `server`
  // is not.
  KerberosStatus Names(std::string& client, std::string& server) override {
    OwnedName source;
    OwnedName target;
    OM_uint32 minor = 0;
    KerberosStatus status = StatusOf(
        gss_inquire_context(&minor, context_, source.out(), target.out(), nullptr, nullptr, nullptr, nullptr, nullptr),
        minor);
    if (!status.failed()) status = Display(source.get(), client);
    if (!status.failed()) status = Display(target.get(), server);
    return status;
  }

  // Asks how much plain text fits in an encrypted message of kMaxTokenSize bytes. The answer is
  // discarded: only whether the context can tell matters.
  KerberosStatus CheckSizes() override {
    OM_uint32 largest = 0;
    OM_uint32 minor = 0;
    return StatusOf(gss_wrap_size_limit(&minor, context_, 1, GSS_C_QOP_DEFAULT, kMaxTokenSize, &largest), minor);
  }

  KerberosStatus Lifetime(int64_t& start, int64_t& expiry) override {
    OM_uint32 seconds = 0;
    OM_uint32 minor = 0;
    const KerberosStatus status = StatusOf(
        gss_inquire_context(&minor, context_, nullptr, nullptr, &seconds, nullptr, nullptr, nullptr, nullptr), minor);
    if (status.failed()) return status;
    // The mechanism tells how long the context has left, from now.
    start = UtcSeconds();
    // With 600 seconds left at 1000, the expiry is 1600. The sum is made in 64 bits and cannot
    // wrap. `start` is the time of this call, not that of the ticket's issue.
    expiry = seconds == GSS_C_INDEFINITE ? 0 : start + seconds;
    return status;
  }

 private:
  const Side side_;
  gss_cred_id_t credentials_ = GSS_C_NO_CREDENTIAL;
  gss_ctx_id_t context_ = GSS_C_NO_CONTEXT;
};

std::unique_ptr<KerberosSession> OpenGssSession(KerberosSession::Side side) {
  return std::make_unique<GssSession>(side);
}

// Atomic, so that one thread may replace it while another opens a session.
std::atomic<std::unique_ptr<KerberosSession> (*)(KerberosSession::Side)> openSession = OpenGssSession;

}  // namespace

std::string KerberosStatusText(const KerberosStatus& status) {
  std::string text;
  AppendText(status.major, GSS_C_GSS_CODE, text);
  // A minor code of 0 has nothing to explain, and its text would only blur the major code's.
  if (status.minor != 0) AppendText(status.minor, GSS_C_MECH_CODE, text);
  return text;
}

std::unique_ptr<KerberosSession> OpenKerberosSession(KerberosSession::Side side) { return openSession.load()(side); }

void ReplaceKerberos(std::unique_ptr<KerberosSession> (*open)(KerberosSession::Side side)) {
  openSession = open ? open : OpenGssSession;
}

}  // namespace hx
