#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "export/container/ps_syntax.h"
#include "export/growing_file.h"

namespace hx {

/// When the first and the last of some packets were recorded.
struct PsPeriod {
  uint16_t firstDate = 0;
  uint16_t lastDate = 0;
  uint32_t firstTime = 0;
  uint32_t lastTime = 0;
};

/// A stretch of one slot without a gap.
struct PsRun {
  uint8_t slot = 0;
  uint8_t flags = 0;
  uint16_t zero = 0;
  PsPeriod period;
};

struct PsStreamDescriptor {
  uint32_t entryCount = 0;
  uint32_t firstEntry = 0;
  uint32_t lastEntry = 0;
  PsPeriod period;
  uint8_t packetTag = 0;
  uint8_t flags = 0;
  uint8_t packetMode = 0;
  std::array<uint8_t, 5> zero{};
};

/// Stands for one packet. The entries of a slot are linked both ways.
struct PsIndexEntry {
  static constexpr uint32_t kNone = UINT32_MAX;

  uint8_t slot = 0;
  uint8_t zero = 0;
  uint8_t flagsAndType = 0;
  uint8_t modeAndTag = 0;
  uint16_t blocksLow = 0;
  uint16_t date = 0;
  uint32_t timeOfDay = 0;
  uint32_t firstBlock = 0;
  uint32_t previous = kNone;
  uint32_t next = kNone;
  uint16_t keyFrameDistance = 0;
  uint8_t blocksHigh = 0;
  std::array<uint8_t, 5> zeros{};
};

struct PsIndexHeader {
  uint32_t version = 1;
  uint32_t headerSize = sizeof(PsIndexHeader);
  uint32_t descriptorSize = sizeof(PsStreamDescriptor);
  uint32_t entrySize = sizeof(PsIndexEntry);
  uint32_t descriptorCount = kPsSlots;
  uint32_t entryCount = 0;
  PsPeriod period;
  uint32_t runSize = sizeof(PsRun);
  uint32_t runCount = 0;
  std::array<uint8_t, 20> zero{};
};

/// The name of the index file that belongs to a data file.
inline std::string PsIndexPath(const std::string& dataPath) { return dataPath + "i"; }

/// The container's index file: the header, a descriptor for each slot, the entries, the runs. Each entry reaches the
/// file at once; the rest is brought up to date by Close.
class PsIndex {
 public:
  /// An entry counts a packet's position in blocks, with 32 bits.
  static constexpr uint64_t kPositionLimit = uint64_t{kPsBlockSize} << 32;

  [[nodiscard]] bool Create(const std::string& path) { return file_.Create(path); }
  [[nodiscard]] bool Begin(const PsSlots& slots);

  /// Notes a packet that lies `position` bytes behind the first. After a failure nothing has changed.
  [[nodiscard]] bool AddIndexEntry(const PsPacketHeader& packet, uint32_t length, uint64_t position);

  bool Close();

 private:
  bool FlushIndexHeader();
  void ExtendRun(const PsPacketHeader& packet);

  GrowingFile file_;
  PsIndexHeader header_;
  std::array<PsStreamDescriptor, kPsSlots> descriptors_;
  std::array<uint16_t, kPsSlots> keyFrameDistances_{};
  std::array<PsRun, kPsSlots> openRuns_;
  std::vector<PsRun> runs_;  // It always has room for the open ones, so that Close allocates nothing.
};

}  // namespace hx
