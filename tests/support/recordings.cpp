/*
 * Plays the server's part in a search for recordings. ServeRecordings installs a hook that hands
 * each query to Answer, which reads the wanted sources from the XML, narrows the matching
 * recordings with Select, pushes the result list and then, if asked, the frames. RecordingOf makes
 * recordings from test streams, and FetchRecordings runs a search from the client's side. The
 * 32-bit source id ties it together: WriteResult takes it apart and ReadWanted puts it back.
 */
#include "support/recordings.h"

#include <tinyxml2.h>

#include <algorithm>
#include <iterator>
#include <sstream>
#include <utility>

namespace hx::test {
namespace {

using std::chrono::milliseconds;
using tinyxml2::XMLElement;

constexpr uint32_t kQuery = 1;
constexpr uint32_t kResult = 2;
// Leaves the lowest seven bits for the input's number.
constexpr uint32_t kAudioBit = 0x80;

Clip Delayed(Clip clip, milliseconds offset) {
  for (MediaFrame& frame : clip) SetTime(frame, TimeOf(frame) + offset);
  return clip;
}

// Splits the source into context (bits 28 to 31), device ID (16 to 27, not shifted down), device
// number (8 to 15), audio bit and input. So 0x20030185 is context 2, ID 196608, device 1, audio
// input 5.
void WriteResult(std::ostream& out, const Recording& recording) {
  const bool isAudio = (recording.source & kAudioBit) != 0;
  const char* media = isAudio ? "Audio" : "Video";
  const uint32_t context = recording.source >> 28;
  out << "<Devices ID='" << (recording.source & 0x0FFF0000) << "'>";
  out << "<Device Number='" << (recording.source >> 8 & 0xFF) << "'>";
  if (context != 0) out << "<Context Number='" << context << "'>";
  out << '<' << media << "><Input Number='" << (recording.source & 0x7F) << "'>";
  // Without frames there is no first or last time to give, so the input element stays empty.
  if (!recording.frames.empty()) {
    // The first and last frames give the range, so the frames must be in order of time.
    out << "<Result Start='" << recording.frames.front().seconds << "' End='" << recording.frames.back().seconds
        << "' Count='" << recording.frames.size() << "' Flags='1' StreamID='" << recording.streamId << "' Standard='"
        << recording.standard << "' ";
    if (isAudio) {
      out << "SampleRate='" << recording.sampleRate << "' BufSizeSamples='" << recording.bufferSamples << "'/>";
    } else {
      out << "Width='" << recording.width << "' Height='" << recording.height << "'/>";
    }
  }
  out << "</Input></" << media << '>' << (context != 0 ? "</Context>" : "") << "</Device></Devices>";
}

// Without times, the whole range of the query is wanted.
struct Wanted {
  uint32_t source = 0;
  std::vector<int64_t> times;
};

// Reverses WriteResult: ID 196608, device 1, context 2 and audio input 5 give 0x20030185 again.
// Expects the device, media and input elements to be there.
Wanted ReadWanted(const XMLElement& devices) {
  const XMLElement* device = devices.FirstChildElement("Device");
  const XMLElement* context = device->FirstChildElement("Context");
  // The context is an optional level, so the media element is the first child of whichever one
  // encloses it.
  const XMLElement* media = (context ? context : device)->FirstChildElement();
  const XMLElement* input = media->FirstChildElement("Input");
  Wanted wanted;
  wanted.source = devices.UnsignedAttribute("ID") | device->UnsignedAttribute("Number") << 8 |
                  input->UnsignedAttribute("Number") | (context ? context->UnsignedAttribute("Number") << 28 : 0) |
                  (std::string_view(media->Name()) == "Audio" ? kAudioBit : 0);
  for (const XMLElement* request = input->FirstChildElement(); request; request = request->NextSiblingElement()) {
    wanted.times.push_back(request->Int64Attribute("Frame"));
  }
  return wanted;
}

// Either keeps the frames from start to end, both included, or picks one key frame for each wanted
// time. In the second case start and end play no part.
Recording Select(Recording recording, const Wanted& wanted, int64_t start, int64_t end) {
  if (wanted.times.empty()) {
    std::erase_if(recording.frames, [&](const MediaFrame& f) { return f.seconds < start || f.seconds > end; });
    return recording;
  }
  const Clip all = std::exchange(recording.frames, {});
  for (const int64_t time : wanted.times) {
    // The first key frame at or after the time. With key frames at 10 and 20, time 15 gives the
    // one at 20, and time 21 gives none. Times 12 and 15 give the same frame twice.
    const auto key = std::ranges::find_if(all, [&](const MediaFrame& frame) {
      return frame.frameType == MediaFrame::kKeyFrame && frame.seconds >= time;
    });
    if (key != all.end()) recording.frames.push_back(*key);
  }
  // The times may have come in any order, but WriteResult needs sorted frames.
  std::ranges::stable_sort(recording.frames, {}, TimeOf);
  return recording;
}

void Answer(Peer& peer, const Packet& request, const std::vector<Recording>& recordings) {
  tinyxml2::XMLDocument document;
  document.Parse(request.payload.c_str());
  const XMLElement* root = document.RootElement();
  // Text that does not parse has no root element; such a request gets no reply.
  if (!root || !root->FirstChildElement("Devices")) return;

  std::vector<Recording> found;
  for (auto* devices = root->FirstChildElement("Devices"); devices; devices = devices->NextSiblingElement("Devices")) {
    const Wanted wanted = ReadWanted(*devices);
    for (const Recording& recording : recordings) {
      if (recording.source != wanted.source) continue;
      // Select works on a copy, so the held recordings stay whole for the next query.
      found.push_back(Select(recording, wanted, root->Int64Attribute("Start"), root->Int64Attribute("End")));
    }
  }
  const int type = root->IntAttribute("Type");
  // Sent even when nothing was found, and before the frames that it announces.
  peer.Push(SearchReply(found, type));
  // Type 0 asks for the list alone.
  if (type == 0) return;

  Clip frames;
  for (Recording& recording : found) {
    // Once the clips are merged, a frame's stream id is the only sign of its recording.
    for (MediaFrame& frame : recording.frames) frame.streamId = recording.streamId;
    std::ranges::move(recording.frames, std::back_inserter(frames));
  }
  // Mixes the recordings by time. Frames of the same time keep the order of their recordings.
  std::ranges::stable_sort(frames, {}, TimeOf);
  for (const MediaFrame& frame : frames) peer.Push(FramePacket(frame.streamId, frame, kPlayback));
}

}  // namespace

Recording RecordingOf(uint32_t camera, const VideoStream& video, milliseconds offset) {
  return {.source = CameraId(camera),
          .streamId = CameraStream(camera),
          .standard = video.options.codec,
          .width = video.options.width,
          .height = video.options.height,
          .frames = Delayed(ClipOf(video), offset)};
}

Recording RecordingOf(uint32_t input, const AudioSpec& spec, const std::vector<std::vector<uint8_t>>& sound,
                      milliseconds offset) {
  // The interval between buffers is in whole milliseconds, rounded down: 160 samples at 8000 Hz
  // make 20 ms, 1024 at 44100 Hz make 23.
  return {.source = AudioId(input),
          .streamId = AudioStream(input),
          .standard = spec.codec,
          .sampleRate = spec.sampleRate,
          .bufferSamples = spec.bufferSamples,
          .frames = Delayed(ClipOf(sound, milliseconds(1000 * spec.bufferSamples / spec.sampleRate)), offset)};
}

Packet SearchReply(const std::vector<Recording>& recordings, int type) {
  std::ostringstream out;
  out << "<result Type='" << type << "'>";
  for (const Recording& recording : recordings) WriteResult(out, recording);
  out << "</result>";
  return {kPlayback, kResult, out.str()};
}

void ServeRecordings(Server& server, std::vector<Recording> recordings) {
  // The hook owns the recordings, so they last as long as it does.
  server.On(kPlayback, kQuery,
            [held = std::move(recordings)](Peer& peer, const Packet& request) { Answer(peer, request, held); });
}

int32_t FetchRecordings(Host& host, const std::vector<uint32_t>& sources) {
  // Otherwise the end of an earlier search could pass for the end of this one.
  host.events.clear();
  int32_t start = 1;
  int32_t end = INT32_MAX;
  const int32_t count =
      HXAPI_SearchMultiCamera(host, sources.data(), static_cast<int32_t>(sources.size()), &start, &end);
  // A negative count means that the search did not start; it is returned without waiting for an
  // end.
  if (count >= 0 && !host.PollUntilEvent(HXAPI_EVENT_SEARCH_END)) throw std::runtime_error("the search did not end");
  return count;
}

}  // namespace hx::test
