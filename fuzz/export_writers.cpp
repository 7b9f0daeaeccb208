// Media frames as a server sends them, into each export writer: the recording container (then packed into one file),
// an AVI file and a QuickTime movie, on a disk that may fill up on the way. The formats are what a configuration
// says, so they too come from the input:
//
//   u8 video codec number, u16 width, u16 height, u8 frames a second,
//   u8 audio codec byte (0 for no audio), u16 samples a frame, u16 sample rate,
//   u32 free bytes on the disk (0: endless),
//   then frames to the end: u8 type, u8 info, u32 seconds, u16 milliseconds, and the data as a piece.
#include <array>
#include <memory>
#include <optional>
#include <string>

#include "common/fuzz_input.h"
#include "export/container/export_package.h"
#include "export/export_writer.h"
#include "support/environment.h"
#include "support/fake_disk.h"

namespace {

struct Outputs {
  hx::test::TempFolder folder;
  std::string container = folder / "export.ps";
  std::string package = folder / "export.package";
  std::string avi = folder / "export.avi";
  std::string movie = folder / "export.mov";
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const Outputs outputs;
  hx::fuzz::FuzzInput input(data, size);

  const auto codec = input.Take<int8_t>();
  hx::VideoFormat video{hx::ExportFourCc(codec), input.Take<uint16_t>(), input.Take<uint16_t>(),
                        static_cast<float>(input.Take<uint8_t>())};
  std::optional<hx::AudioFormat> audio;
  if (const auto audioCodec = input.Take<uint8_t>()) {
    audio = hx::AudioFormat{hx::AudioCodec{audioCodec}, input.Take<uint16_t>(), input.Take<uint16_t>()};
  }
  const auto freeBytes = input.Take<uint32_t>();
  hx::test::FakeDisk disk(freeBytes == 0 ? hx::test::FakeDisk::kEndless : freeBytes);

  hx::PsStreams streams;
  const std::optional<uint8_t> videoSlot = streams.AddVideo(codec, video.width, video.height, "Camera 1");
  const std::optional<uint8_t> audioSlot = audio ? streams.AddAudio(*audio, "Microphone 1") : std::nullopt;
  std::array<std::unique_ptr<hx::ExportWriter>, 3> writers = {
      hx::OpenContainer(outputs.container, streams),
      hx::OpenAvi(outputs.avi, video, audio),
      hx::OpenMovie(outputs.movie, video, audio),
  };

  while (!input.empty()) {
    hx::ExportFrame frame;
    frame.type = input.Take<uint8_t>();
    frame.info = input.Take<uint8_t>();
    frame.seconds = input.Take<uint32_t>();
    frame.milliseconds = input.Take<uint16_t>();
    frame.data = input.TakePiece();
    frame.slot = (frame.type == 0 ? audioSlot : videoSlot).value_or(0);
    for (const auto& writer : writers) {
      if (writer) static_cast<void>(writer->Write(frame));
    }
  }
  std::array<bool, 3> finished{};
  for (size_t i = 0; i < writers.size(); ++i) finished[i] = writers[i] && writers[i]->Finish();
  if (finished[0]) hx::PackContainer(outputs.container, "", outputs.package);
  return 0;
}
