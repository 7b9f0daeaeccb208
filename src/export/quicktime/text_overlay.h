#pragma once

#include <cstdint>
#include <string>

namespace hx::quicktime {

/// Asks for a text track and styles it.
class ITextOverlayInfo {
 public:
  virtual ~ITextOverlayInfo() = default;

  virtual bool HasText() const = 0;
  virtual uint8_t Red() const = 0;
  virtual uint8_t Green() const = 0;
  virtual uint8_t Blue() const = 0;
  virtual std::string FontName() const = 0;
  virtual uint16_t FontSize() const = 0;
  /// In pixels.
  virtual int Margin() const = 0;
  /// 1, 2 and 3 are left, centre and right at the top; 4 to 6 and 7 to 9 are the same at the bottom.
  virtual int Position() const = 0;
};

class NoTextOverlayStyle : public ITextOverlayInfo {
 public:
  bool HasText() const override { return false; }
  uint8_t Red() const override { return 0; }
  uint8_t Green() const override { return 0; }
  uint8_t Blue() const override { return 0; }
  std::string FontName() const override { return {}; }
  uint16_t FontSize() const override { return 0; }
  int Margin() const override { return 0; }
  int Position() const override { return 0; }
};

}  // namespace hx::quicktime
