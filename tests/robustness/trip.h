// The whole way of a host through the library, as one function that can be run again and again: log in, watch a
// camera while exporting it, search its recording, play a frame of it back, and clean up.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "support/environment.h"
#include "support/server.h"

namespace hx::test {

/// How far a trip got. A step that reported a failure is counted in `failures`. After a login the trip goes on as long
/// as the handle is connected, but does not wait for what a failed request would have brought.
struct TripResult {
  bool loggedIn = false;
  int liveFrames = 0;
  int pictures = 0;  ///< Live frames whose event said that the camera has a picture.
  long exportedBytes = 0;
  int32_t found = -1;  ///< What the search returned.
  int storedFrames = 0;
  bool searchEnded = false;
  bool played = false;
  int failures = 0;
  const char* firstFailure = nullptr;  ///< The name of that step.
  bool threw = false;

  bool operator==(const TripResult&) const = default;
};

std::ostream& operator<<(std::ostream& out, const TripResult& result);

/// A server with one camera, which streams its clip at once on request and serves its recording to searches.
class TripServer {
 public:
  explicit TripServer(ServerOptions options = {});
  ~TripServer();

  Server& server() { return *server_; }
  /// Waits until the server has seen every connection close, so that its descriptors are gone.
  void WaitUntilAllClosed();
  /// The frames of the clip, live and recorded alike, and how many of them a key frame begins.
  static int frames();
  static int keyInterval();

 private:
  std::unique_ptr<Server> server_;
};

/// Where a trip writes: its search's temporary file and its export. Both are gone when the trip is over.
struct TripFiles {
  TempFolder folder;
  std::string exportPath = folder / "clip.avi";
};

struct TripOptions {
  /// How long a login may wait, and each wait for frames.
  uint32_t timeoutSeconds = 10;
  /// False ends the trip after the live frames, without exporting them or searching.
  bool whole = true;
};

/// Makes the trip against `server`. It allocates nothing on this thread itself between its first and its last call of
/// the library, so that the allocations counted around it are the library's, and it catches what the library throws.
TripResult MakeTrip(TripServer& server, const TripFiles& files, TripOptions options = {});

/// Makes one trip in the process, to set up what the library keeps for all handles.
void WarmUp();

/// Whether every step succeeded and saw all it should.
bool IsComplete(const TripResult& result, TripOptions options = {});

}  // namespace hx::test
