#include <hxapi/associations.h>

#include "api/call.h"

using namespace hx;
using namespace hx::api;

int32_t HXAPI_NumAssociations(HXAPI_Handle handle) {
  return Call(handle, HXAPI_FAILED, [](Handle& h) { return h.data().associations.NumAssociations(); });
}

int32_t HXAPI_GetAssociation(HXAPI_Handle handle, uint32_t index, HXAPI_AssociationInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().associations.GetAssociation(index, *info); });
}

int32_t HXAPI_GetAssociationForCamera(HXAPI_Handle handle, uint32_t camera, HXAPI_AssociationInfo* info) {
  if (!info) return HXAPI_FAILED;
  return Call(handle, HXAPI_FAILED,
              [&](Handle& h) { return h.data().associations.GetAssociationForCamera({camera}, *info); });
}

int32_t HXAPI_UpdateAssociation(HXAPI_Handle handle, HXAPI_AssociationInfo* info) {
  return Call(handle, HXAPI_FAILED, [&](Handle& h) { return h.data().associations.UpdateAssociation(info); });
}
