#include "decode/decore/idct.h"

#include "decode/decore/lanes.h"

// The row pass is a matrix product whose weights also carry the cosine that the column pass owes that row. That leaves
// the column pass three tangents and one cosine to multiply by.

namespace hx::decore {
namespace {

constexpr int kRowShift = 11;
constexpr int kColumnShift = 6;

/// Row 0 rounds the final shift. The others make up for what the column pass loses by truncating its products.
constexpr std::array<int32_t, kBlockSide> kRowRounding{65536, 3597, 2260, 1203, 0, 120, 512, 512};

/// cos(k * pi / 16) for k >= 0.
constexpr double Cosine(size_t k) {
  constexpr double kQuadrant[] = {1,
                                  0.980785280403230,
                                  0.923879532511287,
                                  0.831469612302545,
                                  0.707106781186548,
                                  0.555570233019602,
                                  0.382683432365090,
                                  0.195090322016128,
                                  0};
  k = std::min(k % 32, 32 - k % 32);
  return k <= 8 ? kQuadrant[k] : -kQuadrant[16 - k];
}
constexpr double Tangent(size_t k) { return Cosine(8 - k) / Cosine(k); }

constexpr int16_t Fixed(double value, int fractionBits) {
  return static_cast<int16_t>(value * (1 << fractionBits) + (value < 0 ? -0.5 : 0.5));
}

/// For each pair of a row's inputs, (0, 2), (1, 3), (4, 6) and (5, 7), their weights in the first four outputs.
using RowWeights = std::array<std::array<int16_t, kLanes>, 4>;

alignas(16) constexpr std::array<RowWeights, kBlockSide> kRowWeights = [] {
  constexpr size_t kPairedInputs[] = {0, 2, 1, 3, 4, 6, 5, 7};
  constexpr size_t kRowCosine[] = {4, 1, 2, 3, 4, 3, 2, 1};
  std::array<RowWeights, kBlockSide> weights{};
  for (size_t row = 0; row < kBlockSide; ++row) {
    for (size_t i = 0; i < kBlockSide; ++i) {
      for (size_t output = 0; output < 4; ++output) {
        const size_t input = kPairedInputs[i];
        const double basis = Cosine(input == 0 ? 4 : (2 * output + 1) * input);
        weights[row][i / 2][2 * output + i % 2] = Fixed(Cosine(kRowCosine[row]) * basis, 15);
      }
    }
  }
  return weights;
}();

template <int kPair>
Longs WeighPair(Longs pairs, const RowWeights& weights) {
  const Longs repeated = __builtin_shufflevector(pairs, pairs, kPair, kPair, kPair, kPair);
  return MultiplyAddPairs(Words(repeated), LoadWords(weights[kPair].data()));
}

inline Words TransformRow(const Block& block, size_t row) {
  const Words input = LoadWords(&block[row * kBlockSide]);
  // Two steps, because each is one instruction on any processor with vectors.
  const Words half = __builtin_shufflevector(input, input, 0, 2, 1, 3, 4, 5, 6, 7);
  const auto pairs = Longs(__builtin_shufflevector(half, half, 0, 1, 2, 3, 4, 6, 5, 7));
  const RowWeights& weights = kRowWeights[row];
  const Longs even = WeighPair<0>(pairs, weights) + WeighPair<2>(pairs, weights) + kRowRounding[row];
  const Longs odd = WeighPair<1>(pairs, weights) + WeighPair<3>(pairs, weights);
  const Longs mirrored = (even - odd) >> kRowShift;
  return PackSaturated((even + odd) >> kRowShift, __builtin_shufflevector(mirrored, mirrored, 3, 2, 1, 0));
}

struct Butterfly {
  Butterfly(Words a, Words b) : sum(AddSaturated(a, b)), difference(SubtractSaturated(a, b)) {}

  Words sum;
  Words difference;
};

template <size_t k>
Words TimesTangent(Words a) {
  // A 16-bit fraction ends at one half, so a larger factor is applied as 1 + (factor - 1).
  constexpr bool kLarge = Tangent(k) >= 0.5;
  constexpr int16_t kFraction = Fixed(Tangent(k) - kLarge, 16);
  const Words product = MultiplyHigh(a, Splat(kFraction));
  return kLarge ? AddSaturated(product, a) : product;
}

/// Turns (a, b) by k * pi / 16, but for the cosine that both already carry.
template <size_t k>
struct Rotation {
  Rotation(Words a, Words b)
      : first(AddSaturated(a, TimesTangent<k>(b))), second(SubtractSaturated(TimesTangent<k>(a), b)) {}

  Words first;
  Words second;
};

Words TimesCosine4(Words a) {
  constexpr int16_t kHalf = Fixed(Cosine(4), 15);
  const Words half = MultiplyHigh(a, Splat(kHalf));
  return AddSaturated(half, half);
}

}  // namespace

void InverseDct(Block& block) {
  const Rotation<1> rows17(TransformRow(block, 1), TransformRow(block, 7));
  const Rotation<3> rows35(TransformRow(block, 3), TransformRow(block, 5));
  const Butterfly oddFirst(rows17.first, rows35.first);
  const Butterfly oddSecond(rows17.second, rows35.second);
  const Butterfly oddInner(oddFirst.difference, oddSecond.sum);

  const Rotation<2> rows26(TransformRow(block, 2), TransformRow(block, 6));
  const Butterfly rows04(TransformRow(block, 0), TransformRow(block, 4));
  const Butterfly evenOuter(rows04.sum, rows26.first);
  const Butterfly evenInner(rows04.difference, rows26.second);

  const auto store = [&block](size_t row, const Butterfly& output) {
    StoreWords(&block[row * kBlockSide], output.sum >> kColumnShift);
    StoreWords(&block[(kBlockSide - 1 - row) * kBlockSide], output.difference >> kColumnShift);
  };
  store(0, {evenOuter.sum, oddFirst.sum});
  store(1, {evenInner.sum, TimesCosine4(oddInner.sum)});
  store(2, {evenInner.difference, TimesCosine4(oddInner.difference)});
  store(3, {evenOuter.difference, oddSecond.difference});
}

}  // namespace hx::decore
