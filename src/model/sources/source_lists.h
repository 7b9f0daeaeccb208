#pragma once

#include <map>
#include <optional>
#include <span>
#include <tuple>
#include <utility>
#include <vector>

#include "core/xml.h"
#include "model/sources/source_ids.h"

// Documents name a source by nested elements that spell its id out. A reader skips an element whose number is missing,
// with all that lies under it. A writer shares the upper elements between the sources that have them in common.

namespace hx {

class Sources;

/// The sources of one kind that `parent` lists: kVideo, kAudio, kSerialPort, kSoftTrigger or kPosPort.
std::vector<SourceId> ReadSourceIdList(XmlElement parent, SourceKind kind, const hxPlugin& modules);

/// The inverse, for the same kinds. Ports and triggers are all written under the module of the first.
void WriteSourceIdList(XmlNode parent, SourceKind kind, std::span<const SourceId> ids);

/// Writes the elements that name sources one at a time, in the forms that ReadSourceNumbers reads, each source under
/// its own module. It remembers what it wrote, so a long list takes no quadratic time: `parent` must not list sources
/// already. The writer must not outlive `parent`'s document.
class SourceReferenceWriter {
 public:
  explicit SourceReferenceWriter(XmlNode parent) : parent_(parent) {}

  /// The innermost element that names the source, which holds its further attributes. `output` names a device
  /// trigger's output. With `copyOf`, that element as a document had it, which must name the same source in the same
  /// form, goes there in place of a new one. None for a kind other than kVideo, kAudio, kSerialPort, kSoftTrigger,
  /// kTimeTrigger, kDeviceTrigger, kAccessControl and kPosPort. A source added twice gets one element.
  XmlNode Add(SourceKind kind, SourceId id, bool output = false, XmlElement copyOf = {});

 private:
  /// Where the source's innermost element goes, made when missing; its name, attribute and number; and whether it is
  /// appended without looking for one of that number.
  struct Place {
    XmlNode owner;
    const char* name;
    const char* attribute;
    uint32_t number;
    bool append;
  };
  std::optional<Place> PlaceOf(SourceKind kind, SourceId id, bool output) const;

  XmlNode parent_;
  std::map<std::tuple<SourceKind, uint32_t, bool>, XmlNode> written_;
};

/// Returns the `Input` element that names a camera, an audio input or an access-control input under `parent`, and makes
/// what is missing of its chain. `newDevice` starts a `Device` of its own even when there is one with that number.
XmlNode AddSourceElement(SourceId id, XmlNode parent, const hxPlugin& modules, bool newDevice = false);

/// One entry of a list of mixed sources.
struct SourceRefEntry {
  SourceKind kind;
  bool output;
  SourceId id;
  /// Where it came from, for its further attributes.
  XmlElement element;
};
using SourceRefList = std::vector<SourceRefEntry>;

/// Every source that `parent` lists, unchecked, with the module ids that the list itself gives.
SourceRefList ReadSourceNumbers(XmlElement parent);

/// Every source that `parent` lists, unchecked, in document order. Ports and triggers get their module ids from the
/// registry.
SourceRefList ReadAllSourceReferences(XmlElement parent, const hxPlugin& modules);

/// The same, less the sources that do not exist. Access-control inputs are not checked.
SourceRefList ReadSourceReferences(XmlElement parent, const Sources& sources);

}  // namespace hx
