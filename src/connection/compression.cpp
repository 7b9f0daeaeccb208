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

/// Inflates into the room that `grow(size)` gives, which it makes larger until the stream fits or kMaxInflatedSize is
/// reached. Returns the number of bytes inflated.
template <typename Grow>
std::optional<size_t> InflateGrowing(libdeflate_decompressor& decompressor, ByteView stream, size_t room, Grow grow) {
  for (;;) {
    const ByteSpan out = grow(room);
    size_t produced = 0;
    const auto result = libdeflate_zlib_decompress_ex(&decompressor, stream.data(), stream.size(), out.data(),
                                                      out.size(), nullptr, &produced);
    if (result == LIBDEFLATE_SUCCESS) return produced;
    if (result != LIBDEFLATE_INSUFFICIENT_SPACE || room >= kMaxInflatedSize) return std::nullopt;
    room = std::min(room * kGrowth, kMaxInflatedSize);
  }
}

libdeflate_decompressor* NewDecompressor() {
  libdeflate_decompressor* decompressor = libdeflate_alloc_decompressor();
  if (!decompressor) throw std::bad_alloc();
  return decompressor;
}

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
  if (!decompressor_) decompressor_.reset(NewDecompressor());

  const size_t least = std::max(kLeastRoom, prefix.size() + stream.size());
  const size_t room = (out_.size() >= least ? out_.size() : 2 * least) - prefix.size();
  const auto produced = InflateGrowing(*decompressor_, stream, std::min(room, kMaxInflatedSize), [&](size_t size) {
    if (out_.size() < prefix.size() + size) {
      out_.Release();
      out_.Reserve(prefix.size() + size);
    }
    return out_.bytes().subspan(prefix.size(), size);
  });
  if (!produced || *produced == 0) return std::nullopt;
  std::copy(prefix.begin(), prefix.end(), out_.data());
  return out_.bytes().first(prefix.size() + *produced);
}

std::optional<SecretBytes> InflateSecret(ByteView stream) {
  if (stream.empty()) return std::nullopt;
  const std::unique_ptr<libdeflate_decompressor, decltype(&libdeflate_free_decompressor)> decompressor(
      NewDecompressor(), libdeflate_free_decompressor);
  SecretBytes out;
  const size_t room = std::min(std::max(kLeastRoom, kGrowth * stream.size()), kMaxInflatedSize);
  const auto produced = InflateGrowing(*decompressor, stream, room, [&](size_t size) {
    out = SecretBytes(size);
    return ByteSpan(out);
  });
  if (!produced) return std::nullopt;
  out.resize(*produced);
  return out;
}

void Inflater::Trim() {
  if (out_.size() > kMaxKeptRoom) out_.Release();
}

}  // namespace hx
