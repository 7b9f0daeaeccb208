/*
 * Lets a host's buffer either supply a GUID or receive a new one.
 */
#include "users/push/guid_buffer.h"

#include <hxapi/base.h>

#include <cstring>

namespace hx {

bool AsksForNewGuid(const char* buffer, uint32_t size) { return !buffer || size == 0 || buffer[0] == '\0'; }

bool PutNewGuid(const std::string& guid, char* buffer, uint32_t& size) {
  // Tested before `size` is overwritten with the required room, which would make every buffer seem
  // large enough.
  const bool fits = size >= HXAPI_GUID_TEXT_SIZE;
  size = HXAPI_GUID_TEXT_SIZE;
  if (fits && buffer) std::memcpy(buffer, guid.c_str(), HXAPI_GUID_TEXT_SIZE);
  return fits;
}

}  // namespace hx
