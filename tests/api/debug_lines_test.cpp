// What a host learns of the failures that it meets first, with HXAPI_DEBUG=1: one line that names what failed, on
// what, and the system's or the server's reason.
#include <arpa/inet.h>
#include <sys/socket.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <functional>
#include <sstream>

#include "media/images.h"
#include "support/environment.h"
#include "support/link.h"
#include "support/session.h"

namespace hx::test {
namespace {

// Ids are made from an index that counts from 0. The sessions below that define a camera define
// one, so index 9 names none of theirs. Being constants at namespace scope, both can be used in
// the lambdas of the table without a capture.
constexpr uint32_t kCamera = CameraId(0);
constexpr uint32_t kUnknownCamera = CameraId(9);

/// An id as debug lines write it.
std::string Hex(uint32_t id) {
  // Room for "0x", eight digits and the closing zero: 2 + 8 + 1 = 11. A 32-bit id never needs more
  // than eight digits, and a small one is padded, so 5 becomes 0x00000005.
  std::array<char, 11> text{};
  std::snprintf(text.data(), text.size(), "0x%08x", id);
  return text.data();
}

/// What a failure returned, and the parts of the one debug line that must tell why, in their order.
struct Outcome {
  int32_t result;
  std::vector<std::string> line;
};

// One failure to provoke. The name appears in the trace of a failed check, expected is compared
// with what the failing call returned, and fail runs while stderr is being captured, so everything
// it does may add debug lines.
struct Case {
  const char* name;
  int32_t expected;
  std::function<Outcome(const TempFolder& folder)> fail;
};

/// A session with one camera, which has a picture.
struct Watching : Session {
  // The base is complete before the body runs, so the session can already be used as a handle
  // here. The text in users goes before the devices in the configuration and can take rights away.
  // Streaming has to come before the frame is pushed, since the picture is meant for a stream that
  // is already requested.
  explicit Watching(const std::string& users = {}) : Session(users + DevicesSection(1, kPlainCamera)) {
    if (HXAPI_StreamCamera(*this, kCamera) != 0) throw std::runtime_error("no stream");
    PushFrame(*this, CameraStream(0), PlainFrame("red"));
  }
};

// Asks for the widest range that the two signed 32-bit times allow from 0 on, so that a refusal
// cannot be due to the range. The call takes pointers, hence the local variables.
int32_t SearchAll(HXAPI_Handle handle, uint32_t camera) {
  int32_t start = 0;
  int32_t end = INT32_MAX;
  return HXAPI_SearchCamera(handle, camera, &start, &end);
}

/// Polls for up to ten seconds, and returns the last result: -1 once the connection has closed.
int32_t SelectUntilClosed(HXAPI_Handle handle) {
  int32_t result = 0;
  // A hundred turns of 100 ms make the ten seconds. The loop ends at the first negative result; if
  // the connection never closes, the last result is not negative and the case fails instead of
  // hanging.
  for (int turn = 0; turn < 100 && result >= 0; ++turn) result = HXAPI_Select(handle, 100);
  return result;
}

/// A socket that listens on the loopback address with room for `backlog` connections that are not accepted yet.
OwnedFd Listener(int backlog) {
  OwnedFd listener(socket(AF_INET, SOCK_STREAM, 0));
  // Port 0 lets the system choose a free one, which callers read back with LocalPort, so tests
  // that run side by side do not collide.
  sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
  if (bind(listener.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener.get(), backlog) != 0) {
    throw std::runtime_error("no listener");
  }
  return listener;
}

// Shared by two cases: a camera that the configuration lacks, and a host that has not logged in
// and so has no configuration yet.
const std::vector<std::string> kNoSearchSource = {
    "no search: the server's configuration has none of its cameras, audio inputs or serial ports"};

const Case kCases[] = {
    {"a refused connection", -1,
     [](const TempFolder&) {
       // The socket is bound but never listens: the port stays reserved, and a connection to it is
       // refused. It has to stay open until the login has failed, or another process could take
       // the port. The result of HXAPI_Open is not checked, because the login is where the failure
       // is expected.
       const OwnedFd unused(socket(AF_INET, SOCK_STREAM, 0));
       sockaddr_in address{AF_INET, 0, {htonl(INADDR_LOOPBACK)}, {}};
       if (bind(unused.get(), reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) throw std::runtime_error("");
       const std::string port = std::to_string(LocalPort(unused.get()));
       Host host;
       HXAPI_Open(host, kLoopback, LocalPort(unused.get()));
       return Outcome{HXAPI_Login(host, kUser, kPassword),
                      {"connecting to 127.0.0.1:" + port + " failed: Connection refused"}};
     }},
    {"a reset connection", -1,
     [](const TempFolder&) {
       Session session;
       // An abort must be told as the system's error, while the orderly end in the next case has
       // no such error and gets a sentence of its own. Both end in -1.
       session.peer().Abort();
       return Outcome{SelectUntilClosed(session), {"reading from 127.0.0.1:", " failed: Connection reset by peer"}};
     }},
    {"a hang-up", -1,
     [](const TempFolder&) {
       Session session;
       session.peer().HangUp();
       return Outcome{SelectUntilClosed(session), {"127.0.0.1:", " closed the connection"}};
     }},
    {"a wrong password, by the password exchange", -1,
     [](const TempFolder&) {
       Server server;
       Host host;
       return Outcome{host.LogIn(server, kUser, "wrong"),
                      {"the login fails with outcome 6: the password is wrong, or the server does not know it"}};
     }},
    {"a wrong password, in the login document", -1,
     [](const TempFolder&) {
       // Without the password exchange the same wrong password is judged by the server's answer to
       // the login document, so the line gives a status and an outcome where the case above gives
       // outcome 6.
       Server server({.passwordExchange = false});
       Host host;
       return Outcome{host.LogIn(server, kUser, "wrong"),
                      {"the server refuses the login with status 1, outcome 1: the server refused it for a reason of "
                       "its own"}};
     }},
    {"a login before HXAPI_Open", -1,
     [](const TempFolder&) {
       Host host;
       return Outcome{HXAPI_Login(host, kUser, kPassword), {"no login: no connection is open; HXAPI_Open opens one"}};
     }},
    {"a second login on one connection", -1,
     [](const TempFolder&) {
       Session session;
       return Outcome{HXAPI_Login(session, kUser, kPassword),
                      {"no login: the connection has handled the server's hello"}};
     }},
    {"a web server at the address", -1,
     [](const TempFolder&) {
       const OwnedFd listener = Listener(1);
       Host host;
       HXAPI_Open(host, kLoopback, LocalPort(listener.get()));
       // Waits until the connection begun by HXAPI_Open arrives. The answer is sent before the
       // login starts, so it is the first thing that the login reads.
       const OwnedFd accepted(accept(listener.get(), nullptr, nullptr));
       const std::string answer = "HTTP/1.1 400 Bad Request\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
       if (send(accepted.get(), answer.data(), answer.size(), 0) != static_cast<ssize_t>(answer.size())) {
         throw std::runtime_error("not sent");
       }
       // The announced length is the text "HTTP" read as a little-endian number: the bytes 48 54
       // 54 50 give 0x50545448, which is 1347703880. The start of the answer must therefore stay
       // as it is.
       return Outcome{HXAPI_Login(host, kUser, kPassword),
                      {"127.0.0.1:", " sent what is no packet (its header announces 1347703880 bytes)"}};
     }},
    {"a server that never speaks", -1,
     [](const TempFolder&) {
       Server server({.offerKey = false});
       Host host;
       // The timeout counts in seconds, as the 1000 ms in the expected line show. It has to be set
       // before the login that it limits.
       HXAPI_SetTimeout(host, 1);
       return Outcome{host.LogIn(server),
                      {"the login waited 1000 ms for 127.0.0.1:",
                       " in vain: connected, but the server has not introduced itself"}};
     }},
    {"an address that does not take the connection", -1,
     [](const TempFolder&) {
       // A listener whose queue is full lets a further connection wait as an unreachable address does.
       const OwnedFd listener = Listener(0);
       const sockaddr_in address{AF_INET, htons(LocalPort(listener.get())), {htonl(INADDR_LOOPBACK)}, {}};
       const OwnedFd queued(socket(AF_INET, SOCK_STREAM, 0));
       // Linux admits one connection more than the backlog, so with a backlog of 0 this one fills
       // the queue. It must stay open and unaccepted until the login has given up, or the host's
       // connection could get through.
       if (connect(queued.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
         throw std::runtime_error("no first connection");
       }
       Host host;
       HXAPI_SetTimeout(host, 1);
       HXAPI_Open(host, kLoopback, LocalPort(listener.get()));
       return Outcome{HXAPI_Login(host, kUser, kPassword),
                      {"the login waited 1000 ms for 127.0.0.1:", " in vain: the connection is still being made"}};
     }},
    {"a stream of an unknown camera", -1,
     [](const TempFolder&) {
       Session session(DevicesSection(1, kPlainCamera));
       return Outcome{HXAPI_StreamCamera(session, kUnknownCamera),
                      {"no stream for 1 of the 1 ids: the server's configuration has no camera"}};
     }},
    {"a stream before the login", -1,
     [](const TempFolder&) {
       Host host;
       return Outcome{HXAPI_StreamCamera(host, kCamera),
                      {"no stream for ", Hex(kCamera), ": the server's configuration has no camera, audio input"}};
     }},
    {"a stream after the connection has closed", -1,
     [](const TempFolder&) {
       Session session(DevicesSection(1, kPlainCamera));
       HXAPI_Close(session);
       // The camera is in the configuration, so the line must blame the closed connection and not
       // an unknown id.
       return Outcome{HXAPI_StreamCamera(session, kCamera), {"was not queued: no connection is open"}};
     }},
    {"a search of an unknown camera", -1,
     [](const TempFolder&) {
       Session session(DevicesSection(1, kPlainCamera));
       return Outcome{SearchAll(session, kUnknownCamera), kNoSearchSource};
     }},
    {"a search before the login", -1,
     [](const TempFolder&) {
       Host host;
       return Outcome{SearchAll(host, kCamera), kNoSearchSource};
     }},
    {"a search without the right", -1,
     [](const TempFolder&) {
       // The user may only watch live. The camera itself exists, which leaves the missing right as
       // the one reason for the refusal.
       Session session(UsersWith("AllowLive='1'") + DevicesSection(1, kPlainCamera));
       return Outcome{SearchAll(session, kCamera), {"no search: the user lacks HXAPI_PRIVILEGE_ALLOW_SEARCH"}};
     }},
    {"an export before the login", 0,
     [](const TempFolder& folder) {
       Host host;
       if (HXAPI_Export(host, (folder / "clip").c_str(), HXAPI_EXPORT_AVI) != 0) throw std::runtime_error("not armed");
       // This call fails as well and writes its own line, which does not hold the expected part.
       // Arming and ending the export both return 0, so the debug line is what tells the host that
       // the clip is empty.
       HXAPI_StreamCamera(host, kCamera);
       return Outcome{HXAPI_EndExport(host),
                      {"the export to " + folder / "clip" +
                       " ends with no frame written: its stream set or search named none of the server's cameras"}};
     }},
    {"an export to a missing folder, at each of ten key frames", HXAPI_EXPORT_FAILED,
     [](const TempFolder& folder) {
       // Every MJPEG frame is a key frame, so each of the ten could start the file anew and fail
       // again. The line must still come once, and the failure reaches the caller only through
       // HXAPI_EndExport.
       const VideoStream video = MakeVideoStream({.codec = kMjpeg, .width = 64, .height = 48, .frames = 10});
       Session session(DevicesSection({CameraFor(video)}));
       const std::string path = folder / "missing/clip";
       if (HXAPI_Export(session, path.c_str(), HXAPI_EXPORT_AVI) != 0) throw std::runtime_error("not armed");
       if (HXAPI_StreamCamera(session, kCamera) != 0) throw std::runtime_error("no stream");
       PushFrames(session, CameraStream(0), ClipOf(video));
       return Outcome{HXAPI_EndExport(session), {"export: cannot create " + path + ": No such file or directory"}};
     }},
    {"an export without the right", HXAPI_EXPORT_NOT_ALLOWED,
     [](const TempFolder& folder) {
       Session session(UsersWith("AllowLive='1'") + DevicesSection(1, kPlainCamera));
       return Outcome{HXAPI_Export(session, (folder / "clip").c_str(), HXAPI_EXPORT_AVI),
                      {"no export: the user lacks HXAPI_PRIVILEGE_EXPORT_VIDEO"}};
     }},
    {"a camera whose frames the decoder refuses, at each of ten frames", HXAPI_SAVE_FAILED,
     [](const TempFolder& folder) {
       const VideoStream video = MakeVideoStream({.codec = kMpeg4, .width = 64, .height = 48, .frames = 10});
       Session session(DevicesSection({CameraFor(video)}));
       if (HXAPI_StreamCamera(session, kCamera) != 0) throw std::runtime_error("no stream");
       Clip clip = ClipOf(video);
       // MPEG-4 start codes begin with the bytes 00 00 01. One 0xFF in front of every frame breaks
       // that, so no frame is decoded and there is no picture to save afterwards. Ten refusals
       // must give one line.
       for (MediaFrame& frame : clip) frame.data.insert(frame.data.begin(), 0xFF);
       PushFrames(session, CameraStream(0), clip);
       return Outcome{HXAPI_SaveDib(session, (folder / "picture.bmp").c_str()),
                      {"decompress buffer does not start with 0x000001!"}};
     }},
    {"a picture saved before there is one", HXAPI_SAVE_FAILED,
     [](const TempFolder& folder) {
       Session session(DevicesSection(1, kPlainCamera));
       const std::string path = folder / "picture.bmp";
       return Outcome{HXAPI_SaveDib(session, path.c_str()),
                      {"cannot save " + path + ": nothing has been decoded for the camera"}};
     }},
    {"a picture saved into a missing folder", HXAPI_SAVE_FAILED,
     [](const TempFolder& folder) {
       Watching session;
       const std::string path = folder / "missing/picture.bmp";
       return Outcome{HXAPI_SaveDib(session, path.c_str()), {"cannot create " + path + ": No such file or directory"}};
     }},
    {"a composite saved into a missing folder", HXAPI_SAVE_FAILED,
     [](const TempFolder& folder) {
       Watching session;
       const std::string path = folder / "missing/picture.bmp";
       return Outcome{HXAPI_SaveDibMultiEx(session, path.c_str(), 64, 48, &kCamera, 1),
                      {"cannot create " + path + ": No such file or directory"}};
     }},
    {"a picture saved over a folder", HXAPI_SAVE_FAILED,
     [](const TempFolder& folder) {
       Watching session;
       return Outcome{HXAPI_SaveDibMulti(session, folder.path().c_str(), 64, 48),
                      {"cannot create " + folder.path().string() + ": Is a directory"}};
     }},
    {"a picture saved over a FIFO", HXAPI_SAVE_FAILED,
     [](const TempFolder& folder) {
       Watching session;
       const std::string path = folder / "picture.bmp";
       // Opening a FIFO for writing normally waits until someone reads from it, and nobody does
       // here. The save has to be refused by the kind of file, which is why the reason is not one
       // of the system's error texts.
       if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("no FIFO");
       return Outcome{HXAPI_SaveDib(session, path.c_str()), {"cannot create " + path + ": not a regular file"}};
     }},
    {"a picture saved without the right", HXAPI_SAVE_FAILED,
     [](const TempFolder& folder) {
       // The picture has arrived, so a refusal can come only from the right that this user lacks.
       Watching session(UsersWith("AllowLive='1'"));
       const std::string path = folder / "picture.bmp";
       return Outcome{HXAPI_SaveDib(session, path.c_str()),
                      {"cannot save " + path + ": the user lacks HXAPI_PRIVILEGE_SAVE_IMAGE"}};
     }},
};

/// Whether the line holds the parts in their order.
bool Holds(const std::string& line, const std::vector<std::string>& parts) {
  size_t at = 0;
  for (const std::string& part : parts) {
    at = line.find(part, at);
    if (at == std::string::npos) return false;
    at += part.size();
  }
  return true;
}

TEST(DebugLines, EachFailureThatAHostMeetsFirstIsToldOnceWithItsReason) {
  // Set before any case creates a host and kept for the whole loop, so that each of them runs with
  // debug lines on.
  const ScopedEnv debug("HXAPI_DEBUG", "1");
  for (const Case& test : kCases) {
    SCOPED_TRACE(test.name);
    const TempFolder folder;
    testing::internal::CaptureStderr();
    Outcome outcome{};
    try {
      outcome = test.fail(folder);
    } catch (...) {
      // The capture must be ended before the exception leaves, because GoogleTest allows one
      // capture of stderr at a time. The rethrow then fails the test, and the remaining cases do
      // not run.
      testing::internal::GetCapturedStderr();
      throw;
    }
    const std::string output = testing::internal::GetCapturedStderr();
    EXPECT_EQ(outcome.result, test.expected);
    std::istringstream lines(output);
    int matching = 0;
    // Other lines are allowed, but exactly one may hold all the parts: 0 means that the reason was
    // not told, and 2 that it was repeated.
    for (std::string line; std::getline(lines, line);) matching += Holds(line, outcome.line) ? 1 : 0;
    EXPECT_EQ(matching, 1) << output;
  }
}

TEST(DebugLines, AServersTextCannotBeginALineOfItsOwn) {
  const ScopedEnv debug("HXAPI_DEBUG", "1");
  // A module whose id lies outside the module bits is told by its name, which the server chooses.
  std::string modules = ModulesSection();
  // The reference &#10; gives the name a real line feed, whereas a plain line break in an XML
  // attribute would be read as a space. The id 268435456 is 0x10000000. The element has to go in
  // before the closing tag to be part of the list.
  modules.insert(modules.rfind("</Modules>"), "<Module ID='268435456' Name='Odd&#10;forged line' Version='1'/>");
  Server server({.config = ConfigDocument(modules)});
  Host host;
  testing::internal::CaptureStderr();
  const int32_t login = host.LogIn(server);
  // The capture ends before the first assertion, since a failed ASSERT leaves the test at once and
  // would keep stderr captured.
  const std::string output = testing::internal::GetCapturedStderr();
  ASSERT_EQ(login, 0);
  // In the output the line feed must be the four characters \x0a, which keep the whole name on one
  // line. The second check makes sure that the raw line feed is not written anywhere else either.
  EXPECT_THAT(output, testing::HasSubstr("the module Odd\\x0aforged line has the id 0x10000000"));
  EXPECT_THAT(output, testing::Not(testing::HasSubstr("\nforged line")));
}

}  // namespace
}  // namespace hx::test
