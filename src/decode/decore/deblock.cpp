#include "decode/decore/deblock.h"

#include <algorithm>

#include "decode/decore/lanes.h"

namespace hx::decore {
namespace {

/// Lines are copied and filtered a strip at a time, while they are in the cache.
constexpr int kStripLines = 4;

/// Ten samples across an edge, which lies between s[4] and s[5]. Each lane is a line of its own.
constexpr int kTaps = 10;
constexpr int kTapsBeforeEdge = 5;
struct Crossing {
  Words s[kTaps];
};

/// The quantisers along one row of macroblocks.
struct QuantiserRow {
  int At(int x) const { return quantisers[x / macroblockSide]; }

  const uint8_t* quantisers;
  int macroblockSide;
};

int SumOfLanes(Words values, int lanes) {
  int sum = 0;
  for (int lane = 0; lane < lanes; ++lane) sum += values[lane];
  return sum;
}

/// How many neighbours among s[1] to s[8] differ by at most 1, in the first `lanes` lines.
int Flatness(const Crossing& crossing, int lanes) {
  Words counts{};
  for (int i = 1; i < kTaps - 2; ++i) counts -= Abs(crossing.s[i] - crossing.s[i + 1]) <= 1;
  return SumOfLanes(counts, lanes);
}

/// The DC offset mode. An outermost sample pads its side when it is within `padLimit` of its neighbour.
void Smooth(Crossing& crossing, int padLimit) {
  auto& s = crossing.s;
  constexpr int kPad = 4;
  Words padded[kTaps - 2 + 2 * kPad];
  std::fill_n(padded, kPad, Abs(s[0] - s[1]) <= Splat(padLimit) ? s[0] : s[1]);
  std::copy_n(s + 1, kTaps - 2, padded + kPad);
  std::fill_n(padded + kPad + kTaps - 2, kPad, Abs(s[8] - s[9]) <= Splat(padLimit) ? s[9] : s[8]);
  for (int i = 1; i < kTaps - 1; ++i) {
    const Words* const p = padded + i - 1;
    s[i] = (p[0] + p[1] + 2 * (p[2] + p[3] + 2 * p[4] + p[5] + p[6]) + p[7] + p[8] + 8) >> 4;
  }
}

/// The default mode: moves the two samples at the edge towards each other, unless the step belongs to the image.
void CorrectStep(Crossing& crossing, int quantiser) {
  auto& s = crossing.s;
  const auto energy = [&s](int i) { return 2 * (s[i] - s[i + 3]) - 5 * (s[i + 1] - s[i + 2]); };
  const Words step = s[4] - s[5];
  const Words atEdge = energy(3);
  const Words excess = Max((5 * (Abs(atEdge) - Min(Abs(energy(1)), Abs(energy(5)))) + 32) >> 6, Words{});
  const Words applies = (Abs(atEdge) < Splat(8 * quantiser)) & ((atEdge ^ step) < 0);
  const Words magnitude = Min(excess, Abs(step) >> 1) & applies;
  const Words correction = step < 0 ? -magnitude : magnitude;
  s[4] -= correction;
  s[5] += correction;
}

void CopyLines(const Plane& source, const Plane& destination, int top) {
  for (int y = top; y < top + kStripLines; ++y) std::copy_n(source.At(0, y), destination.width, destination.At(0, y));
}

/// Filters every vertical edge in the strip that begins at line `top`.
void FilterVerticalEdges(const Plane& plane, int top, QuantiserRow quantisers) {
  constexpr int kFlatPairs = 16;
  for (int x = kBlockSide; x < plane.width; x += kBlockSide) {
    uint8_t* const first = plane.At(x - kTapsBeforeEdge, top);
    const ptrdiff_t pitch = plane.pitch;
    Crossing crossing;
    for (int i = 0; i < kTaps; ++i) {
      crossing.s[i] = Words{first[i], first[i + pitch], first[i + 2 * pitch], first[i + 3 * pitch]};
    }
    const int quantiser = quantisers.At(x);
    if (Flatness(crossing, kStripLines) < kFlatPairs) {
      CorrectStep(crossing, quantiser);
    } else if (Abs(crossing.s[1] - crossing.s[8])[0] < 2 * quantiser) {
      Smooth(crossing, quantiser - 1);
    } else {
      continue;
    }
    for (int line = 0; line < kStripLines; ++line) {
      for (int i = 1; i < kTaps - 1; ++i) first[i + line * pitch] = static_cast<uint8_t>(crossing.s[i][line]);
    }
  }
}

/// Filters the edge above line `y`.
void FilterHorizontalEdge(const Plane& plane, int y, QuantiserRow quantisers) {
  constexpr int kFlatPairs = 33;
  const int top = y - kTapsBeforeEdge;
  for (int x = 0; x < plane.width; x += kLanes) {
    Crossing crossing;
    for (int i = 0; i < kTaps; ++i) crossing.s[i] = LoadSamples(plane.At(x, top + i));
    const int quantiser = quantisers.At(x);
    if (Flatness(crossing, kLanes) < kFlatPairs) {
      CorrectStep(crossing, quantiser);
    } else if (SumOfLanes(Abs(crossing.s[1] - crossing.s[8]) > Splat(2 * quantiser), kLanes) == 0) {
      Smooth(crossing, quantiser);
    } else {
      continue;
    }
    for (int i = 1; i < kTaps - 1; ++i) StoreSamples(plane.At(x, top + i), crossing.s[i]);
  }
}

}  // namespace

void Deblock(const Picture& source, const Picture& destination, const QuantiserMap& quantisers, uint32_t flags) {
  for (size_t component = 0; component < destination.size(); ++component) {
    const Plane& plane = destination[component];
    const bool luma = component == 0;
    const int side = luma ? kMacroblockSide : kBlockSide;
    const bool vertical = (flags & (luma ? kFilterLumaVerticalEdges : kFilterChromaVerticalEdges)) != 0;
    const bool horizontal = (flags & (luma ? kFilterLumaHorizontalEdges : kFilterChromaHorizontalEdges)) != 0;
    for (int top = 0; top < plane.height; top += kStripLines) {
      const QuantiserRow row{quantisers[top / side], side};
      if ((flags & kFilterInPlace) == 0) CopyLines(source[component], plane, top);
      if (vertical) FilterVerticalEdges(plane, top, row);
      // The filter reads five lines below its edge, so it waits for the second strip of a block.
      if (horizontal && top > kBlockSide && top % kBlockSide != 0) FilterHorizontalEdge(plane, top - kStripLines, row);
    }
  }
}

}  // namespace hx::decore
