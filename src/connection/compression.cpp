#include "connection/compression.h"

#include <libdeflate.h>

#include <algorithm>
#include <new>

namespace hx {
namespace {

constexpr int kLevel = 6;
constexpr size_t kLeastRoom = size_t{16} << 10;
constexpr size_t kMaxKeptRoom = size_t{16} << 20;
// A stream that does not fit is inflated again from its start, so the room grows in large steps.
constexpr size_t kGrowth = 4;

}  // namespace

size_t DeflateBound(size_t size) { return libdeflate_zlib_compress_bound(nullptr, size); }

size_t Deflate(ByteView data, ByteSpan out) {
  // A compressor takes several times the memory of an idle handle, and a client sends little: none is kept.
  const std::unique_ptr<libdeflate_compressor, decltype(&libdeflate_free_compressor)> compressor(
      libdeflate_alloc_compressor(kLevel), libdeflate_free_compressor);
  if (!compressor) throw std::bad_alloc();
  return libdeflate_zlib_compress(compressor.get(), data.data(), data.size(), out.data(), out.size());
}

void Inflater::Free::operator()(libdeflate_decompressor* decompressor) const {
  libdeflate_free_decompressor(decompressor);
}

std::optional<ByteView> Inflater::Inflate(ByteView stream, ByteView prefix) {
  if (stream.empty()) return std::nullopt;
  if (!decompressor_) decompressor_.reset(libdeflate_alloc_decompressor());
  if (!decompressor_) throw std::bad_alloc();

  const size_t limit = prefix.size() + kMaxInflatedSize;
  const size_t least = std::max(kLeastRoom, prefix.size() + stream.size());
  if (out_.size() < least) out_.Reserve(std::min(2 * least, limit));
  for (;;) {
    const size_t room = std::min(out_.size(), limit);
    size_t consumed = 0;
    size_t produced = 0;
    const auto result =
        libdeflate_zlib_decompress_ex(decompressor_.get(), stream.data(), stream.size(), out_.data() + prefix.size(),
                                      room - prefix.size(), &consumed, &produced);
    if (result == LIBDEFLATE_SUCCESS && produced > 0) {
      std::copy(prefix.begin(), prefix.end(), out_.data());
      return out_.bytes().first(prefix.size() + produced);
    }
    if (result != LIBDEFLATE_INSUFFICIENT_SPACE || room == limit) return std::nullopt;
    out_.Release();
    out_.Reserve(std::min(room * kGrowth, limit));
  }
}

void Inflater::Trim() {
  if (out_.size() > kMaxKeptRoom) out_.Release();
}

}  // namespace hx
