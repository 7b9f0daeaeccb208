#pragma once

#include <hxapi/storage.h>

#include <optional>
#include <string>

#include "core/xml.h"

namespace hx {

/// A place on the network to which the server copies recordings.
struct ArchiveTarget {
  std::string address;
  std::string mountPoint;
  bool enabled = false;
  int32_t type = 0;
  uint32_t percent = 0;
  int64_t contentAge = 0;

  // From status documents.
  uint32_t usedGb = 0;
  uint32_t totalGb = 0;
  uint32_t freeGb = 0;
  uint32_t archivedMb = 0;
  int64_t oldest = 0;
  int64_t prematureDelete = 0;
  int64_t taskBegin = 0;
  int64_t taskEnd = 0;
  int64_t hourBegin = 0;
  int64_t hourEnd = 0;
  int64_t hourCurrent = 0;

  /// Takes the figures that a status gives, and keeps the others.
  void ReadStatus(XmlElement element);
  /// False when the structure is too small.
  bool CopyOut(HXAPI_TargetInfo& out) const;
};

/// Nothing for an element that lacks a setting.
std::optional<ArchiveTarget> ParseArchiveTarget(XmlElement element);

}  // namespace hx
