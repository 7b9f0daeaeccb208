/*
 * Takes one client session through the HXAPI calls against a local server and notes in a
 * TripResult how far it got. MakeTrip owns the handle and catches exceptions, Travel makes the
 * steps in order, and Count gathers the events in a Tally while the handle is driven. TripServer
 * plays the other side from the same generated clip, so IsComplete can compare what arrived with
 * the number of frames in the clip.
 */
#include "trip.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <ostream>
#include <stdexcept>
#include <utility>

#include "support/devices.h"
#include "support/documents.h"
#include "support/live_feed.h"
#include "support/recordings.h"

namespace hx::test {
namespace {

constexpr uint32_t kCamera = CameraId(0);
constexpr uint32_t kPlayedFrame = 3;

const VideoOptions kVideo{.codec = kH264, .width = 176, .height = 144, .frames = 8, .keyInterval = 4};

// Built on first use and then kept. The constructor of TripServer asks for it, so it exists before
// a trip starts and its allocations do not count as the trip's.
const VideoStream& Video() {
  static const VideoStream video = MakeVideoStream(kVideo);
  return video;
}

/// What the events told. The callback only counts, so it allocates nothing.
struct Tally {
  int liveFrames = 0;
  int pictures = 0;
  int storedFrames = 0;
  bool searchEnded = false;
  bool played = false;
};

int32_t Count(int32_t code, intptr_t, const void* data, int32_t size, void* user) {
  Tally& tally = *static_cast<Tally*>(user);
  switch (code) {
    case HXAPI_EVENT_LIVE_FRAME: {
      ++tally.liveFrames;
      HXAPI_FrameInfo info{};
      // Copied only if the size matches; otherwise info stays zeroed and the frame counts as one
      // without a picture.
      if (data && size == sizeof info) std::memcpy(&info, data, sizeof info);
      tally.pictures += info.hasPicture != 0;
      break;
    }
    case HXAPI_EVENT_SEARCH_FRAME: ++tally.storedFrames; break;
    case HXAPI_EVENT_SEARCH_END: tally.searchEnded = true; break;
    case HXAPI_EVENT_PLAYBACK_FRAME: tally.played = true; break;
    default: break;
  }
  return 0;
}

class Trip {
 public:
  Trip(HXAPI_Handle handle, TripResult& result, std::chrono::seconds patience)
      : handle_(handle), result_(result), patience_(patience) {}

  /// Counts a failed step. Returns whether it succeeded.
  bool Check(bool succeeded, const char* step) {
    // Only the first failure sees a count of 0 and leaves its name. The pointer is kept, not the
    // text, so pass a string literal.
    if (!succeeded && result_.failures++ == 0) result_.firstFailure = step;
    return succeeded;
  }

  bool connected() const { return HXAPI_GetSocket(handle_) >= 0; }

  /// Drives the handle until `done` holds. False when the connection ends first or patience runs out.
  template <typename Condition>
  bool PollUntil(Condition done) {
    const auto deadline = std::chrono::steady_clock::now() + patience_;
    // The condition comes first, so events that earlier calls already delivered are enough even if
    // the connection has ended since.
    while (!done()) {
      if (!connected() || std::chrono::steady_clock::now() > deadline) return false;
      HXAPI_Select(handle_, 20);
    }
    return true;
  }

