#include <hxapi/storage.h>

#include "api/call.h"
#include "core/copy_out.h"

using namespace hx;
using namespace hx::api;

namespace {

/// False when there is no such record.
template <typename Record>
bool CopyField(const Record* record, std::string Record::*field, char* buffer, uint32_t size) {
  if (record) CopyTextCut(record->*field, buffer, size);
  return record != nullptr;
}

const StorageUnit* Volume(Handle& h, uint32_t index) { return h.data().storage.volumes().At(index); }
const StorageUnit* Drive(Handle& h, uint32_t index) { return h.data().storage.drives().At(index); }
const ArchiveTarget* Target(Handle& h, int32_t id) { return h.data().archives.targets().Find(id); }

}  // namespace

int32_t HXAPI_GetStorageName(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t size) {
  return Try(handle, [&](Handle& h) { return CopyField(Volume(h, index), &StorageUnit::name, buffer, size); });
}

int32_t HXAPI_GetStorageType(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t size) {
  return Try(handle, [&](Handle& h) { return CopyField(Volume(h, index), &StorageUnit::kind, buffer, size); });
}

int32_t HXAPI_GetStorageMessage(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t size) {
  return Try(handle, [&](Handle& h) { return CopyField(Volume(h, index), &StorageUnit::message, buffer, size); });
}

int32_t HXAPI_GetStorageNumDrives(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, 0, [&](Handle& h) {
    const StorageUnit* volume = Volume(h, index);
    return volume ? static_cast<int32_t>(volume->driveNames.size()) : 0;
  });
}

int32_t HXAPI_GetStorageDrive(HXAPI_Handle handle, uint32_t index, uint32_t drive, char* buffer, uint32_t size) {
  return Try(handle, [&](Handle& h) {
    const StorageUnit* volume = Volume(h, index);
    if (!volume || drive >= volume->driveNames.size()) return false;
    CopyTextCut(volume->driveNames[drive], buffer, size);
    return true;
  });
}

int32_t HXAPI_NumDrives(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return static_cast<int32_t>(h.data().storage.drives().size()); });
}

int32_t HXAPI_GetDriveName(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t size) {
  return Try(handle, [&](Handle& h) { return CopyField(Drive(h, index), &StorageUnit::name, buffer, size); });
}

int32_t HXAPI_GetDriveMessage(HXAPI_Handle handle, uint32_t index, char* buffer, uint32_t size) {
  return Try(handle, [&](Handle& h) { return CopyField(Drive(h, index), &StorageUnit::message, buffer, size); });
}

int32_t HXAPI_GetServerInt(HXAPI_Handle handle, int32_t setting) {
  return Call(handle, -1, [&](Handle& h) { return h.data().storage.GetServerInt(setting); });
}

int32_t HXAPI_SetServerInt(HXAPI_Handle handle, int32_t setting, int32_t value) {
  return Try(handle, [&](Handle& h) { return h.data().storage.SetServerInt(setting, value); });
}

int32_t HXAPI_GetArchivingInfo(HXAPI_Handle handle, HXAPI_ArchivingInfo* info) {
  return Try(handle, [&](Handle& h) { return info && h.data().archives.GetArchivingInfo(*info, h.data().storage); });
}

int32_t HXAPI_GetNumTargets(HXAPI_Handle handle) {
  return Call(handle, 0, [](Handle& h) { return static_cast<int32_t>(h.data().archives.targets().size()); });
}

int32_t HXAPI_GetTargetId(HXAPI_Handle handle, uint32_t index) {
  return Call(handle, -1, [&](Handle& h) { return h.data().archives.targets().KeyAt(index).value_or(-1); });
}

int32_t HXAPI_GetTargetID(HXAPI_Handle handle, uint32_t index) { return HXAPI_GetTargetId(handle, index); }

int32_t HXAPI_GetTargetType(HXAPI_Handle handle, int32_t target) {
  return Call(handle, -1, [&](Handle& h) {
    const ArchiveTarget* found = Target(h, target);
    return found ? found->type : -1;
  });
}

int32_t HXAPI_GetTargetEnabled(HXAPI_Handle handle, int32_t target) {
  return Call(handle, -1, [&](Handle& h) {
    const ArchiveTarget* found = Target(h, target);
    return found ? int32_t{found->enabled} : -1;
  });
}

int32_t HXAPI_GetTargetAddress(HXAPI_Handle handle, int32_t target, char* buffer, uint32_t size) {
  return Try(handle, [&](Handle& h) { return CopyField(Target(h, target), &ArchiveTarget::address, buffer, size); });
}

int32_t HXAPI_GetTargetMountPoint(HXAPI_Handle handle, int32_t target, char* buffer, uint32_t size) {
  return Try(handle, [&](Handle& h) { return CopyField(Target(h, target), &ArchiveTarget::mountPoint, buffer, size); });
}

int32_t HXAPI_GetTargetInfo(HXAPI_Handle handle, int32_t target, HXAPI_TargetInfo* info) {
  return Try(handle, [&](Handle& h) {
    const ArchiveTarget* found = Target(h, target);
    return found && info && found->CopyOut(*info);
  });
}

int32_t HXAPI_CreateTarget(HXAPI_Handle handle, const char* address, const char* username, const char* password,
                           int32_t type, int32_t percent, int32_t enabled) {
  return HXAPI_UpdateTarget(handle, Archives::kNewTarget, address, username, password, type, percent, enabled);
}

int32_t HXAPI_UpdateTarget(HXAPI_Handle handle, int32_t target, const char* address, const char* username,
                           const char* password, int32_t type, int32_t percent, int32_t enabled) {
  if (!address || !username || !password) return HXAPI_FAILED;
  return Try(handle, [&](Handle& h) {
    return h.data().archives.UpdateTarget(target, {address, username, password, type, percent, enabled > 0});
  });
}

int32_t HXAPI_DeleteTarget(HXAPI_Handle handle, int32_t target) {
  return Try(handle, [&](Handle& h) { return h.data().archives.DeleteTarget(target); });
}
