#pragma once

#include <cstdint>

#include "core/geometry.h"

namespace hx {

struct Picture;

struct PanTiltZoom {
  float pan = 0;
  float tilt = 0;
  float zoom = 0;

  bool operator==(const PanTiltZoom&) const = default;
};

/// Pans, tilts and zooms inside a decoded picture: by cropping (NormalDigitalPTZ) or through the dewarp plug-in
/// (DewarpDigitalPTZBase). A direction is -1, 0 or +1: towards smaller x, smaller y or a wider view for -1. A speed is
/// a step code of 0 or more.
class CDigitalPTZ {
 public:
  /// The mode of a crop. Every other mode is one of the dewarp plug-in's.
  static constexpr int32_t kNormalMode = 0;

  CDigitalPTZ() = default;
  CDigitalPTZ(const CDigitalPTZ&) = delete;
  CDigitalPTZ& operator=(const CDigitalPTZ&) = delete;
  virtual ~CDigitalPTZ() = default;

  /// Only an enabled object takes part in picture output.
  bool enabled() const { return enabled_; }
  void SetEnabled(bool on) { enabled_ = on; }

  virtual int32_t GetMode() const { return kNormalMode; }

  /// A setting is a kind of view within the mode: its sub-mode.
  virtual int32_t GetSetting() const { return 0; }
  virtual void SetSetting(int32_t /*value*/) {}
  /// Whether the mode offers the setting.
  virtual bool TestSetting(int32_t value) const { return value == 0; }
  /// Whether a view with the setting is moved by a source rectangle.
  virtual bool CheckSetting(int32_t /*value*/) const { return GetMode() <= kNormalMode; }

  virtual bool CanPan(int32_t direction) const = 0;
  virtual void Pan(int32_t direction, int32_t speed) = 0;
  virtual bool CanTilt(int32_t direction) const = 0;
  virtual void Tilt(int32_t direction, int32_t speed) = 0;
  virtual bool CanZoom(int32_t direction) const = 0;
  virtual void Zoom(int32_t direction, int32_t speed) = 0;
  /// `point` and `rect` are in the coordinates of the output.
  virtual void ZoomAt(int32_t direction, int32_t speed, Point /*point*/) { Zoom(direction, speed); }
  virtual void ZoomToRect(Rect /*rect*/) {}

  virtual void SetPanTiltZoom(PanTiltZoom /*position*/) {}
  virtual PanTiltZoom GetPanTiltZoom() const { return {}; }
  virtual Rect GetSourceRect() const { return Rect::Whole(source_); }
  virtual void SetSourceRect(Rect /*rect*/) {}

  /// May replace `picture` by a view of about `size`, which stays readable until the next call on this object.
  virtual void Transform(Picture& /*picture*/, Size /*size*/) {}
  /// The aspect in which to show a picture of aspect `value` in a target of aspect `key`.
  virtual float MapValue(float /*key*/, float value) const { return value; }

 protected:
  Size source_;  ///< The decoded picture's size; empty until one is known.

 private:
  bool enabled_ = false;
};

}  // namespace hx
