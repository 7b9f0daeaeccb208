#pragma once

#include <hxapi/access_control.h>

#include <functional>
#include <string>
#include <utility>

#include "connection/request_sender.h"
#include "core/rights.h"
#include "core/source_id.h"

namespace hx {

class AccessControl;
class AccessControlDevice;

/// Changes the inputs of panels, logs an operator in and out, and acts on inputs. Results are those of the exports.
class AccessRequests {
 public:
  /// Gives the GUID text under which other clients know this one; empty when there is none.
  using ClientGuid = std::function<std::string()>;

  /// The references must outlive this object.
  AccessRequests(AccessControl& access, const hxPlugin& modules, const Rights& rights, RequestSender& requests,
                 ClientGuid clientGuid)
      : access_(access), modules_(modules), rights_(rights), requests_(requests), clientGuid_(std::move(clientGuid)) {}

  int32_t SetAccessControlSensorInfo(const HXAPI_AccessControlSensorInfo* info);
  int32_t PerformAccessControlSensorAction(SourceId id, uint32_t action, int64_t timeout);
  int32_t AccessControlLogin(SourceId key, const char* first, const char* second);

 private:
  /// A request whose body is the panel's `Device`, with this client's `Operator` in it.
  Request BuildOperatorRequest(SourceId id, const AccessControlDevice& panel) const;
  int32_t Send(PacketKind kind, const Request& request, const char* label);

  AccessControl& access_;
  const hxPlugin& modules_;
  const Rights& rights_;
  RequestSender& requests_;
  ClientGuid clientGuid_;
};

}  // namespace hx
