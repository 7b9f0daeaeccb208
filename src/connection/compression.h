#pragma once

#include <memory>
#include <optional>

#include "core/buffer.h"
#include "core/bytes.h"
#include "core/secret.h"

struct libdeflate_decompressor;

namespace hx {

/// The most that one stream may inflate to.
inline constexpr size_t kMaxInflatedSize = size_t{128} << 20;

/// The room that Deflate needs at worst.
size_t DeflateBound(size_t size);

/// Writes `data` into `out` as one zlib stream and returns its size, or 0 when it does not fit.
size_t Deflate(ByteView data, ByteSpan out);

/// Inflates one zlib stream into memory that is wiped when it is freed. Bytes after the stream's end are ignored.
/// Nothing when the stream is malformed or too large.
std::optional<SecretBytes> InflateSecret(ByteView stream);

/// Reads zlib streams, reusing its memory from one to the next.
class Inflater {
 public:
  /// Returns `prefix` followed by the inflated bytes, valid until the next call. Bytes after the stream's end are
  /// ignored. Nothing when the stream is malformed, holds nothing or is too large.
  std::optional<ByteView> Inflate(ByteView stream, ByteView prefix = {});

  /// Gives back the memory that an unusually large stream took.
  void Trim();

 private:
  struct Free {
    void operator()(libdeflate_decompressor* decompressor) const;
  };

  std::unique_ptr<libdeflate_decompressor, Free> decompressor_;
  Buffer out_;
};

}  // namespace hx
