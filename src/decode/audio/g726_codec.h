#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "core/bytes.h"

namespace hx {

/// One direction of an ITU-T G.726 ADPCM stream, at any of its four rates. The adaptation runs on from call to call.
/// In a buffer the code words are packed from the least significant bit up.
class G726Codec {
 public:
  /// The form of the values on the PCM side: G.711 codes of one byte, or little-endian samples of two.
  enum class Law { kULaw, kALaw, kLinear };

  static constexpr unsigned kMinCodeSize = 2;  ///< 16 kbit/s
  static constexpr unsigned kMaxCodeSize = 5;  ///< 40 kbit/s

  /// Returns to the standard's initial state. Law and code size stay.
  void Reset() { state_ = {}; }
  void SetLaw(Law law) { law_ = law; }
  /// Bits per code word. A size that the standard lacks becomes the nearest that it has.
  void SetCodeSize(unsigned bits);
  unsigned codeSize() const { return codeSize_; }

  unsigned EncodeSample(int value);
  /// Only the low bits of `code` count.
  int DecodeCode(unsigned code);

  /// Encodes every whole value of `in` and returns the bits written, for which `out` must have room. The bits around
  /// them keep their value, except for the rest of a byte that a code word spills into, which is cleared.
  size_t Encode(ByteSpan out, size_t outBitOffset, ByteView in);
  /// Decodes every whole code word of `inBits` and returns the bytes written, for which `out` must have room.
  size_t Decode(ByteSpan out, ByteView in, size_t inBitOffset, size_t inBits);

 private:
  /// The standard's floating-point form of a past value.
  struct Float {
    bool negative = false;
    uint8_t exponent = 0;
    uint8_t mantissa = 32;

    static Float From(bool negative, int magnitude);
    int Times(int coefficient) const;
  };

  /// The names are the standard's.
  struct State {
    std::array<int, 2> a{};     ///< Coefficients of the predictor's poles.
    std::array<int, 6> b{};     ///< Coefficients of its zeros.
    std::array<Float, 2> sr{};  ///< Past reconstructed signals, the latest first.
    std::array<Float, 6> dq{};  ///< Past quantised differences.
    std::array<bool, 2> pk{};   ///< Past signs of the partial reconstruction.
    int ap = 0;                 ///< Speed control.
    int dms = 0;                ///< Short-term average of the code words' magnitude.
    int dml = 0;                ///< Long-term average.
    int yu = 544;               ///< Fast scale factor.
    int yl = 34816;             ///< Slow scale factor.
    bool td = false;            ///< A tone was detected.
  };

  /// What the state predicts for the next value.
  struct Estimate {
    int se;   ///< The signal.
    int sez;  ///< The zeros' share of it.
    int y;    ///< The quantiser's scale factor.
  };

  Estimate Predict() const;
  unsigned Quantize(int value, const Estimate& estimate) const;
  int Process(unsigned code, const Estimate& estimate);
  bool IsTransition(int dqMagnitude) const;
  void AdaptPredictor(bool dqNegative, int dqMagnitude, int partial);
  void AdaptScale(int weight, int speed, int y);
  int Synchronize(int signal, unsigned code, const Estimate& estimate) const;
  size_t valueSize() const { return law_ == Law::kLinear ? 2 : 1; }

  Law law_ = Law::kLinear;
  unsigned codeSize_ = 4;
  State state_;
};

}  // namespace hx
