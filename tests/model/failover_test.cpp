/*
 * Exercises two exported calls: one compares a backup's settings with a primary's and returns the
 * problems found, the other moves a session into a failover state. Small builders produce XML
 * fragments, which are joined into documents and packed into blobs, because both calls take
 * settings as a pointer and a length. The comparison needs no session and is driven by a table.
 * The state tests go through a Session, whose queue of outgoing requests shows what a call sent,
 * or that a refused call sent nothing. Each test holds a WithSettingsKey while it works with
 * blobs.
 */
#include "model/settings_blobs.h"
#include "support/matchers.h"

namespace hx::test {
namespace {

// Nearly every row of the table starts with this on both sides. If either side lacks it, the
// comparison reports HXAPI_FAILOVER_UNSUPPORTED, which would hide the problem a row is about.
constexpr const char* kFailover = R"(<Update HasFailover="1"/>)";

// The first argument is pasted in as raw attribute text, so "Version='8.1'" gives UpdatePI a
// version and "" leaves it without one. The second adds whole Module elements after the two fixed
// ones.
std::string Modules(const std::string& updateVersion, const std::string& more = "") {
  return R"(<Modules><Module Name="core"/><Module Name="UpdatePI" )" + updateVersion + "/>" + more + "</Modules>";
}

// The device text lands inside device 2, while the events follow as a sibling of Devices. An event
// that is to link to this card has to repeat both ID 65536 and Number 2.
std::string CaptureCard(const std::string& device, const std::string& events = "") {
  return R"(<Devices ID="65536"><Device Number="2" Standard="PAL">)" + device + "</Device></Devices>" + events;
}

// The device has a bare Trigger, which is no problem by itself. It becomes one when the events
// name the same ID and Number with an Input, as kIoInput does.
std::string UsbIo(const std::string& events) {
  return R"(<Devices ID="131072"><Device Number="1"><Trigger/></Device></Devices>)" + events;
}

// Refers to the device that UsbIo declares. The table puts it directly in an Event and also in the
// ClientEvent of a Profile, and both count as use.
constexpr const char* kIoInput =
    R"(<Devices ID="131072"><Device Number="1"><Trigger><Input/></Trigger></Device></Devices>)";

// Everything except the password is fixed, so two results can differ in nothing else. That lets a
// row prove that a changed password alone counts as a mismatch.
std::string Directory(const std::string& password) {
  return R"(<Servers><Server><DirectoryService><Directory DirectoryEnabled="1" UseSSL="0" LdapSchemaType="2"
      LdapAddress="ldap.example" LdapPort="0636" LdapBaseDN="dc=example" LdapBindingDN="cn=hx" LdapServerPassword=")" +
         password + R"("/></DirectoryService></Server></Servers>)";
}

// Takes the backup first, as the table rows do, but hands the primary to the API first. Mixing up
// the two would turn one-sided rows around: 4096 against 8192 of memory is a problem only when the
// backup has the 4096. The blobs are kept in locals because the API gets bare pointers into them.
int32_t Check(const std::string& backup, const std::string& primary) {
  const std::string a = MakeBlob(Document(primary));
  const std::string b = MakeBlob(Document(backup));
  return HXAPI_CheckFailoverCompatibility(a.data(), static_cast<uint32_t>(a.size()), b.data(),
                                          static_cast<uint32_t>(b.size()));
}

// The expected value is compared for equality, so a row also fails if the comparison reports a
// further problem besides the intended one.
struct Case {
  const char* what;
  std::string backup;
  std::string primary;
  int32_t problems;
};

// Many problems come with a counterpart row that is nearly the same but expects 0, which pins down
// where the problem begins. When a rule changes, both rows need a look.
TEST(Failover, EachProblemIsFoundByItsPairOfSettings) {
  const WithSettingsKey key;
  const std::string base = kFailover;
  const Case cases[] = {
      {"the same server", base + Modules("Version='8.1'") + Directory("pw"),
       base + Modules("Version='8.1'") + Directory("pw"), 0},
      {"a backup without failover", R"(<Update HasFailover="0"/>)", base, HXAPI_FAILOVER_UNSUPPORTED},
      {"a primary without update section", base, "", HXAPI_FAILOVER_UNSUPPORTED},
      {"an older minor version", base + Modules("Version='7.9.9.9'"), base + Modules("Version='8.0'"),
       HXAPI_FAILOVER_OLDER_VERSION},
      {"an older version without text", base + Modules(""), base + Modules("Version='0.1'"),
       HXAPI_FAILOVER_OLDER_VERSION},
      {"only a lower build", base + Modules("Version='8.0.1'"), base + Modules("Version='8.0.5.9'"), 0},
      {"less memory", base + "<SystemInfo><Memory Size='4096'/></SystemInfo>",
       base + "<SystemInfo><Memory Size='8192'/></SystemInfo>", HXAPI_FAILOVER_LESS_MEMORY},
      {"more memory", base + "<SystemInfo><Memory Size='8192'/></SystemInfo>",
       base + "<SystemInfo><Memory/></SystemInfo>", 0},
      {"a module missing", base + Modules(""), base + Modules("", "<Module Name='ArchivePI'/>"),
       HXAPI_FAILOVER_MODULE_MISSING},
      {"a module more", base + Modules("", "<Module Name='ArchivePI'/>"), base + Modules(""), 0},
      {"a capture card that records", base,
       base + CaptureCard("<Codec><Encoder><Channel Enabled='1'/></Encoder></Codec>"), HXAPI_FAILOVER_CAPTURE_CARD},
      {"a capture card with a sequence", base,
       base + CaptureCard("<Codec><Encoder><Sequence><Entry Input='-1'/></Sequence><Channel Enabled='1'/></Encoder>"
                          "<Encoder><Sequence><Entry Input='3'/></Sequence></Encoder></Codec>"),
       HXAPI_FAILOVER_CAPTURE_CARD},
      {"a capture card that is idle", base,
       base + CaptureCard("<Codec><Encoder><Channel Enabled='0'/></Encoder></Codec>"), 0},
      {"a capture card as the target of a link", base,
       base + CaptureCard("<Trigger/>", R"(<Events><Event><Action><Devices ID="65536"><Device Number="2"><Trigger>
           <Output/></Trigger></Device></Devices></Action></Event></Events>)"),
       HXAPI_FAILOVER_CAPTURE_CARD},
      {"a capture card with triggers and no events", base, base + CaptureCard("<Trigger/>"), 0},
      {"a sound device", base, base + R"(<Devices ID="196608" BufferLength="4"><Device Number="1"><Codec><Encoder>
           <AudioChannel Enabled="1"/></Encoder></Codec></Device></Devices>)",
       HXAPI_FAILOVER_SOUND_DEVICE},
      {"an input device as a source", base,
       base + UsbIo(std::string("<Events><Event>") + kIoInput + "</Event></Events>"), HXAPI_FAILOVER_USB_IO_DEVICE},
      {"an input device of a profile", base,
       base + UsbIo(std::string("<Events><Event/><Profile><ClientEvent>") + kIoInput +
                    "</ClientEvent></Profile></Events>"),
       HXAPI_FAILOVER_USB_IO_DEVICE},
      {"an input device that no link names", base,
       base + UsbIo(R"(<Events><Event><Devices ID="131072"><Device Number="2"><Trigger><Input/></Trigger></Device>
           </Devices></Event></Events>)"),
       0},
      {"an IP device", base, base + R"(<Devices ID="131072"><Device Number="1" ipAddress="10.0.0.9"/></Devices>)", 0},
      {"RAID on the primary only", base + "<Storage><Volume Type='JBOD'/><Volume/></Storage>",
       base + "<Storage/><Storage><Volume Type='RAID5'/></Storage>", HXAPI_FAILOVER_SLOWER_STORAGE},
      {"another directory password", base + Directory("old"), base + Directory("new"),
       HXAPI_FAILOVER_DIRECTORY_MISMATCH},
      {"a serial port in use", base,
       base + "<Serial><Input><Device Baud='9600' Use='0'/><Device Address='a' Type='2' Use='1'/></Input></Serial>",
       HXAPI_FAILOVER_SERIAL_PORT},
      {"serial ports unused", base,
       base + "<Serial><Input><Device Baud='9600' Use='0'/><Device Address='a' Type='1' Use='1'/></Input></Serial>", 0},
      {"a watchdog on the primary only", base, base + "<Watchdogs/><Watchdogs><Watchdog Enabled='1'/></Watchdogs>",
       HXAPI_FAILOVER_NO_WATCHDOG},
      {"watchdogs disabled", base, base + "<Watchdogs><Watchdog Enabled='0'/></Watchdogs>", 0},
      {"a PoE switch with a connected port", base,
       base + R"(<Devices ID="262144"><Device Number="1"><PoE/></Device></Devices>
           <Servers><Server><Network><Adapter Handle="eth0" Connected="1"/><Adapter Handle="poe1" Connected="1"/>
           </Network></Server></Servers>)",
       HXAPI_FAILOVER_POE_DEVICE},
      {"a PoE switch without a network", base,
       base + R"(<Devices ID="262144"><Device Number="1"><PoE/></Device></Devices>)", 0},
  };
  // EXPECT lets the remaining rows run after a failure, and the streamed text tells which row
  // failed.
  for (const Case& c : cases) EXPECT_EQ(Check(c.backup, c.primary), c.problems) << c.what;
}

