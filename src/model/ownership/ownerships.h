#pragma once

#include "connection/request_sender.h"
#include "core/rights.h"
#include "model/ownership/ownership.h"

namespace hx {

/// Which client owns what on the server, and this client's own claims.
///
/// A lookup names HXAPI_OWNS_* areas and, optionally, one thing: a user or user group by `name`, or an alert by id.
class Ownerships {
 public:
  Ownerships(const hxPlugin& modules, const Rights& rights, RequestSender& requests, std::string& clientId)
      : modules_(modules), rights_(rights), requests_(requests), clientId_(clientId) {}

  /// Takes a configuration's `Ownerships` section, which may be absent.
  void ParseOwnerships(XmlElement section);
  /// A new connection's first configuration is about to be applied: until it reports owners, there are none known.
  void OnNewServer() {
    reported_ = false;
    owners_.clear();
  }

  /// The first owner that covers the lookup, or an empty text. Valid until the next configuration.
  std::string_view FindOwnership(uint32_t areas, OwnedKind kind = OwnedKind::kNone, std::string_view name = {},
                                 int32_t alertId = 0) const;
  bool IsOwnedByOther(uint32_t areas, OwnedKind kind = OwnedKind::kNone, std::string_view name = {},
                      int32_t alertId = 0) const;

  /// Releases the areas, user or user group in the name of whoever owns them. Does nothing when nobody does.
  void ForceReleaseOwnership(uint32_t areas, OwnedKind kind, std::string_view name);

  size_t size() const { return owners_.size(); }

  // These return the results of the exports of the same names.
  int32_t GetOwnershipInfo(uint32_t index, HXAPI_OwnershipInfo* info) const;
  int32_t GetOwnershipItem(uint32_t index, HXAPI_OwnershipItem* out, uint32_t item) const;
  int32_t SetOwnershipName(std::string_view name);
  int32_t UpdateOwnership(const HXAPI_OwnershipInfo* info, bool release);

 private:
  /// Sends a claim or a release in the name of `ownership.clientId`.
  int32_t Send(const Ownership& ownership, bool release);

  const hxPlugin& modules_;
  const Rights& rights_;
  RequestSender& requests_;
  std::string& clientId_;
  bool reported_ = false;
  std::vector<Ownership> owners_;
};

}  // namespace hx
