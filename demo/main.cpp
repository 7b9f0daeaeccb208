// Runs a program against a loopback server with four synthetic cameras, which also has ten seconds of each recorded,
// ending just before the program starts.
//
//   hxapi_demo PROGRAM [FOLDER]   runs PROGRAM 127.0.0.1 PORT operator [FOLDER], with the password in HXAPI_PASSWORD
#include <chrono>
#include <cstdio>
#include <future>

#include "scenes.h"
#include "support/environment.h"
#include "support/live_feed.h"
#include "support/process.h"
#include "support/recordings.h"
#include "support/video_push_relay.h"

namespace hx::demo {
namespace {

constexpr int kWidth = 960;
constexpr int kHeight = 540;
constexpr int kFrames = 25;
// Recorded relies on a clip lasting a whole number of seconds: 25 frames of 40 ms make one second,
// so ten clips fill kRecordedSeconds exactly.
constexpr std::chrono::milliseconds kFramePeriod(40);
constexpr int kRecordedSeconds = 10;

struct Camera {
  const char* name;
  Scene (*scene)();
  test::Codec codec;
  const char* codecName;
};

// The order counts: a camera's index here is the input number that Groups and Views write into the
// configuration, so moving a row would put the wrong camera outside.
constexpr Camera kCameras[] = {
    {"Car park", CarPark, test::kH264, "H.264"},
    {"Lobby", Lobby, test::kH265, "H.265"},
    {"Warehouse", Warehouse, test::kMpeg4, "MPEG-4"},
    {"North gate", NightGate, test::kMjpeg, "Motion JPEG"},
};

/// The cameras by where they are: a plain group outside, and a map of the inside.
std::string Groups() {
  // `place` goes in as raw XML, so it has to be well formed. The outside cameras, 0 and 3, pass an
  // empty one.
  const auto camera = [](int input, const std::string& place) {
    return "<Devices ID='{CameraPI}'><Device Number='1'><Video><Input Number='" + std::to_string(input) + "'>" + place +
           "</Input></Video></Device></Devices>";
  };
  return "<Groups ID='{GroupsPI}'><Group Name='Outside' Description='Gates and parking'>" + camera(0, "") +
         camera(3, "") + "</Group><Group Name='Inside' Map='6f1c3a52-2d4e-4c1b-9a0e-5b7d8c9e0f12'>" +
         camera(1, "<MapItem X='120' Y='80' Balloon='circle'/>") +
         camera(2, "<MapItem X='560' Y='300' Balloon='stickpin'/>") + "</Group></Groups>";
}

/// A view of all four, one of the car park alone with a custom layout, and a tour through both.
std::string Views() {
  // `input` selects the camera and `position` its slot in the view, so one camera can sit in
  // different slots: input 3 has position 3 in the first view and position 1 in the second.
  const auto camera = [](int input, int position) {
    return "<Input Number='" + std::to_string(input) + "' Position='" + std::to_string(position) + "'/>";
  };
  const std::string cameras = camera(0, 0) + camera(1, 1) + camera(2, 2) + camera(3, 3);
  // The second view fills its three tiles with inputs 0 and 3 and, at position 2, the group that
  // Groups calls Inside. Both views carry a tour entry named Rounds, at positions 0 and 1.
  return "<Servers><Server SupportsRemoteClient='1'/></Servers>"
         "<Layouts><Layout Name='Wide and two' Rows='2' Cols='2'><Item X='0' Y='0' Width='2' Height='1'/>"
         "<Item X='0' Y='1' Width='1' Height='1'/><Item X='1' Y='1' Width='1' Height='1'/></Layout></Layouts>"
         "<Views><View Name='All cameras' Desc='Everything at once' Index='1' Layout='4'>"
         "<Devices ID='{CameraPI}'><Device Number='1'><Video>" +
         cameras +
         "</Video></Device></Devices><Tour Name='Rounds' Index='1' Position='0' Dwell='20'/></View>"
         "<Folder Name='Outside'><View Name='Car park' Index='2' Layout='3'><Devices ID='{CameraPI}'>"
         "<Device Number='1'><Video>" +
         camera(0, 0) + camera(3, 1) +
         "</Video></Device></Devices>"
         "<Groups><Group Name='Inside' Position='2'/></Groups><Layout Rows='2' Cols='2'>"
         "<Item X='0' Y='0' Width='2' Height='1'/><Item X='0' Y='1' Width='1' Height='1'/>"
         "<Item X='1' Y='1' Width='1' Height='1'/></Layout>"
         "<Tour Name='Rounds' Index='1' Position='1' Dwell='10'/></View></Folder></Views>";
}

// Begins with a comma so that it can be appended to a filter chain. `x` is an expression that
// drawtext evaluates: w-tw-26 keeps the text 26 pixels from the right edge whatever its width. The
// text goes in unquoted, so it must not hold characters special to the filter syntax, such as a
// colon.
std::string Caption(const std::string& text, const char* x) {
  return ",drawtext=font=DejaVu Sans:fontsize=26:fontcolor=white:box=1:boxcolor=black@0.6:boxborderw=10:y=26:x=" +
         std::string(x) + ":text=" + text;
}

test::VideoStream Record(const Camera& camera) {
  // MakeVideoStream reads the pictures back from this folder, so it has to live until that call is
  // done.
  const test::TempFolder folder;
  // A binary PPM with one byte per channel has the same layout as Image, so the pixels can follow
  // the header unchanged.
  const std::string header = "P6 " + std::to_string(kWidth) + " " + std::to_string(kHeight) + " 255\n";
  int number = 0;
  for (const Image& image : Film(camera.scene(), kWidth, kHeight, kFrames)) {
    test::WriteWholeFile(folder / (std::to_string(++number) + ".ppm"), header + test::ToPayload(image));
  }
  const std::string source =
      "movie=" + folder / "%d.ppm" + Caption(camera.name, "26") + Caption(camera.codecName, "w-tw-26");
  return test::MakeVideoStream(
      {.codec = camera.codec, .width = kWidth, .height = kHeight, .frames = kFrames, .source = source});
}

/// What the server has recorded of a camera: its clip over and over for kRecordedSeconds, ending a second ago, so that
/// a search of the last minute, made as the program starts, finds all of it.
test::Recording Recorded(uint32_t camera, const test::VideoStream& video) {
  using std::chrono::seconds;
  const auto now = std::chrono::duration_cast<seconds>(std::chrono::system_clock::now().time_since_epoch());
  // Of the eleven seconds taken off, ten are for the recording and one is the gap before now.
  const auto start = now - seconds(1 + kRecordedSeconds) - seconds(test::kClipStart);
  test::Recording recording = test::RecordingOf(camera, video, start);
  // A copy, because the loop appends to recording.frames, which may move its elements while they
  // are being read.
  const test::Clip once = recording.frames;
  // The clip itself covers the first second, so nine copies follow at offsets of 1 to 9 seconds,
  // in order of time.
  for (auto offset = kFrames * kFramePeriod; offset < seconds(kRecordedSeconds); offset += kFrames * kFramePeriod) {
    // Taken by value, so that each pass shifts a fresh frame and the offsets do not add up.
    for (test::MediaFrame frame : once) {
      test::SetTime(frame, test::TimeOf(frame) + offset);
      recording.frames.push_back(frame);
    }
  }
  return recording;
}

void Run(const char* client, const char* folder) {
  std::fputs("filming four cameras\n", stderr);
  std::vector<std::future<test::VideoStream>> recordings;
  // One thread for each camera. If one fails, get() below rethrows its exception, and the
  // remaining futures wait for their threads as they are destroyed.
  for (const Camera& camera : kCameras) recordings.push_back(std::async(std::launch::async, Record, camera));

  std::vector<test::CameraSpec> specs;
  std::map<uint32_t, test::Clip> clips;
  std::vector<test::Recording> recorded;
  for (uint32_t i = 0; i < recordings.size(); ++i) {
    // Collected in the order of kCameras, whichever finishes first, so `i` is still the input
    // number.
    const test::VideoStream video = recordings[i].get();
    specs.push_back(test::CameraFor(video, kCameras[i].name));
    specs.back().children = "<DigPTZ/>";
    clips[test::CameraStream(i)] = test::ClipOf(video);
    recorded.push_back(Recorded(i, video));
  }

  // Set before RunProgram starts the client, which gets the password this way and not among its
  // arguments.
  const test::ScopedEnv password("HXAPI_PASSWORD", test::kPassword);
  test::Server server(
      {.config = test::ConfigDocument(test::DevicesSection(specs) + Groups() + Views()), .recordRequests = false});
  test::RelayVideoPush(server);
  // A named object, so that it lasts until RunProgram returns. It is declared after the server
  // that it refers to and is therefore destroyed before it.
  const test::LiveFeed feed(server, std::move(clips));
  test::ServeRecordings(server, std::move(recorded));
  std::fprintf(stderr, "serving them on %s:%u\n", test::kLoopback, server.port());
  std::vector<std::string> command{client, test::kLoopback, std::to_string(server.port()), test::kUser};
  if (folder) command.emplace_back(folder);
  test::RunProgram(command);
}

}  // namespace
}  // namespace hx::demo

int main(int argc, char** argv) try {
  if (argc != 2 && argc != 3) {
    throw std::runtime_error("usage: hxapi_demo PROGRAM [FOLDER]\nruns PROGRAM " + std::string(hx::test::kLoopback) +
                             " PORT " + hx::test::kUser +
                             " [FOLDER] against a loopback server, with the password in HXAPI_PASSWORD");
  }
  // With a single argument argv[2] is the null pointer that ends argv, which Run takes to mean no
  // folder.
  hx::demo::Run(argv[1], argv[2]);
  return 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
