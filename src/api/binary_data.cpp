#include <hxapi/binary_data.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

namespace {

BinaryData::Key KeyAt(const uint8_t* key) { return BinaryData::Key(key, HXAPI_BINARY_KEY_SIZE); }

}  // namespace

int32_t HXAPI_GetBinaryData(HXAPI_Handle handle, const uint8_t key[HXAPI_BINARY_KEY_SIZE]) {
  return Try(handle, [&](Handle& h) { return key && h.binaryData().GetBinaryData(KeyAt(key)); });
}

int32_t HXAPI_PutBinaryData(HXAPI_Handle handle, const uint8_t key[HXAPI_BINARY_KEY_SIZE], const void* data,
                            uint32_t size) {
  if (!key || size > HXAPI_BINARY_DATA_MAX_SIZE) return HXAPI_FAILED;
  return Try(handle,
             [&](Handle& h) { return h.binaryData().PutBinaryData(KeyAt(key), AsBytes(data, data ? size : 0)); });
}

int32_t HXAPI_DeleteBinaryData(HXAPI_Handle handle, const uint8_t key[HXAPI_BINARY_KEY_SIZE]) {
  return Try(handle, [&](Handle& h) { return key && h.binaryData().DeleteBinaryData(KeyAt(key)); });
}
