#pragma once

#include <cstdint>

#include "core/source_id.h"
#include "core/xml_document.h"

namespace hx {

class Sources;

/// What the client did that the server cannot see: the entries of one audit packet, each under the elements that name
/// its source. Numbers are written with 32 bits; times lose all but their low 32 bits.
class AuditRecord {
 public:
  /// The picture actions that a host audits, by the attribute that marks them.
  enum class PictureAction { kSaveImage, kCopyClipboard, kPrintImage };

  /// `sources` must outlive the record.
  explicit AuditRecord(const Sources& sources);

  void AuditPicture(SourceId source, PictureAction action, int64_t time, uint16_t milliseconds);
  /// A record holds this entry at most once.
  void AuditExportSettings();
  void AuditExport(SourceId source, int64_t start, uint16_t startMs, int64_t end, uint16_t endMs);

  bool empty() const { return !document_.root().Child(); }
  const XmlDocument& document() const { return document_; }

 private:
  /// The source's `Input` element, with its name.
  XmlNode Input(SourceId source);

  const Sources* sources_;
  XmlDocument document_;
};

}  // namespace hx
