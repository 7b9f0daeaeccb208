#include "model/server/server_info.h"

#include "model/server/system_request.h"

namespace hx {

void ServerInfo::ParseServer(XmlElement server) {
  if (!server) return;
  hello_.model = server.Text("Model");
  hello_.serial = server.Text("Serial");
  hello_.description = server.Text("Description");
  ReadAttribute(server, "SupportsRemoteClient", supportsRemoteClient_);
  if (const auto utf8 = server.Int("UseUTF8")) usesUtf8_ = *utf8 != 0;
  // Each starts from the defaults, so that the last one holds.
  for (const XmlElement directory : server.Child("DirectoryService").Children("Directory")) {
    directory_ = ParseDirectoryService(directory, hello_);
  }
}

void ServerInfo::OnNewServer() {
  supportsRemoteClient_ = false;
  usesUtf8_.reset();
  directory_ = DirectoryServiceSettings();
}

void ServerInfo::ParseSystemInfo(XmlElement section) const {
  if (IntAttributeOrZero(section, "ID") == 0) return;
  std::vector<const char*> processors;
  for (const XmlElement processor : section.Child("Processors").Children("Processor")) {
    if (const char* name = processor.Find("Name")) processors.push_back(name);
  }
  const HXAPI_HardwareInfo hardware{.motherboardVendor = section.Child("Motherboard").Text("Vendor").data(),
                                    .motherboardModel = section.Child("Motherboard").Text("Model").data(),
                                    .biosVendor = section.Child("BIOS").Text("Vendor").data(),
                                    .biosVersion = section.Child("BIOS").Text("Version").data(),
                                    .operatingSystem = section.Child("OperatingSystem").Text("Name").data(),
                                    .processors = processors.empty() ? nullptr : processors.data(),
                                    .processorCount = static_cast<uint32_t>(processors.size()),
                                    .reserved = 0,
                                    .memorySize = section.Child("Memory").Int64("Size").value_or(0)};
  events_.NotifyRecord(HXAPI_EVENT_HARDWARE, 0, hardware);
}

int32_t ServerInfo::SetServerDescription(const char* description) {
  if (!rights_.MayConfigure()) return HXAPI_SERVER_NO_RIGHTS;
  if (!description) return HXAPI_SERVER_DESCRIPTION_NULL;
  const Request request = BuildSystemRequest(requests_);
  request.body.Set("Description", description);
  return requests_.SendRequest(packet::kConfigChange, request, "description") ? HXAPI_OK : HXAPI_FAILED;
}

int32_t ServerInfo::EnableUTF8() {
  if (!rights_.MayConfigure()) return HXAPI_SERVER_NO_RIGHTS;
  if (!usesUtf8_) return HXAPI_SERVER_UTF8_UNKNOWN;
  const Request request = BuildSystemRequest(requests_);
  request.body.Set("UseUTF8", true);
  return requests_.SendRequest(packet::kConfigChange, request, "UTF-8") ? HXAPI_OK : HXAPI_FAILED;
}

}  // namespace hx
