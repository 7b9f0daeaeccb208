/*
 * Checks how network settings are read from a session's configuration into caller-supplied
 * structs, and how changes made in those structs are sent back. The reading calls depend on sizes
 * the caller sets in advance and report what did not fit, so many checks vary one size or pointer
 * and look at the result. Tests of changes take the outgoing requests from the session, which also
 * proves that refused calls sent nothing. All tests start from one shared configuration.
 */
#include "support/matchers.h"

namespace hx::test {
namespace {

// Two adapters are usable here, bond0 and poe0. One is dropped for having no handle and "x" for
// having neither DHCP nor a gateway. Within the bond, the member without a display name is
// dropped. The rate 10 has no name and is not offered.
constexpr const char* kNetwork = R"(
<Servers><Server><Network Rate="100" HasBonding="1" MaxAdapters="4">
  <Bandwidth Rate="100" Name="Fast"/><Bandwidth Rate="10"/><Bandwidth Rate="1000" Name="Gigabit"/>
  <Adapter Handle="bond0" DisplayName="Bond" MACAddress="aa" Connected="1" IsDHCP="1" Linkspeed="10" BondType="4">
    <PendingSettings IsDHCP="0" Linkspeed="2000" ServesDHCP="1" IPAddress="10.0.0.2" Netmask="255.0.0.0"
                     Gateway="10.0.0.1" DNS1="10.0.0.9"/>
    <Adapter Handle="eth0" DisplayName="Left" MACAddress="bb" Primary="1"/>
    <Adapter Handle="unnamed" MACAddress="cc"/>
    <Adapter Handle="eth1" DisplayName="Right" MACAddress="dd"/>
  </Adapter>
  <Adapter DisplayName="No handle" MACAddress="ee" IsDHCP="1"/>
  <Adapter Handle="x" DisplayName="No gateway" MACAddress="ee" IsDHCP="0" IPAddress="1" Netmask="2" DNS1="3"/>
  <PoEAdapter Handle="poe0" DisplayName="PoE" MACAddress="ff" IsDHCP="1" Linkspeed="10">
    <PendingSettings IsDHCP="0"/><Adapter Handle="eth2" DisplayName="Not in a bond" MACAddress="00"/>
  </PoEAdapter>
</Network></Server></Servers>)";

// Settings are read from Servers and Server, but a change is sent under Systems and System.
auto IsNetworkChange(const std::string& network) {
  return IsConfigChange("<Systems><System>" + network + "</System></Systems>");
}

/// An adapter with room for all its texts and two members.
struct AdapterWithRoom {
  static constexpr uint32_t kRoom = 16;
  // Slots 0 to 6 belong to the adapter, 7 to 9 to the first member and 10 to 12 to the second. The
  // structs below point into this array, so a copy of the whole object would still point into the
  // original.
  char texts[13][kRoom] = {};
  HXAPI_NetworkBondMember members[2] = {{sizeof members[0], texts[7], kRoom, texts[8], kRoom, texts[9], kRoom},
                                        {sizeof members[0], texts[10], kRoom, texts[11], kRoom, texts[12], kRoom}};
  // The numbers start at 9, which no test expects from a call, so a field that was left untouched
  // can be told apart. The 2 after members is the room offered.
  HXAPI_NetworkAdapter adapter{
      sizeof adapter, texts[0], kRoom, texts[1], kRoom, texts[2], kRoom, texts[3], kRoom,   texts[4], kRoom, texts[5],
      kRoom,          texts[6], kRoom, 9,        9,     9,        9,     9,        members, 2,        9};

