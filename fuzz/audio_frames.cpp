// Frames of sound as a server sends them, decoded as a host that asks for their samples has them decoded, in a buffer
// of the size that the configuration promises; and G.726 repacked for an AVI file. The format, too, is what a
// configuration says:
//
//   u8 codec byte, u32 sample rate, u32 bit rate, u16 samples a frame,
//   then frames to the end, each a piece. An empty piece reopens the decoder with the format that follows it.
#include <memory>
#include <vector>

#include "common/fuzz_input.h"
#include "decode/audio/audio_decoder.h"
#include "export/avi/g726_order.h"

namespace {

struct Format {
  hx::AudioCodec codec;
  uint32_t sampleRate;
  uint32_t bitRate;
  uint16_t bufferSamples;
};

Format TakeFormat(hx::fuzz::FuzzInput& input) {
  return {hx::AudioCodec{input.Take<uint8_t>()}, input.Take<uint32_t>(), input.Take<uint32_t>(),
          input.Take<uint16_t>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  hx::fuzz::FuzzInput input(data, size);
  Format format = TakeFormat(input);
  hx::AudioDecoder decoder;
  while (!input.empty()) {
    const hx::ByteView frame = input.TakePiece();
    if (frame.empty()) {
      format = TakeFormat(input);
      continue;
    }
    if (decoder.Reopen(format.codec, format.sampleRate, format.bitRate)) {
      // Exactly the room promised, so that a sanitizer sees a sample written past it.
      const auto samples = std::make_unique<int16_t[]>(format.bufferSamples);
      static_cast<void>(decoder.Decode({samples.get(), format.bufferSamples}, frame));
    }
    if (format.codec == hx::AudioCodec::kG726) {
      std::vector<uint8_t> packed(frame.begin(), frame.end());
      hx::G726ToAviOrder(packed, hx::G726CodeSize(format.bitRate));
    }
  }
  return 0;
}
