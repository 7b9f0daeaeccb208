#include "export/growing_file.h"

#include <algorithm>

namespace hx {
namespace {

/// Space is reserved ahead by as much as the file has, up to this, which makes the calls rare.
constexpr uint64_t kMaxReserveAhead = 8 << 20;

}  // namespace

bool GrowingFile::Create(const std::string& path) {
  file_ = File::Create(path);
  reserved_ = 0;
  return file_.isOpen();
}

bool GrowingFile::Append(std::initializer_list<ByteView> pieces, uint64_t trailerSize) {
  uint64_t end = size() + trailerSize;
  for (const ByteView piece : pieces) end += piece.size();
  if (end > reserved_ && !ReserveUpTo(end + std::min(end, kMaxReserveAhead)) && !ReserveUpTo(end)) return false;
  return file_.Write(pieces);
}

bool GrowingFile::Close(ByteView trailer) {
  const bool written = file_.Write(trailer);
  const bool cut = file_.Truncate(size());
  return file_.Close() && written && cut;
}

bool GrowingFile::ReserveUpTo(uint64_t end) {
  if (!file_.Reserve(reserved_, end - reserved_)) return false;
  reserved_ = end;
  return true;
}

}  // namespace hx
