#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "decode/picture/picture_converter.h"
#include "decode/ptz/dewarp_library.h"
#include "decode/ptz/digital_ptz.h"

namespace hx {

/// Digital PTZ for a fisheye lens: everything goes to a dewarper of the plug-in. One that was made without the plug-in
/// has none; it cannot move and leaves pictures as they are.
class DewarpDigitalPTZBase final : public CDigitalPTZ {
 public:
  DewarpDigitalPTZBase(int32_t mode, const DewarpParameters& parameters);

  /// Nothing without a dewarper.
  std::optional<DewarpParameters> GetParameters() const;

  int32_t GetMode() const override { return mode_; }
  int32_t GetSetting() const override;
  void SetSetting(int32_t value) override;
  bool TestSetting(int32_t value) const override;
  bool CheckSetting(int32_t value) const override;
  bool CanPan(int32_t direction) const override;
  void Pan(int32_t direction, int32_t speed) override;
  bool CanTilt(int32_t direction) const override;
  void Tilt(int32_t direction, int32_t speed) override;
  bool CanZoom(int32_t direction) const override;
  void Zoom(int32_t direction, int32_t speed) override;
  void SetPanTiltZoom(PanTiltZoom position) override;
  PanTiltZoom GetPanTiltZoom() const override;
  void Transform(Picture& picture, Size size) override;
  float MapValue(float key, float value) const override;

 private:
  bool FillInput(const Picture& picture);
  void TurnHalfway(const Picture& picture);

  int32_t mode_;
  std::shared_ptr<HXAPI_Dewarper> dewarper_;
  PictureConverter converter_;
  std::vector<uint8_t> spareRow_;
};

}  // namespace hx
