#pragma once

#include <compare>
#include <cstdint>

namespace hx {

/// Names a camera, input, output, trigger, port or group on one server. From the top: 4 bits of context, 12 of the
/// module that owns it, 8 of device number, the audio bit, and 7 of input number.
struct SourceId {
  static constexpr uint32_t kModuleMask = 0x0FFF0000;
  static constexpr uint32_t kDeviceKeyMask = 0x0FFFFF00;
  static constexpr uint32_t kAudioBit = 0x80;
  static constexpr uint32_t kInputMask = 0x7F;
  static constexpr uint32_t kDeviceNumbers = 256;
  static constexpr int kContextShift = 28;
  static constexpr int kDeviceShift = 8;

  uint32_t value = 0;

  /// `module` is already in place, as the registry holds it. No part is masked: some kinds use a wider input number.
  static constexpr SourceId Make(uint32_t module, uint32_t device, uint32_t input = 0, uint32_t context = 0) {
    return {context << kContextShift | module | device << kDeviceShift | input};
  }

  constexpr uint32_t context() const { return value >> kContextShift; }
  constexpr uint32_t moduleId() const { return value & kModuleMask; }
  /// Module and device number together: the id of the device that holds this source.
  constexpr uint32_t deviceKey() const { return value & kDeviceKeyMask; }
  constexpr uint32_t deviceNumber() const { return value >> kDeviceShift & 0xFF; }
  constexpr bool isAudio() const { return (value & kAudioBit) != 0; }
  constexpr uint32_t inputNumber() const { return value & kInputMask; }

  // NOLINTNEXTLINE(modernize-use-nullptr): clang-tidy 14 takes the defaulted comparison for a null pointer constant.
  constexpr auto operator<=>(const SourceId&) const = default;
};

/// The values that one number may take where it goes: a part of a source id, a table key, a field of a request. A
/// number from a peer is tested against its field before it is narrowed or combined, and what does not fit is skipped.
struct NumberField {
  const char* name;
  int64_t first;
  int64_t last;
  /// The bits that a value may set: a part that lies in place in an id has none below it.
  uint32_t bits = 0xFFFFFFFF;

  constexpr bool Holds(int64_t value) const {
    return value >= first && value <= last && (value < 0 || (static_cast<uint64_t>(value) & ~uint64_t{bits}) == 0);
  }
};

/// What 32 bits hold, read signed or unsigned: servers write ids both ways.
inline constexpr NumberField kWordField{"32-bit number", INT32_MIN, UINT32_MAX};

/// Whether a time in seconds fits a document's 32-bit field. Servers write times both ways, so it goes out as given,
/// and a wider one is refused rather than cut.
constexpr bool IsWireTime(int64_t seconds) { return kWordField.Holds(seconds); }

// The parts of a source id.
inline constexpr NumberField kModuleField{"module id", 0, SourceId::kModuleMask, SourceId::kModuleMask};
inline constexpr NumberField kDeviceNumberField{"device number", 0, SourceId::kDeviceNumbers - 1};
/// Of a camera's video or audio input: the audio bit lies above it.
inline constexpr NumberField kInputField{"input number", 0, SourceId::kInputMask};
inline constexpr NumberField kContextField{"context", 0, 0xF};
/// Trigger inputs and outputs, video outputs and access-control inputs have all 8 bits below the device number.
inline constexpr NumberField kPortField{"input or output number", 0, 0xFF};

}  // namespace hx
