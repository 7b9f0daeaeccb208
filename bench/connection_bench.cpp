/*
 * Measures the receiving side of a client handle: throughput on sealed packets against a
 * hand-written loop, allocations per packet, and resident memory per idle handle. In the
 * throughput row both receivers share one socket and one prepared packet. Each has to consume a
 * whole burst, because the next burst, and with it the next receiver, must start at a packet
 * boundary. The rows at the end only register their functions.
 */
#include <cryptopp/aes.h>
#include <cryptopp/modes.h>
#include <hxapi/hxapi.h>
#include <libdeflate.h>
#include <poll.h>
#include <sys/socket.h>

#include <cerrno>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "comparison.h"
#include "meters.h"
#include "server_process.h"
#include "support/environment.h"
#include "support/session.h"

namespace hx::bench {
namespace {

constexpr size_t kDataSize = 100'000;
constexpr size_t kDataKeySize = 16;
constexpr uint32_t kDataReply = 4;
constexpr size_t kPacketsPerBurst = 200;
// Bounds each single wait, not a whole burst.
constexpr int kPatienceMs = 10'000;

/// A logged-in connection on which the server sends bursts of one sealed packet. Its data does not compress, like
/// video. The handle and the bare loop take turns on the same socket, so they meet the same bytes and options.
class SealedStream {
 public:
  SealedStream()
      : key_(session_.peer().key()),
        packet_(session_.peer().Encode({test::kBinaryData, kDataReply, test::Noise(kDataKeySize + kDataSize)})),
        sealed_(2 * packet_.size()),
        plain_(kDataKeySize + kDataSize) {
    // The callback keeps the address of the counter, so the object must stay where it is while the
    // session lives.
    HXAPI_SetCallbackEx(session_, CountData, &delivered_);
  }

  void SendBurst() { session_.peer().PushRaw(test::Repeated(packet_, kPacketsPerBurst)); }

  void ReceiveWithHandle() {
    // The callback advances the counter from inside HXAPI_Select. The loop ends at 200 * 100,000 =
    // 20,000,000 bytes.
    for (delivered_ = 0; delivered_ < kPacketsPerBurst * kDataSize;) {
      Require(HXAPI_Select(session_, kPatienceMs) > 0, "the handle stopped receiving");
    }
  }

  /// The least that any client does: no framing, no checks, and one key schedule for all packets.
  void ReceiveBare() {
    constexpr size_t kBlock = CryptoPP::AES::BLOCKSIZE;
    uint8_t* const firstBlock = sealed_.data() + test::kHeaderSize;
    uint8_t* const body = firstBlock + kBlock;
    const size_t bodySize = packet_.size() - test::kHeaderSize - kBlock;
    // The key schedule is made here, once. The initialization vector read at this point does not
    // matter, since each packet sets its own before decryption.
    CryptoPP::CBC_Mode<CryptoPP::AES>::Decryption cipher(key_.data(), key_.size(), firstBlock);

    size_t held = 0;
    for (size_t i = 0; i < kPacketsPerBurst; ++i) {
      while (held < packet_.size()) held += Read(std::span(sealed_).subspan(held));
      cipher.Resynchronize(firstBlock);
      cipher.ProcessData(body, body, bodySize);
      // With no place to report a length, libdeflate succeeds only if the output fills the buffer
      // exactly, so success also proves the size.
      Require(libdeflate_zlib_decompress(inflater_.get(), body, bodySize, plain_.data(), plain_.size(), nullptr) ==
                  LIBDEFLATE_SUCCESS,
              "the bare loop could not inflate a packet");
      // What is left is the start of the next packet. It moves to the front because firstBlock and
      // body point at fixed places in the buffer.
      held -= packet_.size();
      std::memmove(sealed_.data(), sealed_.data() + packet_.size(), held);
    }
  }

  // Sending lies outside the timed part. A burst is 20 MB, so one received in 0.1 s gives 200
  // MB/s.
  double MegabytesPerSecond(void (SealedStream::*receive)()) {
    SendBurst();
    return kPacketsPerBurst * kDataSize / 1e6 / WallSeconds([&] { (this->*receive)(); });
  }

