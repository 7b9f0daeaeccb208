#include "control/access/access_requests.h"

#include <bit>

#include "control/access/access_control.h"
#include "core/guid.h"
#include "core/text.h"
#include "model/sources/source_lists.h"

namespace hx {
namespace {

void WriteTimeout(XmlNode input, int64_t timeout) {
  if (timeout > 0) input.Set("TemporaryActionTimeout", timeout);
}

}  // namespace

int32_t AccessRequests::SetAccessControlSensorInfo(const HXAPI_AccessControlSensorInfo* info) {
  if (!rights_.MayConfigure()) return HXAPI_ACCESS_SET_NO_RIGHTS;
  if (!info) return HXAPI_ACCESS_SET_NULL;
  if (!access_.FindInput({info->id})) return HXAPI_ACCESS_SET_UNKNOWN;
  if (!info->name && info->temporaryActionTimeout <= 0) return HXAPI_ACCESS_SET_NOTHING_TO_CHANGE;
  // The server keeps the time unsigned in 32 bits: a longer one would stand for another and is refused.
  if (info->temporaryActionTimeout > UINT32_MAX) return HXAPI_FAILED;

  const Request request = requests_.BuildRequestEnvelope();
  const XmlNode input = AddSourceElement({info->id}, request.body, modules_);
  if (info->name) input.Set("Name", info->name);
  WriteTimeout(input, info->temporaryActionTimeout);
  return Send(packet::kConfigChange, request, "ac-input");
}

int32_t AccessRequests::PerformAccessControlSensorAction(SourceId id, uint32_t action, int64_t timeout) {
  const AccessControlDevice* panel = access_.FindPanel({id.deviceKey()});
  const AccessControlInput* input = panel ? panel->FindInput(id) : nullptr;
  if (!input) return HXAPI_ACCESS_ACTION_UNKNOWN_INPUT;
  if ((input->actionBitmask & action) != action) return HXAPI_ACCESS_ACTION_UNSUPPORTED;
  if (std::popcount(action) > 1) return HXAPI_ACCESS_ACTION_SEVERAL;
  if (panel->operatorId.empty()) return HXAPI_ACCESS_ACTION_NO_OPERATOR;
  if (timeout > input->maxTemporaryActionTimeout) return HXAPI_ACCESS_ACTION_TOO_LONG;
  if (panel->requireAccessCode && panel->accessCode.text().empty()) return HXAPI_ACCESS_ACTION_NO_CODE;

  const Request request = BuildOperatorRequest(id, *panel);
  if (panel->requireAccessCode) XmlGetOrCreateChild(request.body, "Operator").Set("Password", panel->accessCode.text());
  WriteTimeout(XmlAppendChild(request.body, "Input").Set("ID", input->id).Set("Action", action), timeout);
  return Send(packet::kImmediateAction, request, "ac-action");
}

int32_t AccessRequests::AccessControlLogin(SourceId key, const char* first, const char* second) {
  AccessControlDevice* panel = access_.FindPanel(key);
  if (!panel) return HXAPI_ACCESS_LOGIN_UNKNOWN;
  if (panel->operatorId.empty()) panel->operatorId = clientGuid_();
  if (panel->operatorId.empty()) panel->operatorId = GuidToStdString(NewGuid());
  if (!panel->requireSecondLogin) {
    panel->accessCode = TextOrEmpty(first);
    return HXAPI_OK;
  }

  const Request request = BuildOperatorRequest(key, *panel);
  const XmlNode element = XmlGetOrCreateChild(request.body, "Operator");
  if (first && second) {
    element.Set("Username", first).Set("Password", second);
  } else {
    element.Set("Logout", true);
  }
  return Send(packet::kImmediateAction, request, "ac-login");
}

Request AccessRequests::BuildOperatorRequest(SourceId id, const AccessControlDevice& panel) const {
  Request request = requests_.BuildRequestEnvelope("AccessDevices");
  request.body = XmlAppendChild(request.body.Set("ID", id.moduleId()), "Device").Set("Number", panel.number);
  XmlAppendChild(request.body, "Operator").Set("ID", panel.operatorId);
  return request;
}

int32_t AccessRequests::Send(PacketKind kind, const Request& request, const char* label) {
  return requests_.SendRequest(kind, request, label) ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx
