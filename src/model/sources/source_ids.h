#pragma once

#include <hxapi/search.h>

#include "core/modules.h"
#include "core/source_id.h"

namespace hx {

/// What a source id names. The values are bits, so several kinds make a mask.
enum class SourceKind : uint32_t {
  kNone = 0,
  kVideo = 1,
  kAudio = 2,
  kSerialPort = 4,
  kGroup = 8,
  kSoftTrigger = 16,
  kTimeTrigger = 32,
  /// Its id looks like a camera's, so only the element that names it tells this kind.
  kDeviceTrigger = 64,
  kAutoConnection = 128,
  kAccessControl = 256,
  /// A serial port in the form that point-of-sale lists use.
  kPosPort = 512,
};

constexpr SourceKind operator|(SourceKind a, SourceKind b) {
  return SourceKind{static_cast<uint32_t>(a) | static_cast<uint32_t>(b)};
}
constexpr bool Includes(SourceKind mask, SourceKind kind) {
  return (static_cast<uint32_t>(mask) & static_cast<uint32_t>(kind)) != 0;
}

/// The kind of an id, by the module that owns it. Whether the source exists is for Sources to say.
SourceKind GetPluginKind(SourceId id, const hxPlugin& modules);

// Group items number the kinds consecutively. A value without a counterpart gives kNone, or 0.
SourceKind SourceKindFromOrdinal(uint32_t ordinal);
uint32_t SourceKindToOrdinal(SourceKind kind);

/// The context that sets a time trigger apart from the soft trigger of the same number.
inline constexpr uint32_t kTimeTriggerContext = 1;

/// Soft triggers, time triggers and automatic connections are numbered in all 16 bits below the module.
inline constexpr NumberField kTriggerNumberField{"trigger number", 0, 0xFFFF};

/// An archive target is numbered in the 16 bits below its module.
inline constexpr NumberField kArchiveIdField{"archive id", 0, 0xFFFF};

// These two kinds have wider numbers than a camera's input.
constexpr uint32_t TriggerNumber(SourceId id) { return id.value & kTriggerNumberField.last; }
constexpr uint32_t AccessInputNumber(SourceId id) { return id.value & 0xFF; }
/// Hosts name an archive target by its whole id, with the module; requests name it by the server's number alone.
constexpr uint32_t ArchiveTargetNumber(int32_t target) { return static_cast<uint32_t>(target) & kArchiveIdField.last; }

// A module that the server does not run contributes 0.
inline SourceId MakeSerialPortId(uint32_t port, const hxPlugin& modules) {
  return SourceId::Make(modules.GetSourceModuleId(kSerialModule), port);
}
inline SourceId MakeSoftTriggerId(uint32_t number, const hxPlugin& modules) {
  return SourceId::Make(modules.GetSourceModuleId(kSoftTriggerModule), 0, number);
}
inline SourceId MakeTimeTriggerId(uint32_t number, const hxPlugin& modules) {
  return SourceId::Make(modules.GetSourceModuleId(kSoftTriggerModule), 0, number, kTimeTriggerContext);
}
inline SourceId MakeStreamSourceId(uint32_t number, const hxPlugin& modules) {
  return SourceId::Make(modules.GetSourceModuleId(kStreamModule), 0, number);
}

/// Makes ids for what only the client numbers. It counts 1, 2, ... in the 20 bits that the module leaves free; the last
/// id of a round is the base itself.
class SourceIdGenerator {
 public:
  /// The three counters give the id last made, in bits 0 to 7, 8 to 15 and 28 to 31; only 4 bits of `high` count.
  explicit SourceIdGenerator(uint32_t base = 0, uint8_t low = 0, uint8_t middle = 0, uint8_t high = 0)
      : base_(base), count_((high & 0xFU) << 16 | uint32_t{middle} << 8 | low) {}

  /// Never the mark of a search's text, so that a list of ids cannot be read as one.
  SourceId Next() {
    SourceId id;
    do {
      ++count_;
      id = SourceId::Make(base_, 0, count_ & 0xFFFF, count_ >> 16);
    } while (id.value == HXAPI_SEARCH_TEXT_MARK);
    return id;
  }

 private:
  uint32_t base_;
  uint32_t count_ = 0;
};

}  // namespace hx
