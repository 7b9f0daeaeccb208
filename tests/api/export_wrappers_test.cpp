// What the exports decide themselves, before or after the operation behind them: their argument checks, the way they
// turn an operation's result into theirs, and the values they compute without a connection.
#include <array>
#include <optional>
#include <stdexcept>
#include <string>

#include "api/call.h"
#include "support/devices.h"
#include "support/matchers.h"
#include "support/session.h"

namespace hx::test {
namespace {

constexpr uint8_t kKey[HXAPI_BINARY_KEY_SIZE] = {7};
const uint32_t kSources[] = {CameraId(0)};

/// An argument that an export refuses before it looks at anything else, the handle included.
struct Check {
  const char* what;
  int32_t (*call)(HXAPI_Handle);
  int32_t result;
};

int32_t SearchSpan(HXAPI_Handle handle, int32_t start, int32_t end) {
  return HXAPI_SearchCamera(handle, CameraId(0), &start, &end);
}

const Check kChecks[] = {
    {"Open without an address", [](HXAPI_Handle h) { return HXAPI_Open(h, nullptr, 80); }, -1},
    {"Open with an empty address", [](HXAPI_Handle h) { return HXAPI_Open(h, "", 80); }, -1},
    {"Open on port 0", [](HXAPI_Handle h) { return HXAPI_Open(h, kLoopback, 0); }, -1},
    {"Login without a user", [](HXAPI_Handle h) { return HXAPI_Login(h, nullptr, kPassword); }, -1},
    {"Login with an empty user", [](HXAPI_Handle h) { return HXAPI_Login(h, "", kPassword); }, -1},
    {"Login without a password", [](HXAPI_Handle h) { return HXAPI_Login(h, kUser, nullptr); }, -1},
    {"SearchCamera without a start",
     [](HXAPI_Handle h) {
       int32_t end = 10;
       return HXAPI_SearchCamera(h, CameraId(0), nullptr, &end);
     },
     -1},
    {"SearchCamera without an end",
     [](HXAPI_Handle h) {
       int32_t start = 0;
       return HXAPI_SearchCamera(h, CameraId(0), &start, nullptr);
     },
     -1},
    {"SearchCamera ending before it starts", [](HXAPI_Handle h) { return SearchSpan(h, 10, 9); }, -1},
    {"SearchCamera across the sign, ending before it starts", [](HXAPI_Handle h) { return SearchSpan(h, 1, -1); }, -1},
    {"SearchCameraEx ending before it starts",
     [](HXAPI_Handle h) {
       int32_t start = 10, end = 9;
       return HXAPI_SearchCameraEx(h, CameraId(0), &start, &end, 1);
     },
     -1},
    {"SearchMultiCamera ending before it starts",
     [](HXAPI_Handle h) {
       int32_t start = 10, end = 9;
       return HXAPI_SearchMultiCamera(h, kSources, 1, &start, &end);
     },
     -1},
    {"SearchMetaData without sources", [](HXAPI_Handle h) { return HXAPI_SearchMetaData(h, nullptr, 1, 0, 10); }, -1},
    {"SearchMetaData ending before it starts",
     [](HXAPI_Handle h) { return HXAPI_SearchMetaData(h, kSources, 1, 10, 9); }, -1},
    {"SearchSoftTriggers without ids", [](HXAPI_Handle h) { return HXAPI_SearchSoftTriggers(h, nullptr, 1, 0, 10); },
     -1},
    {"SearchSoftTriggers ending before it starts",
     [](HXAPI_Handle h) { return HXAPI_SearchSoftTriggers(h, kSources, 1, 10, 9); }, -1},
    {"SearchInputTriggers ending before it starts",
     [](HXAPI_Handle h) { return HXAPI_SearchInputTriggers(h, kSources, 1, 10, 9); }, -1},
    {"PutBinaryData one byte above the limit",
     [](HXAPI_Handle h) {
       static const std::string data(HXAPI_BINARY_DATA_MAX_SIZE + 1, 'x');
       return HXAPI_PutBinaryData(h, kKey, data.data(), HXAPI_BINARY_DATA_MAX_SIZE + 1);
     },
     -1},
    {"Audit of an action that is not the host's", [](HXAPI_Handle h) { return HXAPI_Audit(h, CameraId(0), 0, 0, 11); },
     -1},
    {"UpdateUser without a user", [](HXAPI_Handle h) { return HXAPI_UpdateUser(h, nullptr, nullptr); }, -1},
    {"GetGroupInfo without a record", [](HXAPI_Handle h) { return HXAPI_GetGroupInfo(h, 1, nullptr); }, -1},
    {"GetGroupItem without a record", [](HXAPI_Handle h) { return HXAPI_GetGroupItem(h, 1, 0, nullptr); }, -1},
    {"GetDeviceMessage without a size",
     [](HXAPI_Handle h) { return HXAPI_GetDeviceMessage(h, DeviceOfInput(0), nullptr, nullptr); }, -1},
    {"GetSupportedEventSources without a count",
     [](HXAPI_Handle h) { return HXAPI_GetSupportedEventSources(h, nullptr, nullptr); }, -1},
    {"GetSupportedHealthEvents without a count",
     [](HXAPI_Handle h) { return HXAPI_GetSupportedHealthEvents(h, nullptr, nullptr); }, -1},
    {"GetSupportedEventTargets without a count",
     [](HXAPI_Handle h) { return HXAPI_GetSupportedEventTargets(h, nullptr, nullptr); }, -1},
    {"GetSerialRule without a record", [](HXAPI_Handle h) { return HXAPI_GetSerialRule(h, 1, 0, nullptr); }, -1},
    {"GetSerialRulePattern without a record",
     [](HXAPI_Handle h) { return HXAPI_GetSerialRulePattern(h, 1, 0, 0, nullptr); }, -1},
    {"GetSerialTransmissionMarkers without a record",
     [](HXAPI_Handle h) { return HXAPI_GetSerialTransmissionMarkers(h, 1, nullptr); }, -1},
    {"GetSerialProfileSettings without a record",
     [](HXAPI_Handle h) { return HXAPI_GetSerialProfileSettings(h, 1, nullptr); }, -1},
    {"UpdateSerialProfileInfo without a record",
     [](HXAPI_Handle h) { return HXAPI_UpdateSerialProfileInfo(h, 1, nullptr); }, HXAPI_POS_PROFILE_NULL},
    {"UpdateSerialProfileSettings without a record",
     [](HXAPI_Handle h) { return HXAPI_UpdateSerialProfileSettings(h, 1, nullptr); }, HXAPI_POS_SETTINGS_NULL},
    {"SetSerialTransmissionMarkers without a record",
     [](HXAPI_Handle h) { return HXAPI_SetSerialTransmissionMarkers(h, 1, nullptr); }, HXAPI_POS_MARKERS_NULL},
    {"UpdateSerialRule without a record", [](HXAPI_Handle h) { return HXAPI_UpdateSerialRule(h, 1, nullptr); },
     HXAPI_POS_RULE_NULL},
    {"GetDeviceTemplate without a record", [](HXAPI_Handle h) { return HXAPI_GetDeviceTemplate(h, 1, nullptr); }, -1},
    {"GetDeviceTemplateProperty without a record",
     [](HXAPI_Handle h) { return HXAPI_GetDeviceTemplateProperty(h, 1, 0, nullptr); }, -1},
    {"GetDeviceTemplatePropertyOption without a size",
     [](HXAPI_Handle h) { return HXAPI_GetDeviceTemplatePropertyOption(h, 1, 0, 0, nullptr, nullptr); }, -1},
    {"GetTemplateDeviceProperty without a record",
     [](HXAPI_Handle h) { return HXAPI_GetTemplateDeviceProperty(h, 1, nullptr, 0); }, -1},
    {"CreateGroup without a record", [](HXAPI_Handle h) { return HXAPI_CreateGroup(h, nullptr, nullptr, 0); },
     HXAPI_GROUP_BAD_ARGUMENT},
    {"UpdateGroup without a record", [](HXAPI_Handle h) { return HXAPI_UpdateGroup(h, 1, nullptr, nullptr, 0); },
     HXAPI_GROUP_BAD_ARGUMENT},
    {"GetCaseInfo without a record", [](HXAPI_Handle h) { return HXAPI_GetCaseInfo(h, nullptr); },
     HXAPI_CASE_GET_BAD_INFO},
    {"GetBookmarkInfo without a record",
     [](HXAPI_Handle h) { return HXAPI_GetBookmarkInfo(h, "case", HXAPI_GUID_TEXT_SIZE, nullptr); },
     HXAPI_CASE_GET_BAD_INFO},
    {"UpdateCaseInfo without a case", [](HXAPI_Handle h) { return HXAPI_UpdateCaseInfo(h, nullptr); },
     HXAPI_CASE_BAD_CASE},
    {"UpdateBookmarkInfo without a case",
     [](HXAPI_Handle h) {
       HXAPI_BookmarkInfo bookmark{};
       return HXAPI_UpdateBookmarkInfo(h, nullptr, &bookmark);
     },
     HXAPI_CASE_BAD_CASE},
    {"UpdateBookmarkInfo without a bookmark",
     [](HXAPI_Handle h) {
       HXAPI_CaseInfo caseInfo{};
       return HXAPI_UpdateBookmarkInfo(h, &caseInfo, nullptr);
     },
     HXAPI_CASE_BAD_BOOKMARK},
};

TEST(ExportWrappers, RefuseTheirArgumentsBeforeAnythingElse) {
  Session session(DevicesSection(1));
  for (const Check& check : kChecks) {
    SCOPED_TRACE(check.what);
    EXPECT_EQ(check.call(nullptr), check.result) << "with no handle";
    EXPECT_EQ(check.call(session), check.result) << "logged in";
  }
  EXPECT_THAT(session.TakeRequests(), IsEmpty());
  EXPECT_TRUE(session.isOpen());

  static const std::string largest(HXAPI_BINARY_DATA_MAX_SIZE, 'x');
  EXPECT_EQ(HXAPI_PutBinaryData(session, kKey, largest.data(), HXAPI_BINARY_DATA_MAX_SIZE), 0);
  EXPECT_THAT(session.TakeRequests(), ElementsAre(IsPacket(kBinaryData, 1)));
}

/// An export's result on a handle that has no connection, and on one logged in to a server that has one PTZ camera.
/// A result that is not given is not asked for.
struct Conversion {
  const char* what;
  int64_t (*call)(HXAPI_Handle);
  std::optional<int64_t> fresh;
  std::optional<int64_t> loggedIn;
};

const Conversion kConversions[] = {
    // Success flags become 0 or -1.
    {"SetServerInt", [](HXAPI_Handle h) -> int64_t { return HXAPI_SetServerInt(h, 0, 5); }, -1, 0},
    {"StreamCamera", [](HXAPI_Handle h) -> int64_t { return HXAPI_StreamCamera(h, CameraId(0)); }, -1, 0},
    {"RecvStream, with any flag that is not 0",
     [](HXAPI_Handle h) -> int64_t { return HXAPI_RecvStream(h, CameraId(0), 7); }, -1, 0},
    {"ServerUpdateRequest",
     [](HXAPI_Handle h) -> int64_t { return HXAPI_ServerUpdateRequest(h, "http://update", "0", "2"); }, -1, 0},
    // The soft-trigger changes and SetFrame fail with 1.
    {"CreateSoftTrigger", [](HXAPI_Handle h) -> int64_t { return HXAPI_CreateSoftTrigger(h, "Panic"); }, 1, 0},
    {"Discover", [](HXAPI_Handle h) -> int64_t { return HXAPI_Discover(h); }, 1, 0},
    {"SetFrame without a search", [](HXAPI_Handle h) -> int64_t { return HXAPI_SetFrame(h, 0); }, 1, 1},
    // Flags become 1 or 0.
    {"IsCameraEnabled", [](HXAPI_Handle h) -> int64_t { return HXAPI_IsCameraEnabled(h, CameraId(0)); }, 0, 1},
    {"IsPTZEnabled", [](HXAPI_Handle h) -> int64_t { return HXAPI_IsPTZEnabled(h, CameraId(0)); }, 0, 1},
    {"PTZPan", [](HXAPI_Handle h) -> int64_t { return HXAPI_PTZPan(h, CameraId(0), 1); }, 0, 1},
    {"PTZSetPanSpeed", [](HXAPI_Handle h) -> int64_t { return HXAPI_PTZSetPanSpeed(h, CameraId(0), 50); }, 0, 1},
    // Whatever the operation makes of it, these give 0.
    {"SetCallbackEx", [](HXAPI_Handle h) -> int64_t { return HXAPI_SetCallbackEx(h, nullptr, nullptr); }, 0, {}},
    {"StreamDelCamera", [](HXAPI_Handle h) -> int64_t { return HXAPI_StreamDelCamera(h, CameraId(0)); }, 0, 0},
    {"SetSoftTrigger", [](HXAPI_Handle h) -> int64_t { return HXAPI_SetSoftTrigger(h, 0x00100100, 1); }, 0, 0},
    {"EndExport", [](HXAPI_Handle h) -> int64_t { return HXAPI_EndExport(h); }, 0, 0},
    {"SetPlaySpeed", [](HXAPI_Handle h) -> int64_t { return HXAPI_SetPlaySpeed(h, -250); }, 0, 0},
    {"SetNonBlocking", [](HXAPI_Handle h) -> int64_t { return HXAPI_SetNonBlocking(h, 0); }, 0, 0},
    // Values that the export computes.
    {"SetDiscoverInterval in milliseconds", [](HXAPI_Handle h) -> int64_t { return HXAPI_SetDiscoverInterval(h, 5); },
     5000, 5000},
    {"SetReauthenticationInterval in milliseconds, their low 32 bits",
     [](HXAPI_Handle h) -> int64_t { return HXAPI_SetReauthenticationInterval(h, 5'000'000); }, 705'032'704,
     705'032'704},
    {"SetSelfAuditing on", [](HXAPI_Handle h) -> int64_t { return HXAPI_SetSelfAuditing(h, 5); }, 1, 1},
    {"SetSelfAuditing off", [](HXAPI_Handle h) -> int64_t { return HXAPI_SetSelfAuditing(h, -3); }, 0, 0},
    {"GetNumViewsEx of an unknown kind", [](HXAPI_Handle h) -> int64_t { return HXAPI_GetNumViewsEx(h, 3); }, 0, 0},
    {"NumToursEx of a kind that is negative when signed",
     [](HXAPI_Handle h) -> int64_t { return HXAPI_NumToursEx(h, UINT32_MAX); }, 0, 0},
    {"NumAutoConnections before its section", [](HXAPI_Handle h) -> int64_t { return HXAPI_NumAutoConnections(h); }, -1,
     -1},
    {"NumAssociations before its section", [](HXAPI_Handle h) -> int64_t { return HXAPI_NumAssociations(h); }, -1, -1},
    {"GetTargetId past the targets", [](HXAPI_Handle h) -> int64_t { return HXAPI_GetTargetId(h, 0); }, -1, -1},
    {"GetTargetID past the targets", [](HXAPI_Handle h) -> int64_t { return HXAPI_GetTargetID(h, 0); }, -1, -1},
    {"GetTranscodingFormats with room",
     [](HXAPI_Handle h) -> int64_t {
       int32_t formats[5];
       return HXAPI_GetTranscodingFormats(h, 0, formats, UINT32_MAX);
     },
     0, 0},
};

TEST(ExportWrappers, ConvertTheResultsOfTheirOperations) {
  Host fresh;
  Session session(DevicesSection({{.ptz = true}}));
  for (const Conversion& row : kConversions) {
    SCOPED_TRACE(row.what);
    if (row.fresh) {
      EXPECT_EQ(row.call(fresh), *row.fresh) << "without a connection";
    }
    if (row.loggedIn) {
      EXPECT_EQ(row.call(session), *row.loggedIn) << "logged in";
    }
  }
  EXPECT_TRUE(session.isOpen());
}

TEST(ExportWrappers, ComputeSourceIdsWithoutAHandle) {
  constexpr uint32_t kId = 0x30120185;
  EXPECT_EQ(HXAPI_GetParentCameraId(nullptr, kId), 0x00120105u);
  EXPECT_EQ(HXAPI_GetCamerasDeviceId(nullptr, kId), 0x00120100u);
  EXPECT_EQ(HXAPI_GetCameraInputNumber(nullptr, kId), 5);
  EXPECT_EQ(HXAPI_IsPrimary(nullptr, kId), 0);
  EXPECT_EQ(HXAPI_IsPrimary(nullptr, kId & 0x0FFFFFFF), 1);
  EXPECT_EQ(HXAPI_GetInputTriggerId(nullptr, 0x00120100, 3), 0x00120103u);
  EXPECT_STREQ(HXAPI_GetVersion(), "1.29.4.93266");
  EXPECT_STREQ(HXAPI_GetUnmanagedOwnershipName(), "UNMANAGED");
}

TEST(ExportWrappers, WriteTheSourceRectangleEvenWhenThereIsNone) {
  Session session(DevicesSection(1));
  int32_t x = 7, y = 7, width = 7, height = 7;
  EXPECT_EQ(HXAPI_GetDigitalPTZSourceRect(session, CameraId(0), &x, &y, &width, &height), -1);
  EXPECT_THAT((std::array{x, y, width, height}), ElementsAre(0, 0, 0, 0));
}

TEST(ExportWrappers, TurnAnExceptionIntoTheFailureValueAndKeepTheHandle) {
  const Host host;
  const auto failing = [](api::Handle&) -> int32_t { throw std::runtime_error("no room"); };
  EXPECT_EQ(api::Call(host, -7, failing), -7);
  EXPECT_EQ(api::Call(nullptr, -7, [](api::Handle&) { return 0; }), -7);
  EXPECT_EQ(api::Guard(-7, []() -> int32_t { throw std::bad_alloc(); }), -7);
  EXPECT_EQ(HXAPI_SetNonBlocking(host, 1), 0);
}

}  // namespace
}  // namespace hx::test
