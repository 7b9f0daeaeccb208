#include "model/records/source_reference.h"

namespace hx {

XmlNode WriteSourceReference(const SourceReference& reference, XmlNode parent) {
  const auto append = [](XmlNode under, const char* name, const char* attribute, uint32_t value) {
    return XmlAppendChild(under, name).Set(attribute, static_cast<int32_t>(value));
  };
  XmlNode owner =
      append(append(parent, "Devices", "ID", reference.pluginId), "Device", "Number", reference.deviceNumber);
  if (reference.context != 0) owner = append(owner, "Context", "Number", reference.context);
  return append(XmlAppendChild(owner, "Video"), "Input", "Number", reference.inputNumber);
}

SourceReference ReadSourceReference(XmlElement devices) {
  const XmlElement device = devices.Child("Device");
  const XmlElement context = device.Child("Context");
  const XmlElement input = (context ? context : device).Child("Video").Child("Input");
  return {devices.UInt("ID").value_or(0), device.UInt("Number").value_or(0), context.UInt("Number").value_or(0),
          input.UInt("Number").value_or(0)};
}

}  // namespace hx
