// Says which optional libraries it found. Tests copy it into a folder beside some of them.
#include <cstdio>

#include "decode/decompressor.h"
#include "decode/ptz/dewarp_library.h"
#include "decode/video/codec_libraries.h"

int main() {
  // The start of a JPEG of 65535 x 65535 pixels, about which libavcodec would like to complain.
  constexpr uint8_t kAbsurdFrame[] = {0xFF, 0xD8, 0xFF, 0xC0, 0, 11, 8, 0xFF, 0xFF, 0xFF, 0xFF, 1, 1, 0x11, 0, 0, 0};

  hx::CDecompressor decoder;
  decoder.Open(static_cast<int32_t>(hx::VideoCodec::kMotionJpeg), {64, 48});
  const int32_t result = decoder.Decompress(kAbsurdFrame).used;
  std::printf("decoder=%d hwdecomp=%d dewarp=%d\n", result != hx::kDecodeNoDecoder,
              hx::EnsureCodecLibraries() != nullptr, hx::DewarpLibrary::EnsureLoaded());
}