  // Each text ends at its terminator, and a slot that was never written gives an empty string.
  std::vector<std::string> Texts() const { return {std::begin(texts), std::end(texts)}; }
  std::vector<int32_t> Numbers() const {
    return {adapter.connected, adapter.linkSpeed, adapter.isBond,
            adapter.bondType,  adapter.usesDhcp,  static_cast<int32_t>(adapter.memberCount),
            adapter.servesDhcp};
  }
};

TEST(Network, RatesAreListedAndOnlyOfferedOnesAreSent) {
  Session session(kNetwork);
  HXAPI_NetworkInfo info{.size = sizeof info};
  ASSERT_EQ(HXAPI_GetNetworkInfo(session, &info), 0);
  EXPECT_EQ(std::tuple(info.hasBonding, info.rate, info.adapterCount, info.adaptersAllowed, info.maxAdapters),
            std::tuple(1, 100, 2u, 1, 4));

  char names[2][8];
  // "Gigabit" needs 8 bytes but the second entry admits to 7. The failed call must leave the
  // needed size behind, because the same call then succeeds unchanged. The buffer really has 8.
  HXAPI_NetworkRate rates[2] = {{sizeof rates[0], 0, names[0], 8}, {sizeof rates[0], 0, names[1], 7}};
  uint32_t count = 1;
  // Room for one entry is too little; count comes back as 2, which the next call uses.
  EXPECT_EQ(HXAPI_GetAvailableNetworkRates(session, rates, &count), HXAPI_NETWORK_RATES_NOT_COPIED);
  EXPECT_EQ(count, 2u);
  EXPECT_EQ(HXAPI_GetAvailableNetworkRates(session, rates, &count), HXAPI_NETWORK_RATE_NAME_NOT_COPIED);
  EXPECT_EQ(HXAPI_GetAvailableNetworkRates(session, rates, &count), 0);
  EXPECT_EQ(std::pair(rates[1].rate, std::string(names[1])), std::pair(1000, std::string("Gigabit")));
  rates[1].size = 0;
  EXPECT_EQ(HXAPI_GetAvailableNetworkRates(session, rates, &count), HXAPI_NETWORK_BAD_SIZE);

  // The configured rate 10 is refused because it is not offered, whereas 0 is accepted and sent
  // although it is not in the list.
  for (const auto& [rate, result] : {std::pair(1000, 0), {10, HXAPI_NETWORK_RATE_NOT_OFFERED}, {0, 0}}) {
    info.rate = rate;
    EXPECT_EQ(HXAPI_UpdateNetworkInfo(session, &info), result);
  }
  EXPECT_THAT(session.TakeRequests(),
              ElementsAre(IsNetworkChange(R"(<Network Rate="1000"/>)"), IsNetworkChange(R"(<Network Rate="0"/>)")));

  // MaxAdapters 0 forbids adapters, while leaving the attribute out allows them.
  for (const auto& [attribute, allowed] : {std::pair("MaxAdapters='0'", 0), {"", 1}}) {
    session.ApplyConfig(std::string("<Servers><Server><Network ") + attribute + "/></Server></Servers>");
    ASSERT_EQ(HXAPI_GetNetworkInfo(session, &info), 0);
    EXPECT_EQ(std::pair(info.adaptersAllowed, info.adapterCount), std::pair(allowed, 0u));
  }
}

TEST(Network, AdaptersShowPendingSettingsAndBondMembers) {
  Session session(kNetwork);
  AdapterWithRoom bond;
  EXPECT_EQ(HXAPI_GetNetworkAdapter(session, 0, &bond.adapter), 0);
  EXPECT_THAT(bond.Texts(), ElementsAre("bond0", "Bond", "aa", "10.0.0.2", "255.0.0.0", "10.0.0.1", "10.0.0.9", "eth0",
                                        "Left", "bb", "eth1", "Right", "dd"));
  // The pending link speed of 2000 and the pending IsDHCP of 0 win over the adapter's own 10 and
  // 1.
  EXPECT_THAT(bond.Numbers(), ElementsAre(1, 2000, 1, 4, 0, 2, 1));
  EXPECT_EQ(std::pair(bond.members[0].primary, bond.members[1].primary), std::pair(1, 0));

  AdapterWithRoom plain;
  // A struct that ends before servesDhcp is accepted, and that field keeps its 9. One byte less is
  // refused further down.
  plain.adapter.size = offsetof(HXAPI_NetworkAdapter, servesDhcp);
  EXPECT_EQ(HXAPI_GetNetworkAdapter(session, 1, &plain.adapter), 0);
  // Neither the pending settings nor the nested adapter count for the PoE adapter: DHCP stays 1
  // and there are no members.
  EXPECT_THAT(plain.Numbers(), ElementsAre(0, -1, 0, -1, 1, 0, 9));
  // An empty text still needs one byte for its terminator.
  EXPECT_EQ(plain.adapter.ipAddressSize, 1u);
  EXPECT_EQ(HXAPI_GetNetworkAdapter(session, 2, &plain.adapter), HXAPI_NETWORK_BAD_INDEX);
  --plain.adapter.size;
  EXPECT_EQ(HXAPI_GetNetworkAdapter(session, 1, &plain.adapter), HXAPI_NETWORK_BAD_SIZE);
}

TEST(Network, WhatFindsNoRoomSetsItsBit) {
  const std::pair<void (*)(AdapterWithRoom&), int32_t> kCases[] = {
      {[](AdapterWithRoom& a) { a.adapter = {.size = sizeof a.adapter, .memberCount = 2}; }, 0xFF},
      {[](AdapterWithRoom& a) { a.adapter.memberCount = 1; }, HXAPI_ADAPTER_MEMBERS},
      {[](AdapterWithRoom& a) { a.adapter.gatewaySize = 8; }, HXAPI_ADAPTER_GATEWAY},
      {[](AdapterWithRoom& a) { a.members[0].handle = a.members[1].macAddress = nullptr; },
       HXAPI_ADAPTER_MEMBER_HANDLE | HXAPI_ADAPTER_MEMBER_MAC_ADDRESS},
      {[](AdapterWithRoom& a) { a.members[1].size = 0; }, HXAPI_NETWORK_BAD_MEMBER_SIZE},
  };
  Session session(kNetwork);
  for (const auto& [spoil, result] : kCases) {
    // Made anew for each case, so that the damage of one does not reach the next.
    AdapterWithRoom bond;
    spoil(bond);
    EXPECT_EQ(HXAPI_GetNetworkAdapter(session, 0, &bond.adapter), result);
    // The real number of members is reported even when the call had a complaint, including the
    // case that offered room for 1.
    EXPECT_EQ(bond.adapter.memberCount, 2u);
  }
}

TEST(Network, AnAdapterThatWasReadCanBeSentBack) {
  Session session(kNetwork);
  AdapterWithRoom bond;
  HXAPI_NetworkAdapter& adapter = bond.adapter;
  ASSERT_EQ(HXAPI_GetNetworkAdapter(session, 0, &adapter), 0);
  // Left open at the end, so that it can be continued with bond attributes and members or simply
  // closed.
  const std::string start = R"(<Network><Adapter Handle="bond0" DisplayName="Bond" IPAddress="10.0.0.2"
      Netmask="255.0.0.0" Gateway="10.0.0.1" IsDHCP="0" DNS1="10.0.0.9" )";
  EXPECT_EQ(HXAPI_UpdateNetworkAdapter(session, &adapter), 0);
  EXPECT_THAT(session.TakeRequest(), IsNetworkChange(start + R"(ServesDHCP="1" BondType="4">
      <Adapter Handle="eth0" DisplayName="Left" Primary="1"/><Adapter Handle="eth1" DisplayName="Right"/>
      </Adapter></Network>)"));

  bond.members[1].handle = nullptr;
  EXPECT_EQ(HXAPI_UpdateNetworkAdapter(session, &adapter), -1);
  // The second member's handle is still null, but with isBond at 0 the members no longer matter.
  // The shorter struct also keeps ServesDHCP out of the request.
  adapter.size = offsetof(HXAPI_NetworkAdapter, servesDhcp);
  adapter.isBond = 0;
  EXPECT_EQ(HXAPI_UpdateNetworkAdapter(session, &adapter), 0);
  EXPECT_THAT(session.TakeRequest(), IsNetworkChange(start + "/></Network>"));

  adapter.dns = nullptr;
  EXPECT_EQ(HXAPI_UpdateNetworkAdapter(session, &adapter), -1);
  adapter.isBond = 1;
  // A bond with type -1 is sent as a deletion. That needs just the handle, so the null dns which
  // failed the previous call does no harm.
  adapter.bondType = -1;
  EXPECT_EQ(HXAPI_UpdateNetworkAdapter(session, &adapter), 0);
  adapter.handle = nullptr;
  EXPECT_EQ(HXAPI_UpdateNetworkAdapter(session, &adapter), HXAPI_NETWORK_HANDLE_NULL);
  EXPECT_EQ(HXAPI_UpdateNetworkAdapter(session, nullptr), HXAPI_NETWORK_NULL);
  EXPECT_THAT(session.TakeRequest(), IsNetworkChange(R"(<Network><Adapter Handle="bond0" Delete="1"/></Network>)"));
}

}  // namespace
}  // namespace hx::test
