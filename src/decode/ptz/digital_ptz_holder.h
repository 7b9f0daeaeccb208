#pragma once

#include <memory>
#include <optional>

#include "decode/ptz/dewarp_library.h"
#include "decode/ptz/digital_ptz.h"

namespace hx {

/// Owns the digital PTZ of one camera or view, and switches it between crop and dewarping. It starts with a crop.
/// A switch destroys the previous object, and the new one is not enabled.
class DigitalPTZHolder {
 public:
  DigitalPTZHolder();

  CDigitalPTZ& operator*() const { return *ptz_; }
  CDigitalPTZ* operator->() const { return ptz_.get(); }

  /// Nothing for a crop, and for a dewarp object without a dewarper.
  std::optional<DewarpParameters> GetParameters() const;

  /// Keeps a crop that is there already.
  void SetNormal();
  /// Keeps a dewarper of the same mode and parameters, with its view. The normal mode is SetNormal.
  void SetDewarp(int32_t mode, const DewarpParameters& parameters);
  /// Takes on the mode and parameters of `other`, in an object of its own. Without parameters that is a crop.
  void Recreate(const DigitalPTZHolder& other);

  /// The same mode and setting and, for dewarping, parameters that exist and are equal.
  bool operator==(const DigitalPTZHolder& other) const;

 private:
  std::unique_ptr<CDigitalPTZ> ptz_;
};

}  // namespace hx
