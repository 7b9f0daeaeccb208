#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "core/source_id.h"
#include "core/xml_document.h"

namespace hx {

class Sources;

/// What the client did that the server cannot see: the entries of one audit packet, each under the elements that name
/// its source. The server reads one action for a whole packet and one time for each source, so a record holds entries
/// of one action, each source at most once; `Takes` says whether another fits. Times are written as given.
class AuditRecord {
 public:
  /// The picture actions that a host audits, by the attribute that marks them.
  enum class PictureAction { kSaveImage, kCopyClipboard, kPrintImage };

  /// `sources` must outlive the record.
  explicit AuditRecord(const Sources& sources);

  /// The actions of an entry, in the order in which the server reads them.
  enum class Action { kExport, kSaveImage, kCopyClipboard, kPrintImage, kExportSettings };
  static constexpr Action ActionOf(PictureAction action) {
    return static_cast<Action>(static_cast<int>(action) + static_cast<int>(Action::kSaveImage));
  }

  /// Whether an entry of `action` for `source` can join those already held. One of export settings never joins one.
  bool Takes(Action action, SourceId source = {}) const;

  // Each adds an entry that the record takes. The times are those that 32 bits hold (IsWireTime).
  void AuditPicture(SourceId source, PictureAction action, int64_t time, uint16_t milliseconds);
  void AuditExportSettings();
  void AuditExport(SourceId source, int64_t start, uint16_t startMs, int64_t end, uint16_t endMs);

  bool empty() const { return !document_.root().Child(); }
  const XmlDocument& document() const { return document_; }

 private:
  /// The source's `Input` element, with its name.
  XmlNode Input(SourceId source);

  const Sources* sources_;
  XmlDocument document_;
  std::optional<Action> action_;
  std::vector<SourceId> heldSources_;
};

}  // namespace hx
