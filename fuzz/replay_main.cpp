// Runs a fuzz target without libFuzzer, as an ordinary test: each saved input, and a fixed set of variations of each,
// so that a change which breaks on a near relative of a saved input fails here too.
//
//   peer_bytes_replay [--variations N] FILE_OR_FOLDER...
#include <sys/resource.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "support/environment.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);

namespace {

constexpr size_t kHeaderSize = 32;
constexpr int kDefaultVariations = 8;
/// More than all that one handle may hold, and far less than a runaway allocation takes.
constexpr long kMaxPeakGrowthKiB = 1 << 20;
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer) || __has_feature(thread_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

/// The numbers at which reading, counting and sizing go wrong.
constexpr std::array<std::string_view, 12> kEdgeNumbers = {
    "0",           "-1",         "1",          "255",        "65536", "2147483647",
    "-2147483648", "4294967295", "4294967296", "0x7FFFFFFF", "1e400", "99999999999999999999"};

struct Packet {
  std::string header;
  std::string payload;
};

uint32_t LoadLe32(std::string_view bytes) {
  uint32_t value = 0;
  std::memcpy(&value, bytes.data(), sizeof value);
  return value;
}

/// The whole packets at the front of `stream`, and what follows them.
std::vector<Packet> Split(std::string_view stream, std::string& rest) {
  std::vector<Packet> packets;
  while (stream.size() >= kHeaderSize) {
    const uint32_t length = LoadLe32(stream);
    if (length < kHeaderSize || length > stream.size()) break;
    packets.push_back(
        {std::string(stream.substr(0, kHeaderSize)), std::string(stream.substr(kHeaderSize, length - kHeaderSize))});
    stream.remove_prefix(length);
  }
  rest = stream;
  return packets;
}

std::string Join(const std::vector<Packet>& packets, const std::string& rest) {
  std::string stream;
  for (const Packet& packet : packets) {
    std::string header = packet.header;
    const auto length = static_cast<uint32_t>(kHeaderSize + packet.payload.size());
    std::memcpy(header.data(), &length, sizeof length);
    stream += header + packet.payload;
  }
  return stream + rest;
}

class Mutator {
 public:
  explicit Mutator(uint32_t seed) : random_(seed) {}

  /// An input that is a stream of packets changes packet by packet; any other as a whole.
  std::string Vary(std::string_view input) {
    std::string rest;
    std::vector<Packet> packets = Split(input, rest);
    const int changes = Below(3) + 1;
    for (int i = 0; i < changes && !packets.empty(); ++i) VaryPacket(packets);
    for (int i = 0; i < changes && packets.empty(); ++i) VaryText(rest);
    std::string stream = Join(packets, rest);
    if (!stream.empty() && Below(8) == 0) stream[Below(stream.size())] ^= static_cast<char>(1 << Below(8));
    if (!stream.empty() && Below(8) == 0) stream.resize(Below(stream.size()));
    return stream;
  }

 private:
  size_t Below(size_t bound) { return std::uniform_int_distribution<size_t>(0, bound - 1)(random_); }

  void VaryPacket(std::vector<Packet>& packets) {
    Packet& packet = packets[Below(packets.size())];
    switch (Below(6)) {
      case 4: packets.insert(packets.begin() + static_cast<ptrdiff_t>(Below(packets.size() + 1)), packet); break;
      case 5: packet.header[12 + Below(4)] ^= static_cast<char>(1 << Below(8)); break;
      default: VaryText(packet.payload); break;
    }
  }

  void VaryText(std::string& text) {
    // Numbers are where parsers go wrong most, so they change most often.
    switch (Below(4)) {
      case 0:
      case 1: ReplaceNumber(text); break;
      case 2: Repeat(text); break;
      case 3: Cut(text); break;
    }
  }

  /// Puts an edge number where a number was.
  void ReplaceNumber(std::string& text) {
    if (text.empty()) return;
    const size_t from = text.find_first_of("0123456789", Below(text.size()));
    if (from == std::string::npos) return;
    const size_t to = std::min(text.find_first_not_of("0123456789", from), text.size());
    text.replace(from, to - from, kEdgeNumbers[Below(kEdgeNumbers.size())]);
  }

  /// Repeats a stretch, such as an element or an attribute, many times over.
  void Repeat(std::string& text) {
    if (text.empty()) return;
    const size_t from = Below(text.size());
    const std::string piece = text.substr(from, Below(std::min<size_t>(text.size() - from, 200)) + 1);
    std::string copies;
    for (size_t i = Below(100) + 1; i > 0; --i) copies += piece;
    text.insert(from, copies);
  }

  void Cut(std::string& text) {
    if (text.empty()) return;
    const size_t from = Below(text.size());
    text.erase(from, Below(text.size() - from) + 1);
  }

  std::mt19937 random_;
};

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

void Run(std::string_view input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) try {
  int variations = kDefaultVariations;
  std::vector<std::filesystem::path> files;
  for (int i = 1; i < argc; ++i) {
    if (std::string_view(argv[i]) == "--variations" && i + 1 < argc) {
      variations = std::stoi(argv[++i]);
    } else if (std::filesystem::is_directory(argv[i])) {
      for (const auto& entry : std::filesystem::directory_iterator(argv[i])) files.push_back(entry.path());
    } else {
      files.emplace_back(argv[i]);
    }
  }
  std::ranges::sort(files);

  const long peakBefore = PeakKiB();
  size_t runs = 0;
  for (const auto& file : files) {
    const std::string input = hx::test::ReadWholeFile(file);
    Run(input);
    Mutator mutator(static_cast<uint32_t>(std::hash<std::string>()(file.filename().string())));
    for (int i = 0; i < variations; ++i) Run(mutator.Vary(input));
    runs += 1 + static_cast<size_t>(variations);
  }
  const long growthKiB = PeakKiB() - peakBefore;
  std::printf("%zu inputs from %zu files; the peak of resident memory grew by %ld KiB\n", runs, files.size(),
              growthKiB);
  if (!kSanitized && growthKiB > kMaxPeakGrowthKiB) {
    std::fprintf(stderr, "the inputs made the process swell\n");
    return 1;
  }
  return files.empty() ? 1 : 0;
} catch (const std::exception& error) {
  std::fprintf(stderr, "%s\n", error.what());
  return 1;
}
