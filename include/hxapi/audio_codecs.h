/*
 * Two audio codecs for hosts written in C++. They need no handle and allocate nothing. Samples are 16-bit, signed and
 * linear. The buffer forms do nothing and return 0 when either pointer is null.
 */
#ifndef HXAPI_AUDIO_CODECS_H
#define HXAPI_AUDIO_CODECS_H

/** The A-law and mu-law companding of ITU-T G.711. Codes are as on the wire, with the standard's bit inversions. */
class __attribute__((visibility("default"))) G711 {
 public:
  static unsigned char ALawEncode(short sample);
  static int ALawDecode(unsigned char code);
  static unsigned char ULawEncode(short sample);
  static int ULawDecode(unsigned char code);
  static unsigned char ALawToULaw(unsigned char code);
  static unsigned char ULawToALaw(unsigned char code);

  /** Encode `srcBytes` / 2 samples, which are left unchanged. Return the bytes written: one for each sample. */
  static unsigned ALawEncode(unsigned char* dst, short* src, unsigned srcBytes);
  static unsigned ULawEncode(unsigned char* dst, short* src, unsigned srcBytes);

  /** Decode `srcBytes` codes. Return the bytes written: two for each code. */
  static unsigned ALawDecode(short* dst, const unsigned char* src, unsigned srcBytes);
  static unsigned ULawDecode(short* dst, const unsigned char* src, unsigned srcBytes);

  /** Convert `size` codes and return `size`. `dst` may be `src`. */
  static unsigned ALawToULaw(unsigned char* dst, const unsigned char* src, unsigned size);
  static unsigned ULawToALaw(unsigned char* dst, const unsigned char* src, unsigned size);
};

/**
 * The state of one IMA ADPCM coder or decoder. Set both fields, or call EncodeInit, before the first sample. A decoder
 * must start from the state that the coder started from.
 *
 * In a buffer the 4-bit codes stand two to a byte, the earlier one in the low nibble. A bit offset names the nibble to
 * start at; its two lowest bits are ignored.
 */
class __attribute__((visibility("default"))) IMA_ADPCM {
 public:
  static constexpr unsigned char kMaxStepIndex = 88;

  /** Picks a starting state that suits a signal's first two samples. */
  void EncodeInit(short first, short second);

  /** Returns the sample's code. */
  unsigned Encode(short sample);
  /** Returns the sample for the low four bits of `code`. */
  int Decode(unsigned code);

  /**
   * Encodes `srcBytes` / 2 samples and returns the bits written. Writing a low nibble clears the high one; writing a
   * high nibble keeps the low one.
   */
  unsigned Encode(unsigned char* dst, int dstBitOffset, const short* src, unsigned srcBytes);
  /** Decodes `srcBits` / 4 codes and returns the bytes written. */
  unsigned Decode(short* dst, const unsigned char* src, int srcBitOffset, unsigned srcBits);

  short predictor;         /**< The last reconstructed sample. */
  unsigned char stepIndex; /**< A value above kMaxStepIndex counts as kMaxStepIndex. */
};

#endif
