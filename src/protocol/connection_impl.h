#pragma once

#include "connection/binary_data.h"
#include "connection/connection.h"
#include "connection/login.h"
#include "connection/services.h"
#include "protocol/data.h"
#include "protocol/search_listener.h"

namespace hx {

/// The protocol layer of a handle: it owns the domains and routes each packet to the one that it concerns.
class CConnectionImpl : public CConnection {
 public:
  Services& services() { return services_; }
  Login& login() { return login_; }
  BinaryData& binaryData() { return binaryData_; }
  CData& data() { return data_; }

 protected:
  CConnectionImpl();
  ~CConnectionImpl() override;

  /// Takes one frame. `header` is the frame header with its extension. Returning false ends the connection.
  virtual bool OnMediaPacket(bool isLive, ByteView header, ByteView frame);
  virtual SearchListener& searchListener() = 0;

  void OnClosed() override {
    login_.OnClosed();
    data_.secondReviewer.OnClosed();
    data_.cases.OnClosed();
  }
  void OnTick() override { login_.OnTick(); }

 private:
  bool Dispatch(const Packet& packet) override;
  bool OnKeyAgreed() override { return login_.SendClientHello(true); }

  bool DispatchLogin(const Packet& packet);
  bool DispatchDocument(const Packet& packet);
  bool DispatchMedia(const Packet& packet);

  Services services_{*this};
  Login login_{services_};
  BinaryData binaryData_{*this, events()};
  CData data_{services_};
};

}  // namespace hx
