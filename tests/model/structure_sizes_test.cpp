// The exports that test a host's structure against its size read no field that the size leaves out.
#include <algorithm>
#include <cstring>
#include <memory>

#include "core/copy_out.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

/// What these exports need to find: a network adapter and an automatic connection.
constexpr const char* kConfig = R"(
<Servers><Server ID="1"><Network Rate="0" MaxAdapters="2">
  <Adapter Handle="eth0" DisplayName="Onboard" Connected="1" IPAddress="10.0.0.2" Netmask="255.0.0.0"/>
</Network></Server></Servers>
<AutoConnections ID="{StreamPI}"><AutoConnection Number="3" Address="10.0.0.8" Port="22609" Enabled="1"/>
</AutoConnections>)";

char gName[] = "Name";
char gRoom[256];

/// Calls `call` with `whole` cut at every size from 0 to beyond its end, each copy on the heap without a spare byte so
/// that the address sanitizer sees a read past it. Below `least` the call must give `refused`, from there `accepted`.
template <typename T, typename Call>
void AtEverySize(const char* name, T whole, size_t least, int32_t refused, int32_t accepted, Call call) {
  SCOPED_TRACE(name);
  for (uint32_t size = 0; size <= sizeof whole + 8; ++size) {
    const size_t room = std::max<size_t>(size, sizeof whole.size);
    const auto bytes = std::make_unique<std::byte[]>(room);
    whole.size = size;
    std::memcpy(bytes.get(), &whole, std::min(room, sizeof whole));
    EXPECT_EQ(call(reinterpret_cast<T*>(bytes.get())), size < least ? refused : accepted) << "size " << size;
  }
}

// Where an export reads the size at all, it reads no field beyond.
TEST(StructureSizes, NoFieldIsReadBeyondTheSizeGiven) {
  Session session(kConfig);

  HXAPI_NetworkAdapter adapter{};
  adapter.handle = adapter.displayName = adapter.ipAddress = adapter.netmask = adapter.gateway = adapter.dns = gName;
  AtEverySize("UpdateNetworkAdapter", adapter, HX_END_OF(HXAPI_NetworkAdapter, memberCount), -1, 0,
              [&](auto* info) { return HXAPI_UpdateNetworkAdapter(session, info); });

  const HXAPI_AutoConnectionInfo connection{
      .id = HXAPI_GetAutoConnectionId(session, 0), .address = gRoom, .addressSize = sizeof gRoom};
  AtEverySize("GetAutoConnectionInfo", connection, sizeof connection, -1, 0,
              [&](auto* info) { return HXAPI_GetAutoConnectionInfo(session, info); });

  EXPECT_TRUE(session.Sync());
}

}  // namespace
}  // namespace hx::test