// The document carries FailoverState 101, a value that differs from the 104 and 100 expected in
// the requests. A state copied from the primary by mistake would therefore show.
std::string Settings(const std::string& server) {
  return ConfigDocument(R"(<Update HasFailover="1" FailoverState="101"/><Servers>)" + server + "</Servers>");
}

// An empty string still yields a non-null pointer with size 0. Tests that need a null pointer call
// the API directly.
int32_t SetState(HXAPI_Handle handle, int32_t state, const std::string& blob) {
  return HXAPI_SetFailoverState(handle, state, blob.data(), static_cast<uint32_t>(blob.size()));
}

// The session starts with event 6, which the primary's settings lack, so taking over those
// settings has to remove something as well as add.
TEST(Failover, BackupTakesThePrimarysSettingsWithoutItsNetwork) {
  const WithSettingsKey key;
  Session session(
      R"(<Events ID="{EventPI}"><Event ID="6"><SoftTriggers ID="{SoftTriggerPI}"><Input Number="1"/></SoftTriggers></Event></Events>)");
  const std::string settings = Settings(R"(<Server Name="primary"><Network Rate="10"/><Time/></Server>)");
  ASSERT_EQ(SetState(session, HXAPI_FAILOVER_STATE_SETTINGS_REQUIRED, MakeBlob(settings)), 0);
  // The server's name arrives under Systems, without its Network or Time. Event 6 is deleted
  // because the primary does not have it, and the state is 104 instead of the 101 in the blob.
  EXPECT_THAT(session.TakeRequest(), IsRequest(kConfig, 3, R"(<hxDVR Delta="1" IsImport="1">)" + ModulesSection() + R"(
      <Update HasFailover="1" FailoverState="104"/><Systems><System Name="primary"/></Systems>
      <Events ID="{EventPI}"><Event ID="6" Delete="1"/></Events></hxDVR>)"));
  ASSERT_EQ(SetState(session, HXAPI_FAILOVER_STATE_SETTINGS_OPTIONAL, MakeBlob(settings)), 0);
  // The same blob works for the optional state too, but the request then carries 100.
  EXPECT_THAT(AttributeAt(session.TakeRequest().payload, "Update", "FailoverState"), "100");

  // Each document falls short in its own way: a server without Network, no server at all, and no
  // Update section. Even where settings are optional, a blob that was passed must be usable.
  for (const std::string& unusable : {Settings("<Server><Time/></Server>"), Settings(""),
                                      ConfigDocument("<Servers><Server><Network/></Server></Servers>")}) {
    EXPECT_EQ(SetState(session, HXAPI_FAILOVER_STATE_SETTINGS_OPTIONAL, MakeBlob(unusable)), -1);
  }
  EXPECT_EQ(SetState(session, HXAPI_FAILOVER_STATE_SETTINGS_REQUIRED, "not a blob"), -1);
  // Covers all four refused calls above, since the earlier requests were already taken out.
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
}

// Three calls lead to two requests, as the required state without settings is refused before
// anything is sent.
TEST(Failover, OtherStatesAreSentAlone) {
  const WithSettingsKey key;
  Session session;
  const std::string blob = MakeBlob(Settings("<Server><Network/></Server>"));
  // A usable blob is passed along, yet the expected request holds nothing but the state.
  EXPECT_EQ(SetState(session, 101, blob), 0);
  EXPECT_EQ(HXAPI_SetFailoverState(session, HXAPI_FAILOVER_STATE_SETTINGS_OPTIONAL, nullptr, 0), 0);
  EXPECT_EQ(HXAPI_SetFailoverState(session, HXAPI_FAILOVER_STATE_SETTINGS_REQUIRED, nullptr, 0),
            HXAPI_FAILOVER_SETTINGS_MISSING);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(IsConfigChange(R"(<Update ID="{UpdatePI}" FailoverState="101"/>)"),
                                                  IsConfigChange(R"(<Update ID="{UpdatePI}" FailoverState="100"/>)")));

  // Another client now owns the update section, which blocks the change with or without a blob.
  session.ApplyConfig(R"(<Ownerships><Ownership ClientID="them"><Update ID="1"/></Ownership></Ownerships>)");
  EXPECT_EQ(SetState(session, 101, ""), HXAPI_FAILOVER_OWNED_BY_OTHER);
  EXPECT_EQ(SetState(session, HXAPI_FAILOVER_STATE_SETTINGS_REQUIRED, blob), HXAPI_FAILOVER_OWNED_BY_OTHER);
  Session viewer("", HXAPI_ROLE_LIVE_AND_SEARCH);
  EXPECT_EQ(SetState(viewer, 101, ""), -1);
  EXPECT_EQ(SetState(viewer, HXAPI_FAILOVER_STATE_SETTINGS_REQUIRED, blob), -1);
  // The same viewer got -1 with a blob, so missing settings are reported ahead of the insufficient
  // role.
  EXPECT_EQ(HXAPI_SetFailoverState(viewer, HXAPI_FAILOVER_STATE_SETTINGS_REQUIRED, nullptr, 0),
            HXAPI_FAILOVER_SETTINGS_MISSING);
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
  EXPECT_THAT(viewer.TakeRequests(), IsEmpty());
}

}  // namespace
}  // namespace hx::test
