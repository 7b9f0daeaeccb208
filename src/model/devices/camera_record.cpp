#include "model/devices/camera_record.h"

#include "core/copy_out.h"

namespace hx {

bool OnScreenDisplay::CopyOut(HXAPI_CameraOSDInfo& info) const {
  if (info.size != sizeof info) return false;
  CopyTextCutAndMeasure(fontFace, info.fontFace, info.fontFaceSize);
  info.fontColor = info.color = color;
  info.fontSize = fontSize;
  info.flags = flags;
  info.position = position;
  info.fontFamily = fontFamily;
  info.fontStyle = fontStyle;
  info.fontWeight = fontWeight;
  return true;
}

}  // namespace hx