 private:
  static int32_t CountData(int32_t code, intptr_t, const void*, int32_t size, void* total) {
    if (code == HXAPI_EVENT_BINARY_DATA) *static_cast<size_t*>(total) += size;
    return 0;
  }

  // Returns as soon as some bytes are there and polls only when the socket is empty. The end of
  // the stream, or an error other than EAGAIN, fails the row.
  size_t Read(std::span<uint8_t> room) {
    pollfd socket = {HXAPI_GetSocket(session_), POLLIN};
    for (;;) {
      const ssize_t count = recv(socket.fd, room.data(), room.size(), 0);
      if (count > 0) return count;
      Require(count < 0 && errno == EAGAIN && poll(&socket, 1, kPatienceMs) > 0, "the bare loop stopped receiving");
    }
  }

  // Declared before the session and so destroyed after it: the callback's pointer stays valid
  // through the session's teardown.
  size_t delivered_ = 0;
  test::Session session_;
  const test::SessionKey key_;
  const std::string packet_;
  // Holds two packets, since one read may run into the next packet. Read is called only with less
  // than one packet held, so its room is never empty.
  std::vector<uint8_t> sealed_;
  std::vector<uint8_t> plain_;
  const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> inflater_{
      libdeflate_alloc_decompressor(), libdeflate_free_decompressor};
};

Figures ReceiveRate() {
  SealedStream stream;
  return Compare([&] { return stream.MegabytesPerSecond(&SealedStream::ReceiveWithHandle); },
                 [&] { return stream.MegabytesPerSecond(&SealedStream::ReceiveBare); }, 41);
}

Figures ReceiveAllocations() {
  SealedStream stream;
  // The first burst grows the handle's buffers.
  stream.SendBurst();
  stream.ReceiveWithHandle();

  stream.SendBurst();
  // Only this thread's allocations count, and the burst was sent before counting began.
  const uint64_t count = CountAllocations([&] { stream.ReceiveWithHandle(); });
  return {static_cast<double>(count) / kPacketsPerBurst, 0};
}

Figures IdleMemory() {
  constexpr size_t kHandles = 1000;
  constexpr double kLimitKibibytes = 128;
  Require(test::AllowDescriptors(kHandles + 100), "too few descriptors are allowed");
  const ServerProcess server({.recordRequests = false});

  // Lives outside the measured work, so all handles are still open when the memory is read the
  // second time.
  std::vector<std::unique_ptr<HXAPI_Connection, decltype(&HXAPI_Cleanup)>> handles;
  const double bytes = ResidentGrowth([&] {
    while (handles.size() < kHandles) {
      HXAPI_Handle handle = handles.emplace_back(HXAPI_Init(), HXAPI_Cleanup).get();
      Require(HXAPI_Open(handle, test::kLoopback, server.port()) == HXAPI_OK &&
                  HXAPI_Login(handle, test::kUser, test::kPassword) == HXAPI_OK,
              "a handle could not log in");
    }
    // A timeout of 0 polls each handle once without waiting, so input that has already arrived can
    // be handled within the measurement.
    for (const auto& handle : handles) Require(HXAPI_Select(handle.get(), 0) >= 0, "a handle lost its connection");
  });
  // Growth of 104,857,600 bytes would be 102.4 KiB a handle, a ratio of 0.8 to the limit.
  return {bytes / 1024 / kHandles, kLimitKibibytes};
}

const bool kRows[] = {
    AddRow({"connection/receive sealed 100 KB", "MB/s", "bare recv, decrypt, inflate", AtLeast(0.8), ReceiveRate}),
    AddRow({"connection/receive allocations", "per packet", "limit", AtMost(1), ReceiveAllocations}),
    AddRow({"connection/1000 idle handles", "KiB each", "limit", AtMost(1), IdleMemory}),
};

}  // namespace
}  // namespace hx::bench
