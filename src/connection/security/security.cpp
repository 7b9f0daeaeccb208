/*
 * Drives a Kerberos session from credentials to a complete context, for the initiating or the
 * accepting side. Open creates the session, acquires credentials and settles the target name.
 * Negotiate then runs once for each token from the peer until it reports done, and its last step
 * has Describe record the names, flags and lifetime. Failures come back as false with their text
 * in the error list, which Open and Negotiate both start afresh. The greatest token size is shared
 * by all objects in the process.
 */
#include "connection/security/security.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <new>

#include "core/text.h"

namespace hx {
namespace {

/// Asked of the mechanism once for the process.
std::atomic<uint32_t> maxTokenSize{0};

struct AttributeName {
  uint32_t attribute;
  const char* initiating;
  const char* accepting;
};

// The order here is the order in which the names appear in attributes().
constexpr AttributeName kAttributeNames[] = {
    {kKerberosConfidentiality, " <ISC_REQ_CONFIDENTIALITY> ", " <ASC_REQ_CONFIDENTIALITY> "},
    {kKerberosDelegate, " <ISC_REQ_DELEGATE> ", " <ASC_REQ_DELEGATE> "},
    {kKerberosIntegrity, " <ISC_REQ_INTEGRITY> ", " <ASC_REQ_INTEGRITY> "},
    {kKerberosMutualAuth, " <ISC_REQ_MUTUAL_AUTH> ", " <ASC_REQ_MUTUAL_AUTH> "},
    {kKerberosReplayDetect, " <ISC_REQ_REPLAY_DETECT> ", " <ASC_REQ_REPLAY_DETECT> "},
    {kKerberosSequenceDetect, " <ISC_REQ_SEQUENCE_DETECT> ", " <ASC_REQ_SEQUENCE_DETECT> "},
};

std::string StatusText(const KerberosStatus& status) {
  std::string text = KerberosStatusText(status);
  if (!text.empty()) return text;
  // Without words for the status, its major code is shown: 0xd0000 reads 0x000d0000. That takes
  // ten characters and the terminator, so 16 bytes are enough.
  char number[16];
  std::snprintf(number, sizeof number, "0x%08" PRIx32, status.major);
  return number;
}

}  // namespace

std::string BuildServicePrincipalName(std::string_view host) { return "HXDVR/" + std::string(host); }

std::string GetCurrentUserPrincipal() {
  const auto session = OpenKerberosSession(KerberosSession::Side::kInitiate);
  std::string name;
  // A failure and a name without a realm both come out as the empty string.
  if (session->AcquireCredentials(nullptr, {}).failed() || session->CredentialName(name).failed()) return {};
  return name.find('@') == std::string::npos ? std::string() : name;
}

bool CSecurity::Open(std::string_view host, std::string_view domain, std::string_view user, ByteView password,
                     bool accepting, std::string_view principal) {
  Close();
  accepting_ = accepting;
  if (!accepting) {
    user_ = user;
    password_.assign(password.begin(), password.end());
    domain_ = domain;
  }
  const KerberosSession::Side side = accepting ? KerberosSession::Side::kAccept : KerberosSession::Side::kInitiate;
  session_ = OpenKerberosSession(side);

  // Zero stands for not yet asked. Two first logins at once may both ask; the atomic keeps their
  // stores from being a data race.
  if (maxTokenSize == 0) {
    uint32_t size = 0;
    if (const KerberosStatus status = session_->MaxTokenSize(size); status.failed()) {
      AddError("CSecurity::Open - Failed to query max token size.", status);
      return false;
    }
    maxTokenSize = size;
  }

  const std::string realm = ToUpper(domain_);
  const KerberosSession::Identity identity{user_, realm, password_};
  // A domain alone names nobody: with user and password empty, a null identity is passed.
  const bool named = !user_.empty() || !password_.empty();
  const std::string ownPrincipal = principal.empty() ? BuildServicePrincipalName(host) : std::string(principal);
  // Only the accepting side passes its principal here. For the initiating side ownPrincipal is the
  // server's name and becomes the target below.
  const KerberosStatus acquired =
      session_->AcquireCredentials(named ? &identity : nullptr, accepting ? ownPrincipal : std::string());
  if (acquired.failed()) {
    AddError("CSecurity::Open - Failed to acquire credentials.", acquired);
    return false;
  }

  std::string name;
  if (session_->CredentialName(name).failed()) {
    errors_.emplace_back("CSecurity::Open - Failed to get credential name package.");
    return false;
  }
  if (name.empty()) {
    errors_.emplace_back("CSecurity::Open - Failed to get valid credential name.");
    return false;
  }
  const size_t at = name.find('@');
  if (at == std::string::npos) {
    errors_.emplace_back("CSecurity::Open - Failed to get valid domain from credential name.");
    return false;
  }
  // The realm of the acquired credentials replaces the domain that was asked for: user@REALM
  // leaves REALM.
  if (!accepting) domain_ = name.substr(at + 1);

  // Set only after every check above, so that Negotiate refuses to run after an Open that failed.
  hasCredentials_ = true;
  targetName_ = ownPrincipal;
  // Like the user, the server is looked for in the realm of the user's credentials unless it names its own.
  if (!accepting && targetName_.find('@') == std::string::npos) targetName_ += "@" + domain_;
  return true;
}

bool CSecurity::Negotiate(ByteView input, bool& done) {
  using enum KerberosStatus::Code;
  done = false;
  errors_.clear();
  token_.clear();
  try {
    token_.reserve(maxTokenSize);
  } catch (const std::bad_alloc&) {
    errors_.emplace_back("CSecurity::Negotiate - Failed to allocate token buffer.");
    return false;
  }

  const char* failure = accepting_ ? "CSecurity::Negotiate - Failed to accept context."
                                   : "CSecurity::Negotiate - Failed to initialize context.";
  // Also guards the use of session_ below, which is null before Open and after Close.
  if (!hasCredentials_) {
    AddError(failure, {.code = kFailed});
    return false;
  }
  uint32_t attributes = 0;
  const KerberosStatus status = session_->Step(targetName_, input, token_, attributes);
  if (status.failed()) {
    AddError(failure, status);
    return false;
  }
  // True from the first step that succeeds, so hasContext() does not mean that the context is
  // complete; `done` tells that.
  hasContext_ = true;
  if (status.code == kCompleteNeeded || status.code == kCompleteAndContinue) {
    // Has to come before the caller reads token(), since it works on the token about to be sent.
    if (const KerberosStatus completed = session_->CompleteToken(token_); completed.failed()) {
      AddError("CSecurity::Negotiate - Failed to complete token.", completed);
      return false;
    }
  }
  // Of the two codes that need CompleteToken, kCompleteNeeded ends the exchange and
  // kCompleteAndContinue waits for another token from the peer.
  done = status.code != kContinueNeeded && status.code != kCompleteAndContinue;
  // When Describe fails, `done` is already true, so a caller must look at the returned value
  // first.
  return !done || Describe(attributes);
}

// Runs once the context is complete and stops at the first query that fails, so the fields filled
// before it keep their new values.
bool CSecurity::Describe(uint32_t attributes) {
  attributes_ = "{";
  for (const AttributeName& entry : kAttributeNames) {
    if ((attributes & entry.attribute) != 0) attributes_ += accepting_ ? entry.accepting : entry.initiating;
  }
  attributes_ += "}";

  if (const KerberosStatus status = session_->Mechanism(mechanism_); status.failed()) {
    AddError("CSecurity::Negotiate - Failed to get mechanism name.", status);
    return false;
  }
  std::string server;
  if (const KerberosStatus status = session_->Names(clientName_, server); status.failed()) {
    AddError("CSecurity::Negotiate - Failed to get UPN and SPN.", status);
    return false;
  }
  // Replaces the name asked for, and only after Names has succeeded.
  targetName_ = server;
  if (const KerberosStatus status = session_->CheckSizes(); status.failed()) {
    AddError("CSecurity::Negotiate - Failed to get additional length values.", status);
    return false;
  }
  if (const KerberosStatus status = session_->Lifetime(contextStart_, contextExpiry_); status.failed()) {
    AddError("CSecurity::Negotiate - Failed to get context expiration.", status);
    return false;
  }
  return true;
}

bool CSecurity::Close() {
  // Open calls Close first and the destructor calls it last, so there may be no session yet;
  // resetting a null pointer does nothing.
  session_.reset();
  hasCredentials_ = hasContext_ = false;
  token_.clear();
  errors_.clear();
  password_ = SecretBytes();
  contextStart_ = contextExpiry_ = 0;
  return true;
}

// Adds two entries for one failure, whereas the checks on the credential name in Open add one.
void CSecurity::AddError(std::string_view message, const KerberosStatus& status) {
  errors_.emplace_back(message);
  errors_.push_back("SSPI error: " + StatusText(status));
}

}  // namespace hx
