#pragma once

#include <hxapi/ownership.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/modules.h"
#include "core/xml.h"

namespace hx {

enum class OwnedKind : int32_t {
  kNone = 0,
  kUser = HXAPI_OWNED_USER,
  kUserGroup = HXAPI_OWNED_USER_GROUP,
  kAlert = HXAPI_OWNED_ALERT,
};

/// What one client owns on the server.
struct Ownership {
  /// HXAPI_OWNS_* bits.
  uint32_t areas = 0;
  std::string clientId;
  std::vector<std::string> userNames;
  std::vector<std::string> userGroupIds;
  std::vector<int32_t> alertIds;

  bool OwnsAnything() const { return areas != 0 || !userNames.empty() || !userGroupIds.empty() || !alertIds.empty(); }

  /// True when this owns one of `anyOfAreas`, or lists the user or group `name` or, without a name, the alert.
  bool Covers(uint32_t anyOfAreas, OwnedKind kind, std::string_view name, int32_t alertId) const;
};

/// Nothing for an element that names no client or owns nothing.
std::optional<Ownership> ReadOwnership(XmlElement element);

/// Appends the `Ownership` element of a claim or a release. False when the server lacks a module that it has to name.
bool WriteOwnership(const Ownership& ownership, bool release, const hxPlugin& modules, XmlNode parent);

}  // namespace hx
