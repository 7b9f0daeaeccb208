#include "decode/picture/rgb_matrix.h"

#include <libyuv/convert_argb.h>
#include <libyuv/row.h>

#include <algorithm>

namespace hx {
namespace {

/// libyuv loads a matrix with aligned vector instructions.
struct alignas(64) Matrix {
  libyuv::YuvConstants constants;
};

// The weight of Cb in blue for video range, in 64ths.
constexpr uint8_t kBt601BlueWeight = 129;
constexpr uint8_t kBt709BlueWeight = 135;

/// libyuv is usually built with this weight capped at 2, which dulls the blue and yellow of BT.709 by up to 12 levels.
/// Its x86 code can take the true one.
Matrix Uncapped(const libyuv::YuvConstants& constants, [[maybe_unused]] uint8_t blueWeight) {
  Matrix matrix{constants};
#if defined(__x86_64__)
  constexpr uint8_t kCap = 128;
  std::ranges::replace(matrix.constants.kUVToB, kCap, blueWeight);
  std::ranges::replace(matrix.constants.kUVToR, kCap, blueWeight);
#endif
  return matrix;
}

}  // namespace

const libyuv::YuvConstants* RgbMatrixFor(const Picture& picture, bool swapped) {
  using namespace libyuv;
  static const Matrix kMatrices[2][2][2] = {
      {{Uncapped(kYuvI601Constants, kBt601BlueWeight), Uncapped(kYvuI601Constants, kBt601BlueWeight)},
       {{kYuvJPEGConstants}, {kYvuJPEGConstants}}},
      {{Uncapped(kYuvH709Constants, kBt709BlueWeight), Uncapped(kYvuH709Constants, kBt709BlueWeight)},
       {{kYuvF709Constants}, {kYvuF709Constants}}},
  };
  return &kMatrices[picture.bt709][picture.fullRange][swapped].constants;
}

}  // namespace hx
