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

}  // namespace hx
