#pragma once

#include "model/records/record_form.h"

// What devices and their inputs support, and their limits.

namespace hx {

struct CodecCaps {
  bool operator==(const CodecCaps&) const = default;
  static constexpr Form kForm{"Codec"};
};

struct TriggerCaps {
  int32_t inputs = -1;
  int32_t outputs = -1;

  bool operator==(const TriggerCaps&) const = default;
  static constexpr Form kForm{"Trigger", Field{"Inputs", &TriggerCaps::inputs},
                              Field{"Outputs", &TriggerCaps::outputs}};
};

struct SequenceCaps {
  int32_t count = -1;
  int32_t pages = -1;

  bool operator==(const SequenceCaps&) const = default;
  static constexpr Form kForm{"Sequence", Field{"Count", &SequenceCaps::count}, Field{"Pages", &SequenceCaps::pages}};
};

struct EntryCaps {
  int32_t position = -1;
  int32_t input = -1;
  int32_t page = -1;

  bool operator==(const EntryCaps&) const = default;
  static constexpr Form kForm{"Entry", Field{"Position", &EntryCaps::position}, Field{"Input", &EntryCaps::input},
                              Field{"Page", &EntryCaps::page}};
};

struct PtzCaps {
  int32_t opcodeMax = -1;

  bool operator==(const PtzCaps&) const = default;
  static constexpr Form kForm{"PTZ", Field{"OPCODE_MAX", &PtzCaps::opcodeMax}};
};

struct PresetsCaps {
  int32_t maxPresets = -1;

  bool operator==(const PresetsCaps&) const = default;
  static constexpr Form kForm{"Presets", Field{"MaxPresets", &PresetsCaps::maxPresets}};
};

struct MotionCaps {
  int64_t beginThreshold = -1;
  int64_t endThreshold = -1;
  int64_t preMotion = -1;
  int64_t postMotion = -1;

  bool operator==(const MotionCaps&) const = default;
  static constexpr Form kForm{"Motion", Field{"BeginThreshold", &MotionCaps::beginThreshold},
                              Field{"EndThreshold", &MotionCaps::endThreshold},
                              Field{"PreMotion", &MotionCaps::preMotion}, Field{"PostMotion", &MotionCaps::postMotion}};
};

struct MaskCaps {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;

  bool operator==(const MaskCaps&) const = default;
  static constexpr Form kForm{"Mask", Field{"Left", &MaskCaps::left}, Field{"Top", &MaskCaps::top},
                              Field{"Width", &MaskCaps::width}, Field{"Height", &MaskCaps::height}};
};

struct InputCaps {
  int32_t maxUse = -1;

  bool operator==(const InputCaps&) const = default;
  static constexpr Form kForm{"Input", Field{"MaxUse", &InputCaps::maxUse}};
};

struct EncoderCaps {
  int32_t number = 0;
  bool running = false;

  bool operator==(const EncoderCaps&) const = default;
  static constexpr Form kForm{"Encoder", Field{"Number", &EncoderCaps::number},
                              Field{"Running", &EncoderCaps::running}};
};

struct DigPtzRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  int32_t subMode = 0;

  bool operator==(const DigPtzRect&) const = default;
  static constexpr Form kForm{"DigPTZ",
                              Field{"SubMode", &DigPtzRect::subMode},
                              Field{"Left", &DigPtzRect::left},
                              Field{"Top", &DigPtzRect::top},
                              Field{"Width", &DigPtzRect::width},
                              Field{"Height", &DigPtzRect::height}};
};

struct DigPtzCaps {
  bool enabled = false;

  bool operator==(const DigPtzCaps&) const = default;
  static constexpr Form kForm{"DigPTZ", Field{"Enabled", &DigPtzCaps::enabled}};
};

struct ContextNumber {
  int32_t number = 0;

  bool operator==(const ContextNumber&) const = default;
  static constexpr Form kForm{"Context", Field{"Number", &ContextNumber::number}};
};

struct AudioChannelCaps {
  int32_t id = 0;
  int32_t number = 0;
  int32_t standard = -1;
  int32_t bitDepth = -1;
  int32_t sampleRate = -1;
  int32_t bufSizeSamples = -1;

  bool operator==(const AudioChannelCaps&) const = default;
  static constexpr Form kForm{"AudioChannel",
                              Field{"ID", &AudioChannelCaps::id},
                              Field{"Number", &AudioChannelCaps::number},
                              Field{"Standard", &AudioChannelCaps::standard},
                              Field{"BitDepth", &AudioChannelCaps::bitDepth},
                              Field{"SampleRate", &AudioChannelCaps::sampleRate},
                              Field{"BufSizeSamples", &AudioChannelCaps::bufSizeSamples}};
};

}  // namespace hx
