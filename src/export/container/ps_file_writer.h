#pragma once

#include <cstdint>
#include <string>

#include "core/hmac_sha256.h"
#include "export/container/ps_index.h"
#include "export/growing_file.h"

namespace hx {

enum class PsResult { kOk = 0, kRefused = -1, kCannotOpen = -2, kWriteFailed = -5 };

/// Writes the recording container: a data file of packets, and an index file beside it. A keyed digest of all packets
/// tells a reader whether they are untouched.
class PsFileWriter {
 public:
  PsFileWriter() = default;
  PsFileWriter(const PsFileWriter&) = delete;
  PsFileWriter& operator=(const PsFileWriter&) = delete;
  ~PsFileWriter() { Close(); }

  /// Closes what is still open and begins a new container. After a failure the writer is closed.
  PsResult Open(const std::string& path, const PsFileHeaderInfo& header, const PsSlots& slots);

  /// After a failure the files and the digest are as they were, and the writer stays open.
  PsResult WriteFrame(const PsFrameInfo& frame);

  /// Completes the index and stores the digest. False when that failed, or nothing was open.
  bool Close();

  bool isOpen() const { return data_.isOpen(); }

 private:
  PsResult WriteHeaders(const std::string& path);
  PsResult WriteReadyPacket(const PsFrameInfo& frame);
  PsResult WritePacket(PsPacketHeader header, ByteView extension, ByteView payload);

  PsFileHeaderInfo header_;
  PsSlots slots_;
  GrowingFile data_;
  PsIndex index_;
  HmacSha256 digest_;
  PsPacketHeader::LengthCode previousLength_ = PsPacketHeader::kNoLength;
};

}  // namespace hx