 private:
  HXAPI_Handle handle_;
  TripResult& result_;
  std::chrono::seconds patience_;
};

// A file that does not exist gives 0, the same as an empty one.
long FileSize(const char* path) {
  struct stat status {};
  return stat(path, &status) == 0 ? static_cast<long>(status.st_size) : 0;
}

// A failed step does not end the trip by itself, so one fault can be counted under several steps.
void Travel(HXAPI_Handle handle, uint16_t port, const TripFiles& files, TripOptions options, TripResult& result) {
  Tally tally;
  Trip trip(handle, result, std::chrono::seconds(options.timeoutSeconds));
  trip.Check(HXAPI_SetCallbackEx(handle, Count, &tally) == HXAPI_OK, "callback");
  HXAPI_SetTimeout(handle, options.timeoutSeconds);
  trip.Check(HXAPI_SetTempfile(handle, 0, files.folder.path().c_str()) == HXAPI_OK, "temporary file");
  trip.Check(HXAPI_Open(handle, kLoopback, port) == HXAPI_OK, "open");
  result.loggedIn = trip.Check(HXAPI_Login(handle, kUser, kPassword) == HXAPI_OK, "login");

  if (result.loggedIn && trip.connected()) {
    // A short trip makes the left side true, so the export is not started and the step passes.
    trip.Check(!options.whole || HXAPI_Export(handle, files.exportPath.c_str(), HXAPI_EXPORT_AVI) == HXAPI_OK,
               "export");
    if (trip.Check(HXAPI_StreamCamera(handle, kCamera) == HXAPI_OK, "stream")) {
      trip.Check(trip.PollUntil([&] { return tally.liveFrames >= TripServer::frames(); }), "live frames");
    }
    trip.Check(!options.whole || HXAPI_EndExport(handle) == HXAPI_OK, "end of export");
  }
  // Read after the export has ended, and outside the block above, so that a trip that lost its
  // connection still reports what was written.
  result.exportedBytes = FileSize(files.exportPath.c_str());

  if (options.whole && result.loggedIn && trip.connected()) {
    int32_t start = 1;
    int32_t end = INT32_MAX;
    result.found = HXAPI_SearchCamera(handle, kCamera, &start, &end);
    if (trip.Check(result.found >= 0, "search")) {
      trip.Check(trip.PollUntil([&] { return tally.searchEnded; }), "end of search");
    }
    // Nothing polls after this call, so the playback event must arrive before the tally is copied
    // below.
    trip.Check(HXAPI_SetFrame(handle, kPlayedFrame) == 0, "playback");
  }
  // Reached only without an exception; after one, these fields keep their initial values.
  result.liveFrames = tally.liveFrames;
  result.pictures = tally.pictures;
  result.storedFrames = tally.storedFrames;
  result.searchEnded = tally.searchEnded;
  result.played = tally.played;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const TripResult& result) {
  out << "{logged in " << result.loggedIn << ", live frames " << result.liveFrames << " with " << result.pictures
      << " pictures, exported " << result.exportedBytes << " bytes, found " << result.found << ", stored "
      << result.storedFrames << ", search ended " << result.searchEnded << ", played " << result.played << ", "
      << result.failures << " failures";
  // Null as long as nothing failed, and a null string must not be streamed.
  if (result.firstFailure) out << " from " << result.firstFailure;
  return out << (result.threw ? ", threw}" : "}");
}

TripServer::TripServer(ServerOptions options) {
  // This and recordRequests override the caller's values; other options, such as hangUpAfter, are
  // kept.
  options.config = ConfigDocument(DevicesSection({CameraFor(Video())}));
  options.recordRequests = false;
  server_ = std::make_unique<Server>(std::move(options));
  server_->On(kLive, 1, [](Peer& peer, const Packet& request) {
    if (!CanonicalXml(request.payload).starts_with("<Add")) return;
    for (const MediaFrame& frame : ClipOf(Video())) peer.Push(FramePacket(CameraStream(0), frame));
  });
  ServeRecordings(*server_, {RecordingOf(0, Video())});
}

TripServer::~TripServer() = default;

void TripServer::WaitUntilAllClosed() {
  for (Peer* peer : server_->OpenPeers()) {
    if (!peer->WaitUntilClosed()) throw std::runtime_error("a connection stayed open");
  }
}

int TripServer::frames() { return static_cast<int>(Video().frames.size()); }
int TripServer::keyInterval() { return kVideo.keyInterval; }

TripResult MakeTrip(TripServer& server, const TripFiles& files, TripOptions options) {
  TripResult result;
  HXAPI_Handle handle = nullptr;
  try {
    handle = HXAPI_Init();
    if (handle) Travel(handle, server.server().port(), files, options, result);
    // This Trip serves only to count the failure; Check does not touch the handle.
    if (!handle) Trip(handle, result, {}).Check(false, "init");
    // The handle is set to null before the cleanup runs, so if that throws, the catch block does
    // not clean up the same handle again.
    HXAPI_Cleanup(std::exchange(handle, nullptr));
  } catch (...) {
    result.threw = true;
    HXAPI_Cleanup(handle);
  }
  // Removed on either path, so that the next trip with these files cannot report the size of an
  // old export.
  unlink(files.exportPath.c_str());
  return result;
}

void WarmUp() {
  // A failed trip is remembered and makes every later call throw too, without another try.
  static const bool warm = [] {
    const TripFiles files;
    TripServer server;
    return IsComplete(MakeTrip(server, files));
  }();
  if (!warm) throw std::runtime_error("a trip failed");
}

bool IsComplete(const TripResult& result, TripOptions options) {
  const int frames = TripServer::frames();
  const bool live = result.loggedIn && result.liveFrames == frames && result.pictures == frames &&
                    result.failures == 0 && !result.threw;
  // A short trip leaves the fields below at their initial values, so pass the options that the
  // trip was made with.
  if (!options.whole) return live;
  return live && result.exportedBytes > 0 && result.found == frames && result.storedFrames == frames &&
         result.searchEnded && result.played;
}

}  // namespace hx::test
