#pragma once

#include <gtest/gtest.h>
#include <hxapi/hxapi.h>

#include <optional>

#include "support/audio_stream.h"

namespace hx::test {

/// The decoded sound of the event being raised; nothing when there is none.
inline std::optional<Pcm> DecodedSound(HXAPI_Handle handle) {
  int32_t size = -7;
  const auto* samples = static_cast<const int16_t*>(HXAPI_GetAudioData(handle, 1, &size));
  if (samples) return Pcm(samples, samples + size / 2);
  EXPECT_EQ(size, -7);
  return std::nullopt;
}

}  // namespace hx::test
