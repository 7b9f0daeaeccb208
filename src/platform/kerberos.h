#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace hx {

/// What a call into the Kerberos mechanism said. `major` and `minor` are the mechanism's own codes, for its words.
struct KerberosStatus {
  enum class Code { kComplete, kContinueNeeded, kCompleteNeeded, kCompleteAndContinue, kFailed };

  Code code = Code::kComplete;
  uint32_t major = 0;
  uint32_t minor = 0;

  bool failed() const { return code == Code::kFailed; }
};

/// The mechanism's words for a status; empty when it has none.
std::string KerberosStatusText(const KerberosStatus& status);

/// What a complete context provides, as bits.
enum KerberosAttribute : uint32_t {
  kKerberosDelegate = 0x1,
  kKerberosMutualAuth = 0x2,
  kKerberosReplayDetect = 0x4,
  kKerberosSequenceDetect = 0x8,
  kKerberosConfidentiality = 0x10,
  kKerberosIntegrity = 0x20,
};

/// One credential and one security context of the Kerberos mechanism, for one side of one exchange. Both go with the
/// object. Only confidentiality is asked of a context.
class KerberosSession {
 public:
  enum class Side { kInitiate, kAccept };

  /// A principal by name and realm. Without a password its credentials must be at hand already, in a ticket cache.
  struct Identity {
    std::string_view user;
    std::string_view realm;
    std::span<const uint8_t> password;
  };

  virtual ~KerberosSession() = default;

  /// The largest token that a step may send.
  virtual KerberosStatus MaxTokenSize(uint32_t& size) = 0;
  /// Acquires the credentials of `identity`; without one, those of the logged-on user, or on the accepting side the
  /// keys of `principal` (any principal of the key table when it is empty).
  virtual KerberosStatus AcquireCredentials(const Identity* identity, std::string_view principal) = 0;
  virtual KerberosStatus CredentialName(std::string& name) = 0;
  /// Starts or continues the context with the peer's token, empty at first, and gives the token for the peer. The
  /// initiating side names its peer's principal in `target`.
  virtual KerberosStatus Step(std::string_view target, std::span<const uint8_t> input, std::vector<uint8_t>& output,
                              uint32_t& attributes) = 0;
  virtual KerberosStatus CompleteToken(std::vector<uint8_t>& token) = 0;

  // What a complete context is.
  virtual KerberosStatus Mechanism(std::string& name) = 0;
  virtual KerberosStatus Names(std::string& client, std::string& server) = 0;
  virtual KerberosStatus CheckSizes() = 0;
  /// Seconds since 1970; 0 for what is not known.
  virtual KerberosStatus Lifetime(int64_t& start, int64_t& expiry) = 0;
};

/// A session with the system's mechanism, MIT GSSAPI.
std::unique_ptr<KerberosSession> OpenKerberosSession(KerberosSession::Side side);

/// For tests: makes OpenKerberosSession call `open` throughout the process. Null restores the system's mechanism.
void ReplaceKerberos(std::unique_ptr<KerberosSession> (*open)(KerberosSession::Side side));

}  // namespace hx
