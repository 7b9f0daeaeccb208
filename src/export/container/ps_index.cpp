/*
 * Keeps the index file in step with the packets written. Begin writes the header and the
 * descriptors with their counts still at zero, and AddIndexEntry appends an entry and links the
 * slot's previous one to it. Counts, periods and runs grow in memory only, until Close stores them
 * over the beginning and behind the entries. Within AddIndexEntry, whatever can fail comes before
 * the first change to that memory.
 */
#include "export/container/ps_index.h"

namespace hx {
namespace {

// The structs are written byte for byte, so their sizes are the file format.
static_assert(sizeof(PsIndexHeader) == 64 && sizeof(PsStreamDescriptor) == 32 && sizeof(PsIndexEntry) == 32 &&
              sizeof(PsRun) == 16);

// 64 + 32 * 32 = 1088; entry n lies at 1088 + 32 * n.
constexpr uint64_t kFirstEntryOffset = sizeof(PsIndexHeader) + kPsSlots * sizeof(PsStreamDescriptor);
/// Readers take the links between entries as signed.
constexpr uint32_t kMaxEntries = INT32_MAX;
constexpr uint32_t kLongestGapInRunMs = 1000;

void Extend(PsPeriod& period, bool first, const PsPacketHeader& packet) {
  period.lastDate = packet.date;
  period.lastTime = packet.timeOfDay();
  if (first) {
    period.firstDate = period.lastDate;
    period.firstTime = period.lastTime;
  }
}

// A packed calendar date is never 0, since its day is at least 1. A default run thus counts as not
// begun.
bool IsOpen(const PsRun& run) { return run.period.firstDate != 0; }

}  // namespace

bool PsIndex::Begin(const PsSlots& slots) {
  for (size_t slot = 0; slot < kPsSlots; ++slot) {
    descriptors_[slot] = {.packetTag = slots[slot].packetTag, .packetMode = slots[slot].packetMode};
  }
  return file_.Append({BytesOf(header_), BytesOf(descriptors_)});
}

bool PsIndex::AddIndexEntry(const PsPacketHeader& packet, uint32_t length, uint64_t position) {
  const uint32_t number = header_.entryCount;
  if (number == kMaxEntries) return false;
  // This packet may end one run, and Close may add one for each slot. Reserving now, before
  // anything is written, means that no later push_back allocates; doubling keeps reallocations
  // rare.
  const size_t mostRuns = runs_.size() + 1 + kPsSlots;
  if (runs_.capacity() < mostRuns) runs_.reserve(2 * mostRuns);

  const uint8_t slot = packet.slot();
  PsStreamDescriptor& descriptor = descriptors_[slot];
  const bool firstOfSlot = descriptor.entryCount == 0;
  // The length in blocks can need 17 bits, so it is split: 3 MiB are 98304 blocks, stored as
  // 0x8000 low and 1 high. The key frame distance counts on through delta frames and returns to 0
  // at any other type.
  const PsIndexEntry entry{
      .slot = slot,
      .flagsAndType = packet.flagsAndType,
      .modeAndTag = packet.modeAndTag,
      .blocksLow = static_cast<uint16_t>(length / kPsBlockSize),
      .date = packet.date,
      .timeOfDay = packet.timeOfDay(),
      .firstBlock = static_cast<uint32_t>(position / kPsBlockSize),
      .previous = firstOfSlot ? PsIndexEntry::kNone : descriptor.lastEntry,
      .keyFrameDistance = static_cast<uint16_t>(packet.isDeltaFrame() ? keyFrameDistances_[slot] + 1 : 0),
      .blocksHigh = static_cast<uint8_t>(length / kPsBlockSize >> 16)};

  if (!file_.Append({BytesOf(entry)}, mostRuns * sizeof(PsRun))) return false;
  // The place of the previous entry's `next`: for entry 5 it is 1088 + 160 + 20 = 1268. For a
  // slot's first packet the value is meaningless and goes unused.
  const uint64_t link = kFirstEntryOffset + entry.previous * sizeof entry + offsetof(PsIndexEntry, next);
  if (!firstOfSlot && !file_.Overwrite(link, BytesOf(number))) {
    file_.SetEnd(file_.size() - sizeof entry);
    return false;
  }

  keyFrameDistances_[slot] = entry.keyFrameDistance;
  if (firstOfSlot) descriptor.firstEntry = number;
  descriptor.lastEntry = number;
  ++descriptor.entryCount;
  descriptor.flags |= packet.flags();
  Extend(descriptor.period, firstOfSlot, packet);
  ++header_.entryCount;
  Extend(header_.period, number == 0, packet);
  ExtendRun(packet);
  return true;
}

bool PsIndex::Close() {
  // Runs that ended earlier stand first, in the order they ended; those still open follow by slot.
  // The list as a whole is not sorted by time.
  for (const PsRun& run : openRuns_) {
    if (IsOpen(run)) runs_.push_back(run);
  }
  header_.runCount = static_cast<uint32_t>(runs_.size());
  // Needs the final run count. Its result is kept aside so that the file is closed even after a
  // failure.
  const bool flushed = FlushIndexHeader();
  const bool closed = file_.Close(AsBytes(runs_.data(), runs_.size() * sizeof(PsRun)));
  *this = {};
  return flushed && closed;
}

bool PsIndex::FlushIndexHeader() {
  return file_.Overwrite(0, BytesOf(header_)) && file_.Overwrite(sizeof header_, BytesOf(descriptors_));
}

void PsIndex::ExtendRun(const PsPacketHeader& packet) {
  PsRun& run = openRuns_[packet.slot()];
  // A step back in time wraps around, and so counts as a gap.
  const bool continues = IsOpen(run) && run.flags == packet.flags() && run.period.lastDate == packet.date &&
                         packet.timeOfDay() - run.period.lastTime <= kLongestGapInRunMs;
  // A packet 900 ms after the last one extends the run, one after 1100 ms begins another. So does
  // a change of flags or of date, which splits runs at midnight.
  if (!continues) {
    if (IsOpen(run)) runs_.push_back(run);
    run = {.slot = packet.slot(), .flags = packet.flags()};
  }
  Extend(run.period, !continues, packet);
}

}  // namespace hx
