/*
 * Calls the library's getters on one handle as a host would, with buffers made to the room
 * offered, so that a sanitizer can catch a write past it. Walker counts a list, visits its indexes
 * up to a limit and passes ids down to nested lists. The templates before it cover the ways of
 * asking for text: fixed rooms, a size by pointer, and sizes inside a structure. Many results are
 * ignored, since a refusal is a valid answer; a missing terminating zero or a missing list throws
 * std::logic_error.
 */
#include "common/mirror_walk.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/exact_buffer.h"

namespace hx::fuzz {
namespace {

using test::ExactBuffer;

/// More than any text of a fuzz input needs. A getter that asks for more is given this much.
constexpr uint32_t kMaxRoom = 1 << 20;
/// The most items that one array is given room for.
constexpr uint32_t kMaxItems = 1 << 12;
// Bounds the recursion in Group, which would not end if groups named each other as children. Top
// groups have depth 0, so nine levels are read.
constexpr uint32_t kMaxGroupDepth = 8;
// Includes the terminating zero: the code below sets the last of these bytes to zero before it
// uses a GUID as text.
constexpr size_t kGuidSize = HXAPI_GUID_TEXT_SIZE;

/// What the reads add up to, so that none of them can be left out.
volatile size_t readBytes = 0;

// Null counts as no text, so optional fields can be passed without a test.
void Read(const char* text) {
  if (text) readBytes = readBytes + std::strlen(text);
}

void Read(const ExactBuffer& buffer) { readBytes = readBytes + buffer.text().size(); }

// Sums the raw bytes of the items, padding included, so T must be trivially copyable. Pointers
// inside an item are read as bytes and not followed.
template <typename T>
void Read(const std::vector<T>& items) {
  size_t sum = 0;
  for (const T& item : items) {
    unsigned char bytes[sizeof(T)];
    std::memcpy(bytes, &item, sizeof bytes);
    for (const unsigned char byte : bytes) sum += byte;
  }
  readBytes = readBytes + sum;
}

/// A text in a buffer of `room` bytes, which need not hold its terminating zero.
std::string TextIn(const char* text, uint32_t room) { return text ? std::string(text, strnlen(text, room)) : ""; }

// Takes 64 bits so that signed results and unsigned sizes both arrive unchanged. An error of -1
// gives 0, 300 stays 300, and 5000000 becomes 1048576.
uint32_t Room(int64_t needed) { return static_cast<uint32_t>(std::clamp<int64_t>(needed, 0, kMaxRoom)); }
// Works like Room, with a limit of 4096 items: a negative count gives an empty array.
uint32_t Items(int64_t needed) { return static_cast<uint32_t>(std::clamp<int64_t>(needed, 0, kMaxItems)); }

/// The indexes to ask for: those of the list, at most `perList`, and the one past them.
uint32_t LastIndex(int64_t count, uint32_t perList) {
  // Meant for loops with `<=`. With a limit of 4, a count of 3 gives 3, so indexes 0 to 3 are
  // asked and 3 is past the end. A count of 10 gives 4, which is still inside the list. A count of
  // -1 gives 0, so index 0 is tried even after an error.
  return static_cast<uint32_t>(std::clamp<int64_t>(count, 0, perList));
}

/// A getter that cuts its text to the room and terminates it, called as `getter(buffer, room)`.
template <typename Getter>
void CutText(Getter getter) {
  // A room of 1 holds nothing but the terminating zero, 7 cuts longer names, and 256 lets ordinary
  // ones through whole.
  for (const uint32_t room : {1U, 7U, 256U}) {
    ExactBuffer buffer(room);
    // Anything but zero is taken as a refusal, after which the buffer's content is not judged.
    if (getter(static_cast<char*>(buffer), room) != 0) continue;
    // With a room of 7 a terminated text has at most 6 characters; 7 would mean that the zero is
    // missing.
    if (buffer.text().size() >= room) throw std::logic_error("a text that was cut to fit lacks its terminating zero");
    Read(buffer);
  }
}

/// A getter whose size, passed by pointer, gives the room and receives the room needed: first without room, then
/// with what it asked for. Some give the room needed as their result instead.
template <typename Size, typename Getter>
void SizedText(Getter getter) {
  Size size = 0;
  const int32_t result = getter(static_cast<char*>(nullptr), &size);
  // The larger of the two serves both conventions. Size 0 with result 12 gives 12 bytes, and size
  // 20 with result -1 gives 20. When both say nothing, the second call is made with no room.
  ExactBuffer buffer(Room(std::max<int64_t>(size, result)));
  // Passes on the room that exists, which Room may have cut below what was asked for.
  size = static_cast<Size>(buffer.size);
  getter(static_cast<char*>(buffer), &size);
  Read(buffer);
}

/// A text field of a structure, and the field that gives its room.
template <typename Info, typename Size = uint32_t>
struct TextField {
  // Pointers to members let WithTexts treat any number of text fields of any structure alike.
  char* Info::*text;
  Size Info::*size;
};

/// Calls `getter(info)` twice: with no room for the texts, and with the room that the first call asked for. Then
/// `use(info)` sees the filled structure while its buffers still live.
template <typename Info, typename Getter, typename Use, typename... Sizes>
void WithTexts(Info info, Getter getter, Use use, TextField<Info, Sizes>... fields) {
  // The first call works on a copy, and only the sizes it asks for are carried over. What the
  // caller put into `info`, such as an id or an array, therefore reaches both calls as it was.
  Info asked = info;
  ((asked.*(fields.text) = nullptr, asked.*(fields.size) = 0), ...);
  getter(asked);
  std::vector<ExactBuffer> buffers;
  // Keeps the buffers from being moved by a growing vector while `info` already points into them.
  buffers.reserve(sizeof...(fields));
  ((buffers.emplace_back(Room(asked.*(fields.size))), info.*(fields.text) = buffers.back(),
    info.*(fields.size) = static_cast<Sizes>(buffers.back().size)),
   ...);
  // The size fields now give the real room, so a getter that trusts them stays within the buffers.
  getter(info);
  for (const ExactBuffer& buffer : buffers) Read(buffer);
  // A size field may now tell the room needed; `use` sees the room there is.
  size_t field = 0;
  ((info.*(fields.size) = std::min(info.*(fields.size), static_cast<Sizes>(buffers[field++].size))), ...);
  // `info` is this function's own copy and the buffers go when it returns, so `use` has to copy
  // out whatever the caller still needs.
  use(info);
}

// The fields besides the size start as zero or null. Callers lean on that: a count that the getter
// doesn't fill in stays 0, and a text it doesn't set stays null.
template <typename Info>
Info Sized() {
  Info info{};
  info.size = sizeof info;
  return info;
}

// Passed as `use` where the calls matter and the filled structure does not.
constexpr auto kNothing = [](const auto&) {};

// Many lists are asked one index past their end, and the id that comes back is used like any
// other. The methods must therefore bear ids that name nothing, and they leave the refusal to the
// getters.
class Walker {
 public:
  // The limit holds for each list on its own, so nested lists multiply: with 4, up to five devices
  // are read with up to five audio inputs each.
  Walker(HXAPI_Handle handle, uint32_t perList) : h_(handle), perList_(perList) {}

  // No step hands anything to the next; the steps ask for their own counts and ids, so their order
  // is free.
  void Walk() {
    Server();
    Storage();
    Cameras();
    Devices();
    AccessControl();
    Plugins();
    Triggers();
    EventLinks();
    Monitoring();
    Groups();
    SerialPorts();
    SerialProfiles();
    Sensors();
    Profiles();
    Ownership();
    Network();
    Cases();
    AutoConnections();
    Associations();
  }

  // Public because WalkCamera reads a single camera through it, while Cameras calls it for a whole
  // list. The id may belong to no camera.
  void Camera(uint32_t camera) {
    HXAPI_GetParentCameraId(h_, camera);
    HXAPI_IsPrimary(h_, camera);
    HXAPI_GetCamerasDeviceId(h_, camera);
    HXAPI_GetCameraInputNumber(h_, camera);
    CutText([&](char* text, uint32_t room) { return HXAPI_GetCameraName(h_, camera, text, room); });
    CutText([&](char* text, uint32_t room) { return HXAPI_GetType(h_, camera, text, room); });
    HXAPI_IsCameraEnabled(h_, camera);
    HXAPI_IsCropped(h_, camera);
    HXAPI_IsPTZEnabled(h_, camera);
    HXAPI_IsAnalogPTZ(h_, camera);
    HXAPI_GetCameraFormat(h_, camera);
    uint32_t width = 0;
    uint32_t height = 0;
    HXAPI_GetCameraResolution(h_, camera, &width, &height);
    HXAPI_GetCameraFramerate(h_, camera);
    HXAPI_GetCameraQuality(h_, camera);
    HXAPI_GetCameraOSDDisplay(h_, camera);
    HXAPI_GetCameraOSDPosition(h_, camera);
    WithTexts(
        Sized<HXAPI_CameraOSDInfo>(), [&](HXAPI_CameraOSDInfo& info) { HXAPI_GetCameraOSDInfo(h_, camera, &info); },
        kNothing, TextField<HXAPI_CameraOSDInfo>{&HXAPI_CameraOSDInfo::fontFace, &HXAPI_CameraOSDInfo::fontFaceSize});

    const int32_t presets = HXAPI_NumPTZPresets(h_, camera);
    // The index past the last preset is asked too, and its id goes into the name getter like a
    // real one.
    for (uint32_t i = 0; i <= LastIndex(presets, perList_); ++i) {
      const int32_t preset = HXAPI_GetPTZPresetId(h_, camera, i);
      CutText([&](char* text, uint32_t room) { return HXAPI_GetPTZPresetName(h_, camera, preset, text, room); });
    }
    HXAPI_GetDigitalPTZTypes(h_, camera);
    int32_t x = 0;
    int32_t y = 0;
    int32_t w = 0;
    int32_t hh = 0;
    HXAPI_GetDigitalPTZSourceRect(h_, camera, &x, &y, &w, &hh);

    // One entry for each hour of a week. The array is reused for the targets below, since only the
    // writing into it matters here.
    std::array<uint8_t, HXAPI_HOURS_PER_WEEK> week{};
    HXAPI_GetRecordArchiveSchedule(h_, camera, HXAPI_SCHEDULE_RECORDING, week.data());
    // The targets belong to the server, so the camera is asked about them all up to the limit, and
    // about the one past the end.
    const int32_t targets = HXAPI_GetNumTargets(h_);
    for (uint32_t i = 0; i <= LastIndex(targets, perList_); ++i) {
      HXAPI_GetRecordArchiveSchedule(h_, camera, HXAPI_GetTargetId(h_, i), week.data());
    }
    std::array<uint32_t, HXAPI_HOURS_PER_WEEK> lapse{};
    HXAPI_GetRecordArchiveTimeLapse(h_, camera, HXAPI_SCHEDULE_RECORDING, lapse.data());

    // Asks for the number of formats alone: `x` merely lends a valid address, and the room of 0
    // says that nothing may be written there.
    const int32_t formats = HXAPI_GetTranscodingFormats(h_, camera, &x, 0);
    std::vector<int32_t> list(Items(formats));
    // After an error the vector is empty, and the getter is called with a room of 0 once more.
    HXAPI_GetTranscodingFormats(h_, camera, list.data(), static_cast<int32_t>(list.size()));

    auto association = Sized<HXAPI_AssociationInfo>();
    // Association may call this getter three times, so it must give the same association for the
    // same camera.
    Association(association, [&](HXAPI_AssociationInfo& info) { HXAPI_GetAssociationForCamera(h_, camera, &info); });
  }

 private:
  void Server() {
    using Getter = int32_t (*)(HXAPI_Handle, char*, uint32_t);
    // These getters share one signature, which lets a single loop put them through CutText. A new
    // one with that signature needs only an entry here.
    for (const Getter getter : {HXAPI_GetServerModel, HXAPI_GetServerSerial, HXAPI_GetServerDescription,
                                HXAPI_GetServerVersion, HXAPI_GetServerPackageType}) {
      CutText([&](char* text, uint32_t room) { return getter(h_, text, room); });
    }
    HXAPI_IsServerUTF8(h_);
    HXAPI_GetMemoryThrottle(h_);
    HXAPI_GetServerTimezone(h_);
    HXAPI_IsServerDST(h_);
    HXAPI_GetFailoverState(h_);
    // The casts give the list a single element type; enumerators mixed with a plain integer would
    // not deduce one.
    for (const int32_t setting :
         {int32_t{HXAPI_SERVER_INT_TIME_LAPSE}, int32_t{HXAPI_SERVER_INT_TIME_LAPSE_SCHEDULE}, 2}) {
      HXAPI_GetServerInt(h_, setting);
    }
    WithTexts(
        Sized<HXAPI_TimezoneInfo>(), [&](HXAPI_TimezoneInfo& info) { HXAPI_GetServerTimezoneInfo(h_, &info); },
        kNothing, TextField<HXAPI_TimezoneInfo>{&HXAPI_TimezoneInfo::name, &HXAPI_TimezoneInfo::nameSize});
    // Both texts are filled by the same call, so both get their room before it is repeated.
    WithTexts(
        Sized<HXAPI_TimeServers>(), [&](HXAPI_TimeServers& info) { HXAPI_GetTimeServers(h_, &info); }, kNothing,
        TextField<HXAPI_TimeServers>{&HXAPI_TimeServers::server, &HXAPI_TimeServers::serverSize},
        TextField<HXAPI_TimeServers>{&HXAPI_TimeServers::cameraServer, &HXAPI_TimeServers::cameraServerSize});
  }

  void Storage() {
    // No count of the storages is asked for, so the walk finds the end by trying names, up to the
    // limit.
    for (uint32_t i = 0; i <= perList_; ++i) {
      bool known = false;
      CutText([&](char* text, uint32_t room) {
        const int32_t result = HXAPI_GetStorageName(h_, i, text, room);
        // One accepted room is enough to show that the storage exists, even if the getter refuses
        // the smaller ones.
        known = known || result == 0;
        return result;
      });
      CutText([&](char* text, uint32_t room) { return HXAPI_GetStorageType(h_, i, text, room); });
      CutText([&](char* text, uint32_t room) { return HXAPI_GetStorageMessage(h_, i, text, room); });
      const int32_t drives = HXAPI_GetStorageNumDrives(h_, i);
      for (uint32_t d = 0; d <= LastIndex(drives, perList_); ++d) {
        CutText([&](char* text, uint32_t room) { return HXAPI_GetStorageDrive(h_, i, d, text, room); });
      }
      // Comes last, so the first index without a name has still been through the other getters, as
      // the index past the end.
      if (!known) break;
    }
    const int32_t drives = HXAPI_NumDrives(h_);
    for (uint32_t i = 0; i <= LastIndex(drives, perList_); ++i) {
      CutText([&](char* text, uint32_t room) { return HXAPI_GetDriveName(h_, i, text, room); });
      CutText([&](char* text, uint32_t room) { return HXAPI_GetDriveMessage(h_, i, text, room); });
    }
    auto archiving = Sized<HXAPI_ArchivingInfo>();
    // Holds no text that needs room, so one call does.
    HXAPI_GetArchivingInfo(h_, &archiving);

    const int32_t targets = HXAPI_GetNumTargets(h_);
    for (uint32_t i = 0; i <= LastIndex(targets, perList_); ++i) {
      const int32_t target = HXAPI_GetTargetId(h_, i);
      // A separate function whose name differs from the one above only in its last letter; both
      // spellings are called, and the id from the first is used below.
      HXAPI_GetTargetID(h_, i);
      HXAPI_GetTargetType(h_, target);
      HXAPI_GetTargetEnabled(h_, target);
      CutText([&](char* text, uint32_t room) { return HXAPI_GetTargetAddress(h_, target, text, room); });
      CutText([&](char* text, uint32_t room) { return HXAPI_GetTargetMountPoint(h_, target, text, room); });
      WithTexts(
          Sized<HXAPI_TargetInfo>(), [&](HXAPI_TargetInfo& info) { HXAPI_GetTargetInfo(h_, target, &info); }, kNothing,
          TextField<HXAPI_TargetInfo>{&HXAPI_TargetInfo::address, &HXAPI_TargetInfo::addressSize},
          TextField<HXAPI_TargetInfo>{&HXAPI_TargetInfo::mountPoint, &HXAPI_TargetInfo::mountPointSize});
    }
  }

  void Cameras() {
    const int32_t primaries = HXAPI_NumCameras(h_);
    // This list has only its ids read; the full reading of cameras goes over the multistream list
    // below.
    for (uint32_t i = 0; i <= LastIndex(primaries, perList_); ++i) HXAPI_GetCameraId(h_, i);
    const int32_t count = HXAPI_NumMultistreamCameras(h_);
    for (uint32_t i = 0; i <= LastIndex(count, perList_); ++i) Camera(HXAPI_GetMultistreamCameraId(h_, i));
  }

  /// What devices and access-control panels both answer.
  void DeviceBasics(uint32_t device) {
    using Getter = int32_t (*)(HXAPI_Handle, uint32_t, char*, uint32_t);
    // Called for ids of devices and of panels, so an entry here reaches both lists.
    for (const Getter getter : {HXAPI_GetDeviceName, HXAPI_GetType, HXAPI_GetDeviceModel, HXAPI_GetDeviceIP,
                                HXAPI_GetDeviceSerial, HXAPI_GetDeviceSerialCanonical}) {
      CutText([&](char* text, uint32_t room) { return getter(h_, device, text, room); });
    }
    // The size type is named because it can't be deduced from a lambda.
    SizedText<uint32_t>([&](char* text, uint32_t* size) { return HXAPI_GetDeviceFirmware(h_, device, text, size); });
    HXAPI_GetDevicePort(h_, device);
    uint32_t userSize = 0;
    uint32_t passwordSize = 0;
    // One call returns two texts with a size each, which SizedText can't express, so its two steps
    // are written out: first no room, then the rooms asked for.
    HXAPI_GetDeviceCredentials(h_, device, nullptr, &userSize, nullptr, &passwordSize);
    ExactBuffer user(Room(userSize));
    ExactBuffer password(Room(passwordSize));
    HXAPI_GetDeviceCredentials(h_, device, user, &user.size, password, &password.size);
    Read(user);
    Read(password);
    HXAPI_GetSecondaryAuthenticationRequirement(h_, device);
  }

  void Devices() {
    const int32_t count = HXAPI_NumDevices(h_);
    for (uint32_t i = 0; i <= LastIndex(count, perList_); ++i) {
      // For the index past the end this id is used in everything below as well, down to triggers,
      // rules and ports.
      const uint32_t device = HXAPI_GetDeviceId(h_, i);
      HXAPI_IsDeviceEnabled(h_, device);
      DeviceBasics(device);
      HXAPI_GetDeviceVideoStandard(h_, device);
      HXAPI_GetDeviceAlarms(h_, device);
      SizedText<uint32_t>([&](char* text, uint32_t* size) { return HXAPI_GetDeviceMessage(h_, device, text, size); });
      DeviceInputs(device);
      DeviceTriggers(device);

      const int32_t rules = HXAPI_NumDeviceAnalytics(h_, device);
      for (uint32_t r = 0; r <= LastIndex(rules, perList_); ++r) {
        // The rule's name is asked by device and rule id together, not by the index.
        const int32_t rule = HXAPI_GetAnalyticsRuleId(h_, device, r);
        SizedText<uint32_t>(
            [&](char* text, uint32_t* size) { return HXAPI_GetAnalyticsRuleName(h_, device, rule, text, size); });
      }

      HXAPI_IsPoeDevice(h_, device);
      auto poe = Sized<HXAPI_PoeDeviceInfo>();
      HXAPI_GetPoeDeviceInfo(h_, device, &poe);
      // `portCount` is still 0 if the call above left it alone, and then only port 0 is tried.
      for (uint32_t p = 0; p <= LastIndex(poe.portCount, perList_); ++p) {
        WithTexts(
            Sized<HXAPI_PoePortInfo>(), [&](HXAPI_PoePortInfo& info) { HXAPI_GetPoePortInfo(h_, device, p, &info); },
            kNothing, TextField<HXAPI_PoePortInfo>{&HXAPI_PoePortInfo::name, &HXAPI_PoePortInfo::nameSize},
            TextField<HXAPI_PoePortInfo>{&HXAPI_PoePortInfo::macAddress, &HXAPI_PoePortInfo::macAddressSize});
      }
    }
  }

  void DeviceInputs(uint32_t device) {
    const int32_t audios = HXAPI_NumAudios(h_, device);
    for (uint32_t a = 0; a <= LastIndex(audios, perList_); ++a) {
      const uint32_t audio = HXAPI_GetAudioId(h_, device, a);
      WithTexts(
          Sized<HXAPI_AudioInfo>(), [&](HXAPI_AudioInfo& info) { HXAPI_GetAudioInfo(h_, audio, &info); }, kNothing,
          TextField<HXAPI_AudioInfo>{&HXAPI_AudioInfo::name, &HXAPI_AudioInfo::nameSize});
      // Passes no array, where Camera passes a real one, so the getter is also tried with null.
      HXAPI_GetRecordArchiveSchedule(h_, audio, HXAPI_SCHEDULE_RECORDING, nullptr);
    }
    const int32_t outputs = HXAPI_NumVideoOutputs(h_, device);
    for (uint32_t o = 0; o <= LastIndex(outputs, perList_); ++o) {
      const uint32_t output = HXAPI_GetVideoOutputId(h_, device, o);
      SizedText<uint32_t>([&](char* text, uint32_t* size) { return HXAPI_GetVideoOutputName(h_, output, text, size); });
    }
  }

  void DeviceTriggers(uint32_t device) {
    const int32_t inputs = HXAPI_NumInputTriggers(h_, device);
    for (uint32_t i = 0; i <= LastIndex(inputs, perList_); ++i) {
      const uint32_t input = HXAPI_GetInputTriggerId(h_, device, i);
      // This getter takes the input's number on the device, counted from 1, while the next one
      // takes the id. Index 0 is number 1, and the index past three inputs asks for number 4.
      CutText([&](char* text, uint32_t room) { return HXAPI_GetInputTriggerName(h_, device, i + 1, text, room); });
      CutText([&](char* text, uint32_t room) { return HXAPI_GetInputTriggerNameEx(h_, input, text, room); });
    }
    const int32_t outputs = HXAPI_NumOutputTriggers(h_, device);
    for (uint32_t o = 0; o <= LastIndex(outputs, perList_); ++o) {
      auto info = Sized<HXAPI_OutputTriggerInfo>();
      // No buffer is given for this name, so one call suffices, and it is read only when the call
      // succeeded.
      if (HXAPI_GetOutputTriggerInfo(h_, HXAPI_GetOutputTriggerId(h_, device, o), &info) == 0) Read(info.name);
    }
  }

  void AccessControl() {
    const int32_t panels = HXAPI_NumAccessControlDevices(h_);
    for (uint32_t i = 0; i <= LastIndex(panels, perList_); ++i) {
      const uint32_t panel = HXAPI_GetAccessControlDeviceId(h_, i);
      // The panel's id goes through the same getters as a device's id.
      DeviceBasics(panel);
      const int32_t sensors = HXAPI_NumAccessControlSensors(h_, panel);
      for (uint32_t s = 0; s <= LastIndex(sensors, perList_); ++s) {
        auto info = Sized<HXAPI_AccessControlSensorInfo>();
        info.id = HXAPI_GetAccessControlSensorId(h_, panel, s);
        // Tells how many members there are. The array is then hung into `info`, and WithTexts
        // makes two more calls with it in place.
        HXAPI_GetAccessControlSensorInfo(h_, &info);
        std::vector<uint32_t> members(Items(info.memberCount));
        info.members = members.data();
        // Must be the array's real length: a sensor that reports 5000 members gets room for 4096
        // and has to be told so.
        info.memberCount = static_cast<uint32_t>(members.size());
        WithTexts(
            info, [&](HXAPI_AccessControlSensorInfo& asked) { HXAPI_GetAccessControlSensorInfo(h_, &asked); }, kNothing,
            TextField<HXAPI_AccessControlSensorInfo>{&HXAPI_AccessControlSensorInfo::name,
                                                     &HXAPI_AccessControlSensorInfo::nameSize},
            TextField<HXAPI_AccessControlSensorInfo>{&HXAPI_AccessControlSensorInfo::deviceId,
                                                     &HXAPI_AccessControlSensorInfo::deviceIdSize});
        // Done after the last call, when the array has its final content. Slots that were not
        // written are still zero.
        Read(members);
      }
      const int32_t properties = HXAPI_NumTemplateDeviceProperties(h_, panel);
      for (uint32_t p = 0; p <= LastIndex(properties, perList_); ++p) {
        WithTexts(
            Sized<HXAPI_TemplateValue>(),
            [&](HXAPI_TemplateValue& value) { HXAPI_GetTemplateDeviceProperty(h_, panel, &value, p); }, kNothing,
            TextField<HXAPI_TemplateValue>{&HXAPI_TemplateValue::name, &HXAPI_TemplateValue::nameSize},
            TextField<HXAPI_TemplateValue>{&HXAPI_TemplateValue::value, &HXAPI_TemplateValue::valueSize});
      }
    }
  }

  void Plugins() {
    const int32_t count = HXAPI_NumDevicePlugins(h_);
    for (uint32_t i = 0; i <= LastIndex(count, perList_); ++i) {
      // The plugin's description doubles as the name under which its templates are looked up.
      // TextIn copies it within its room, because the buffer need not hold a terminating zero.
      WithTexts(
          Sized<HXAPI_DevicePluginInfo>(), [&](HXAPI_DevicePluginInfo& info) { HXAPI_GetDevicePlugin(h_, &info, i); },
          [&](const HXAPI_DevicePluginInfo& info) { Templates(TextIn(info.description, info.descriptionSize)); },
          TextField<HXAPI_DevicePluginInfo>{&HXAPI_DevicePluginInfo::description,
                                            &HXAPI_DevicePluginInfo::descriptionSize},
          TextField<HXAPI_DevicePluginInfo>{&HXAPI_DevicePluginInfo::defaultUsername,
                                            &HXAPI_DevicePluginInfo::defaultUsernameSize},
          TextField<HXAPI_DevicePluginInfo>{&HXAPI_DevicePluginInfo::defaultPassword,
                                            &HXAPI_DevicePluginInfo::defaultPasswordSize});
    }
  }

  void Templates(const std::string& name) {
    // There is no count of templates; an id of 0 marks the end, and the limit stops longer lists.
    for (uint32_t t = 0; t <= perList_; ++t) {
      const uint32_t id = HXAPI_GetDeviceTemplateId(h_, name.c_str(), t);
      // Filled in by the callback below, since WithTexts keeps the structure to itself. It stays 0
      // if the getter gives no count.
      uint32_t properties = 0;
      WithTexts(
          Sized<HXAPI_DeviceTemplateInfo>(),
          [&](HXAPI_DeviceTemplateInfo& info) { HXAPI_GetDeviceTemplate(h_, id, &info); },
          [&](const HXAPI_DeviceTemplateInfo& info) { properties = info.propertyCount; },
          TextField<HXAPI_DeviceTemplateInfo>{&HXAPI_DeviceTemplateInfo::name, &HXAPI_DeviceTemplateInfo::nameSize});
      for (uint32_t p = 0; p <= LastIndex(properties, perList_); ++p) Property(id, p);
      // Placed after the calls, so the id 0 is itself tried once with the template and property
      // getters.
      if (id == 0) break;
    }
  }

  void Property(uint32_t id, uint32_t property) {
    using Info = HXAPI_TemplatePropertyInfo;
    // Carried out of WithTexts by the callback, like the property count in Templates.
    uint32_t options = 0;
    WithTexts(
        Sized<Info>(), [&](Info& info) { HXAPI_GetDeviceTemplateProperty(h_, id, property, &info); },
        [&](const Info& info) { options = info.optionCount; }, TextField<Info>{&Info::name, &Info::nameSize},
        TextField<Info>{&Info::caption, &Info::captionSize},
        TextField<Info>{&Info::defaultValue, &Info::defaultValueSize}, TextField<Info>{&Info::min, &Info::minSize},
        TextField<Info>{&Info::max, &Info::maxSize});
    // Options are asked by index alone; the one past the last is included here too.
    for (uint32_t o = 0; o <= LastIndex(options, perList_); ++o) {
      SizedText<uint32_t>([&](char* text, uint32_t* size) {
        return HXAPI_GetDeviceTemplatePropertyOption(h_, id, property, o, text, size);
      });
    }
  }

  void Triggers() {
    const int32_t soft = HXAPI_NumSoftTriggers(h_);
    for (uint32_t i = 0; i <= LastIndex(soft, perList_); ++i) {
      const uint32_t id = HXAPI_GetSoftTriggerId(h_, i);
      CutText([&](char* text, uint32_t room) { return HXAPI_GetSoftTriggerName(h_, id, text, room); });
      // This getter takes the room by value and returns the size it needs, so the two steps are
      // written out. A negative result leaves a buffer of no size.
      const int32_t needed = HXAPI_GetSoftTriggerGuid(h_, id, nullptr, 0);
      ExactBuffer guid(Room(needed));
      HXAPI_GetSoftTriggerGuid(h_, id, guid, guid.size);
      Read(guid);
    }
    const int32_t timed = HXAPI_NumTimeTriggers(h_);
    for (uint32_t i = 0; i <= LastIndex(timed, perList_); ++i) {
      auto info = Sized<HXAPI_TimeTriggerInfo>();
      // The trigger is named inside the structure. WithTexts starts both its calls from this
      // value, so the id has to be set before.
      info.id = HXAPI_GetTimeTriggerId(h_, i);
      WithTexts(
          info, [&](HXAPI_TimeTriggerInfo& asked) { HXAPI_GetTimeTriggerInfo(h_, &asked); }, kNothing,
          TextField<HXAPI_TimeTriggerInfo>{&HXAPI_TimeTriggerInfo::name, &HXAPI_TimeTriggerInfo::nameSize});
    }
  }

  void EventLinks() {
    using Getter = int32_t (*)(HXAPI_Handle, uint32_t*, uint32_t*);
    // Three lists of numbers with one signature: the count is asked without an array, then the
    // array is filled.
    for (const Getter getter :
         {HXAPI_GetSupportedEventSources, HXAPI_GetSupportedHealthEvents, HXAPI_GetSupportedEventTargets}) {
      uint32_t count = 0;
      getter(h_, nullptr, &count);
      std::vector<uint32_t> kinds(Items(count));
      // The array may be shorter than the count that was reported, so the second call is told its
      // real length.
      count = static_cast<uint32_t>(kinds.size());
      getter(h_, kinds.data(), &count);
      Read(kinds);
    }

    const int32_t links = HXAPI_NumEventLinks(h_);
    for (uint32_t i = 0; i <= LastIndex(links, perList_); ++i) {
      auto info = Sized<HXAPI_EventLinkInfo>();
      // Goes in with the structure, as for the time triggers.
      info.id = HXAPI_GetEventLinkId(h_, i);
      WithTexts(
          info, [&](HXAPI_EventLinkInfo& asked) { HXAPI_GetEventLinkInfo(h_, &asked); }, kNothing,
          TextField<HXAPI_EventLinkInfo>{&HXAPI_EventLinkInfo::association, &HXAPI_EventLinkInfo::associationSize});
    }

    const int32_t recordings = HXAPI_NumLinkRecordings(h_);
    for (uint32_t i = 0; i <= LastIndex(recordings, perList_); ++i) {
      // Receives the five values of one recording. They are only a place to write to and are not
      // looked at.
      std::array<uint32_t, 5> values{};
      HXAPI_GetLinkRecordingId(h_, static_cast<int32_t>(i), &values[0], &values[1], &values[2], &values[3], &values[4]);
    }

    const int32_t groups = HXAPI_NumSourceGroups(h_);
    for (uint32_t i = 0; i <= LastIndex(groups, perList_); ++i) {
      auto info = Sized<HXAPI_SourceGroupInfo>();
      info.id = HXAPI_GetSourceGroupId(h_, i);
      // A refused group is treated as empty, and then only its entry 0 is tried.
      if (HXAPI_GetSourceGroupInfo(h_, &info) != 0) info.entryCount = 0;
      Read(info.name);
      for (uint32_t e = 0; e <= LastIndex(info.entryCount, perList_); ++e) {
        auto item = Sized<HXAPI_SourceGroupItem>();
        // Group and index both go in through the structure here, so the getter needs no further
        // argument.
        item.groupId = info.id;
        item.index = e;
        HXAPI_GetSourceGroupItem(h_, &item);
      }
    }
  }

  void Monitoring() {
    const int32_t profiles = HXAPI_NumEventProfiles(h_);
    for (uint32_t i = 0; i <= LastIndex(profiles, perList_); ++i) {
      uint32_t size = 0;
      HXAPI_GetEventMonitoringProfileName(h_, i, nullptr, &size);
      ExactBuffer name(Room(size));
      HXAPI_GetEventMonitoringProfileName(h_, i, name, &name.size);
      // Keeps the name apart from its buffer and with a terminating zero, because the calls below
      // take it as a C string.
      const std::string profile = name.text();

      auto info = Sized<HXAPI_EventMonitoringProfileInfo>();
      // Points into `profile`, which lives until the end of this pass and so outlasts both calls.
      info.name = profile.c_str();
      WithTexts(
          info, [&](HXAPI_EventMonitoringProfileInfo& asked) { HXAPI_GetEventMonitoringProfile(h_, &asked); }, kNothing,
          TextField<HXAPI_EventMonitoringProfileInfo>{&HXAPI_EventMonitoringProfileInfo::description,
                                                      &HXAPI_EventMonitoringProfileInfo::descriptionSize});

      uint32_t count = 0;
      HXAPI_GetEventMonitoringGuids(h_, profile.c_str(), nullptr, &count);
      count = Items(count);
      // The count is in GUIDs, not bytes. They lie one behind the other in a single block, GUID 2
      // starting at 2 * kGuidSize.
      std::vector<char> guids(size_t{count} * kGuidSize);
      // The next call overwrites `count`, so the room that was offered is remembered here.
      const uint32_t room = count;
      if (HXAPI_GetEventMonitoringGuids(h_, profile.c_str(), guids.data(), &count) != 0) count = 0;
      // Reads no GUID beyond the block, whatever the call reports: with a room of 3, a reported 5
      // and a limit of 4, three are read. There is no index past the end here, because these
      // events are named by GUID.
      for (uint32_t e = 0; e < std::min({count, room, perList_}); ++e) {
        auto event = Sized<HXAPI_ClientEventInfo>();
        std::memcpy(event.guid, guids.data() + e * kGuidSize, kGuidSize);
        // Makes the GUID a terminated text even if the block held none at this place.
        event.guid[kGuidSize - 1] = '\0';
        WithTexts(
            event,
            [&](HXAPI_ClientEventInfo& asked) { HXAPI_GetEventMonitoringProfileEvent(h_, &asked, profile.c_str()); },
            kNothing,
            TextField<HXAPI_ClientEventInfo>{&HXAPI_ClientEventInfo::message, &HXAPI_ClientEventInfo::messageSize},
            TextField<HXAPI_ClientEventInfo>{&HXAPI_ClientEventInfo::actionText,
                                             &HXAPI_ClientEventInfo::actionTextSize});
      }
    }
  }

  void Groups() {
    const int32_t count = HXAPI_NumGroups(h_);
    // Top groups start with an empty path at depth 0.
    for (uint32_t i = 0; i <= LastIndex(count, perList_); ++i) Group(HXAPI_GetGroupId(h_, i), "", 0);
  }

  // Reads a group, then its items, then its children. Only the second round of calls has room for
  // the child ids and the texts, so what the rest needs is copied out there.
  void Group(uint32_t group, const std::string& parentPath, uint32_t depth) {
    using Info = HXAPI_GroupInfo;
    std::vector<uint32_t> children;
    uint32_t items = 0;
    std::string path;
    auto info = Sized<Info>();
    // Made for the number of children; the texts have no room yet.
    HXAPI_GetGroupInfo(h_, group, &info);
    children.resize(Items(info.childCount));
    info.childIds = children.data();
    info.childCount = static_cast<uint32_t>(children.size());
    WithTexts(
        info, [&](Info& asked) { HXAPI_GetGroupInfo(h_, group, &asked); },
        [&](const Info& filled) {
          items = filled.itemCount;
          // Drops the slots that the call did not claim to fill. The list is not made longer than
          // its room, since added slots would be ids of 0 that no one reported.
          children.resize(std::min<size_t>(children.size(), filled.childCount));
          // `parentPath` already ends with the newline that divides the levels, so "A\n" and "B"
          // give "A\nB".
          path = parentPath + TextIn(filled.name, filled.nameSize);
        },
        TextField<Info>{&Info::name, &Info::nameSize}, TextField<Info>{&Info::description, &Info::descriptionSize});
    // The path built from the names is looked up again; a group without any name has no path to
    // look up.
    if (!path.empty()) HXAPI_FindGroup(h_, path.c_str());

    for (uint32_t i = 0; i <= LastIndex(items, perList_); ++i) {
      auto item = Sized<HXAPI_GroupItemInfo>();
      // The nested structures carry sizes of their own, which Sized does not set.
      item.font.size = sizeof item.font;
      item.fieldOfView.size = sizeof item.fieldOfView;
      // With no font face buffer in place, this call tells how much room the face needs; the one
      // below fills it.
      HXAPI_GetGroupItem(h_, group, i, &item);
      ExactBuffer face(Room(item.font.fontFaceSize));
      item.font.fontFace = face;
      item.font.fontFaceSize = face.size;
      HXAPI_GetGroupItem(h_, group, i, &item);
      Read(face);
    }
    // Stops below this level, after the group itself and its items were read.
    if (depth >= kMaxGroupDepth) return;
    // The newline is added here, so a child can put its name straight behind. Only reported
    // children are followed, without an index past the end.
    for (size_t c = 0; c < std::min<size_t>(children.size(), perList_); ++c) Group(children[c], path + "\n", depth + 1);
  }

  void SerialPorts() {
    const int32_t count = HXAPI_NumSerials(h_);
    for (uint32_t i = 0; i <= LastIndex(count, perList_); ++i) {
      const uint32_t port = HXAPI_GetSerialId(h_, i);
      // The structure has a name with a fixed room, and the library is expected to cut it to fit.
      // CutText can't reach into a structure, so its check is repeated here.
      for (const uint32_t room : {1U, 256U}) {
        ExactBuffer name(room);
        auto info = Sized<HXAPI_SerialInfo>();
        info.name = name;
        info.nameSize = name.size;
        // Only a successful call promises a terminated name.
        if (HXAPI_GetSerialInfo(h_, port, &info) == 0 && name.text().size() >= room) {
          throw std::logic_error("a port's name was cut without its terminating zero");
        }
      }
    }
    auto overview = Sized<HXAPI_SerialOverview>();
    HXAPI_GetSerialOverview(h_, &overview);
    // Both port lists take their length from the one overview. If that was refused the counts are
    // still 0, and each list is tried at index 0.
    for (uint32_t i = 0; i <= LastIndex(overview.uartPortCount, perList_); ++i) {
      using Info = HXAPI_UartPortInfo;
      const uint32_t port = HXAPI_GetUartPortId(h_, static_cast<int32_t>(i));
      WithTexts(
          Sized<Info>(), [&](Info& info) { HXAPI_GetUartPortInfo(h_, port, &info); }, kNothing,
          TextField<Info>{&Info::name, &Info::nameSize}, TextField<Info>{&Info::port, &Info::portSize},
          TextField<Info>{&Info::lineEnding, &Info::lineEndingSize});
    }
    for (uint32_t i = 0; i <= LastIndex(overview.ipPortCount, perList_); ++i) {
      using Info = HXAPI_IpPortInfo;
      const uint32_t port = HXAPI_GetIPPortId(h_, static_cast<int32_t>(i));
      WithTexts(
          Sized<Info>(), [&](Info& info) { HXAPI_GetIPPortInfo(h_, port, &info); }, kNothing,
          TextField<Info>{&Info::name, &Info::nameSize}, TextField<Info>{&Info::address, &Info::addressSize},
          TextField<Info>{&Info::lineEnding, &Info::lineEndingSize});
    }
    // The protocols have a count of their own and don't depend on the ports.
    const int32_t protocols = HXAPI_NumSerialPTZProtocols(h_);
    for (uint32_t i = 0; i <= LastIndex(protocols, perList_); ++i) {
      using Info = HXAPI_SerialPTZProtocolInfo;
      const uint32_t id = HXAPI_GetSerialPTZProtocolId(h_, i);
      WithTexts(
          Sized<Info>(), [&](Info& info) { HXAPI_GetSerialPTZProtocolInfo(h_, id, &info); }, kNothing,
          TextField<Info>{&Info::name, &Info::nameSize});
    }
  }

  void SerialProfiles() {
    const int32_t count = HXAPI_NumSerialProfiles(h_);
    for (uint32_t i = 0; i <= LastIndex(count, perList_); ++i) {
      const uint32_t profile = HXAPI_GetSerialProfileId(h_, i);
      auto counts = Sized<HXAPI_SerialProfileInfo>();
      // The callback copies the whole structure for the sake of its counts. The name in that copy
      // points to a buffer that is gone after this call, so only the counts may be used below.
      WithTexts(
          counts, [&](HXAPI_SerialProfileInfo& info) { HXAPI_GetSerialProfileInfo(h_, profile, &info); },
          [&](const HXAPI_SerialProfileInfo& info) { counts = info; },
          TextField<HXAPI_SerialProfileInfo>{&HXAPI_SerialProfileInfo::name, &HXAPI_SerialProfileInfo::nameSize});
      // Keywords, line masks and replacements are asked by profile and index, without ids of their
      // own.
      for (uint32_t k = 0; k <= LastIndex(counts.keywordCount, perList_); ++k) {
        using Info = HXAPI_SerialKeywordInfo;
        WithTexts(
            Sized<Info>(), [&](Info& info) { HXAPI_GetSerialKeyword(h_, profile, k, &info); }, kNothing,
            TextField<Info>{&Info::value, &Info::valueSize});
      }
      for (uint32_t m = 0; m <= LastIndex(counts.lineMaskCount, perList_); ++m) {
        using Info = HXAPI_SerialLineMaskInfo;
        WithTexts(
            Sized<Info>(), [&](Info& info) { HXAPI_GetSerialLineMask(h_, profile, m, &info); }, kNothing,
            TextField<Info>{&Info::value, &Info::valueSize});
      }
      for (uint32_t r = 0; r <= LastIndex(counts.replaceCount, perList_); ++r) {
        using Info = HXAPI_SerialReplaceInfo;
        WithTexts(
            Sized<Info>(), [&](Info& info) { HXAPI_GetSerialReplace(h_, profile, r, &info); }, kNothing,
            TextField<Info>{&Info::value, &Info::valueSize}, TextField<Info>{&Info::replace, &Info::replaceSize});
      }
      // Rules have patterns below them, so they get a method of their own.
      for (uint32_t r = 0; r <= LastIndex(counts.ruleCount, perList_); ++r) Rule(profile, r);
      using Settings = HXAPI_SerialProfileSettings;
      WithTexts(
          Sized<Settings>(), [&](Settings& info) { HXAPI_GetSerialProfileSettings(h_, profile, &info); }, kNothing,
          TextField<Settings>{&Settings::fontFaceName, &Settings::fontFaceNameSize});
      using Markers = HXAPI_SerialTransmissionMarkersInfo;
      // Start and end markers come from one call, so both get their room before the second round.
      WithTexts(
          Sized<Markers>(), [&](Markers& info) { HXAPI_GetSerialTransmissionMarkers(h_, profile, &info); }, kNothing,
          TextField<Markers>{&Markers::sot, &Markers::sotSize}, TextField<Markers>{&Markers::eot, &Markers::eotSize});
    }
  }

  void Rule(uint32_t profile, uint32_t rule) {
    using Info = HXAPI_SerialRuleInfo;
    uint32_t patterns = 0;
    WithTexts(
        Sized<Info>(), [&](Info& info) { HXAPI_GetSerialRule(h_, profile, rule, &info); },
        [&](const Info& info) { patterns = info.patternCount; }, TextField<Info>{&Info::name, &Info::nameSize});
    // `patterns` comes from the rule's filled structure; without a count only pattern 0 is asked.
    for (uint32_t p = 0; p <= LastIndex(patterns, perList_); ++p) {
      using Pattern = HXAPI_SerialRulePatternInfo;
      WithTexts(
          Sized<Pattern>(), [&](Pattern& info) { HXAPI_GetSerialRulePattern(h_, profile, rule, p, &info); }, kNothing,
          TextField<Pattern>{&Pattern::reference, &Pattern::referenceSize},
          TextField<Pattern>{&Pattern::value, &Pattern::valueSize});
    }
  }

  void Sensors() {
    const int32_t count = HXAPI_GetNumSensors(h_);
    for (uint32_t i = 0; i <= LastIndex(count, perList_); ++i) {
      const int32_t sensor = HXAPI_GetSensorId(h_, i);
      HXAPI_GetSensorType(h_, sensor);
      HXAPI_GetSensorValue(h_, sensor);
      int32_t min = 0;
      int32_t max = 0;
      // The bounds go to two plain numbers whose values are not checked.
      HXAPI_GetSensorBounds(h_, sensor, &min, &max);
      SizedText<uint32_t>([&](char* text, uint32_t* size) { return HXAPI_GetSensorLabel(h_, sensor, text, size); });
    }
    // Returned as a pointer without any buffer of ours; Read accepts null.
    Read(HXAPI_GetSensorStatusMessage(h_));
  }

  // In these three lists the getters set pointers to texts instead of filling buffers, so one call
  // for each entry is enough, and the texts are read straight from the structure.
  void Profiles() {
    const int32_t servers = HXAPI_NumNotifyServers(h_);
    for (uint32_t i = 0; i <= LastIndex(servers, perList_); ++i) {
      auto info = Sized<HXAPI_NotifyServerInfo>();
      info.index = i;
      // Nothing was promised for a refused index, such as the one past the end, so its texts are
      // left alone.
      if (HXAPI_GetNotifyServerInfo(h_, &info) != 0) continue;
      for (const char* text : {info.description, info.address, info.username, info.password}) Read(text);
    }
    const int32_t notices = HXAPI_NumNotifyProfiles(h_);
    for (uint32_t i = 0; i <= LastIndex(notices, perList_); ++i) {
      auto info = Sized<HXAPI_NotifyProfileInfo>();
      info.profileId = HXAPI_GetNotifyProfileId(h_, i);
      // Keeps a count from a refused call out of the loop below, which then tries only recipient
      // 0.
      if (HXAPI_GetNotifyProfileInfo(h_, &info) != 0) info.recipientCount = 0;
      for (const char* text : {info.description, info.from, info.subject, info.body}) Read(text);
      for (uint32_t r = 0; r <= LastIndex(info.recipientCount, perList_); ++r) {
        auto recipient = Sized<HXAPI_NotifyRecipient>();
        // Profile and index go in through the structure; the address is read only if the call
        // accepts them.
        recipient.profileId = info.profileId;
        recipient.index = r;
        if (HXAPI_GetNotifyProfileRecip(h_, &recipient) == 0) Read(recipient.address);
      }
    }
    const int32_t exports = HXAPI_NumExportProfiles(h_);
    for (uint32_t i = 0; i <= LastIndex(exports, perList_); ++i) {
      auto info = Sized<HXAPI_ExportProfileInfo>();
      info.profileId = HXAPI_GetExportProfileId(h_, i);
      if (HXAPI_GetExportProfileInfo(h_, &info) != 0) continue;
      for (const char* text : {info.name, info.exportPath, info.exportName}) Read(text);
      // A count without its list is a broken promise, just as in an event's data.
      if (info.sourceCount != 0 && !info.sources) throw std::logic_error("an export profile counts sources it lacks");
      // Copying the list reads all its entries, without the limit that the walk puts on indexes.
      if (info.sources) Read(std::vector<uint32_t>(info.sources, info.sources + info.sourceCount));
    }
  }

  void Ownership() {
    const int32_t owners = HXAPI_NumOwners(h_);
    for (uint32_t i = 0; i <= LastIndex(owners, perList_); ++i) {
      // One count for each kind, in the same order as `kinds` below: users, user groups, alerts.
      // The loop pairs them by position, so the two must change together.
      std::array<uint32_t, 3> counts{};
      WithTexts(
          Sized<HXAPI_OwnershipInfo>(), [&](HXAPI_OwnershipInfo& info) { HXAPI_GetOwnershipInfo(h_, i, &info); },
          [&](const HXAPI_OwnershipInfo& info) {
            counts = {info.userCount, info.userGroupCount, info.alertCount};
          },
          TextField<HXAPI_OwnershipInfo>{&HXAPI_OwnershipInfo::owner, &HXAPI_OwnershipInfo::ownerSize});
      const std::array<int32_t, 3> kinds = {HXAPI_OWNED_USER, HXAPI_OWNED_USER_GROUP, HXAPI_OWNED_ALERT};
      for (size_t k = 0; k < kinds.size(); ++k) {
        for (uint32_t item = 0; item <= LastIndex(counts[k], perList_); ++item) {
          auto asked = Sized<HXAPI_OwnershipItem>();
          // The kind chooses the list and goes in through the structure; the item's index is an
          // argument of its own.
          asked.kind = kinds[k];
          WithTexts(
              asked, [&](HXAPI_OwnershipItem& out) { HXAPI_GetOwnershipItem(h_, i, &out, item); }, kNothing,
              TextField<HXAPI_OwnershipItem>{&HXAPI_OwnershipItem::text, &HXAPI_OwnershipItem::textSize});
        }
      }
    }
    uint32_t count = 0;
    HXAPI_GetIndicatorSettings(h_, nullptr, &count);
    std::vector<HXAPI_IndicatorSetting> settings(Items(count));
    // The array's elements are structures that must give their size before the library fills them.
    for (HXAPI_IndicatorSetting& setting : settings) setting.size = sizeof setting;
    count = static_cast<uint32_t>(settings.size());
    HXAPI_GetIndicatorSettings(h_, settings.data(), &count);
  }

  void Network() {
    auto info = Sized<HXAPI_NetworkInfo>();
    // Its adapter count is used only at the end, after the rates are done.
    HXAPI_GetNetworkInfo(h_, &info);

    uint32_t count = 0;
    // The rates take three calls: for their number, for the room their names need, and for the
    // names themselves.
    HXAPI_GetAvailableNetworkRates(h_, nullptr, &count);
    std::vector<HXAPI_NetworkRate> rates(Items(count));
    for (HXAPI_NetworkRate& rate : rates) rate.size = sizeof rate;
    count = static_cast<uint32_t>(rates.size());
    HXAPI_GetAvailableNetworkRates(h_, rates.data(), &count);
    std::vector<ExactBuffer> names;
    // The rates point into these buffers, so the vector must not move them while it grows.
    names.reserve(rates.size());
    for (HXAPI_NetworkRate& rate : rates) {
      rate.name = names.emplace_back(Room(rate.nameSize));
      rate.nameSize = names.back().size;
    }
    // Set again because the call before may have changed it; it must give the array's length.
    count = static_cast<uint32_t>(rates.size());
    HXAPI_GetAvailableNetworkRates(h_, rates.data(), &count);
    for (const ExactBuffer& name : names) Read(name);

    for (uint32_t i = 0; i <= LastIndex(info.adapterCount, perList_); ++i) Adapter(i);
  }

  void Adapter(uint32_t index) {
    using Info = HXAPI_NetworkAdapter;
    using Member = HXAPI_NetworkBondMember;
    auto adapter = Sized<Info>();
    // Made for the number of members. The adapter's own texts and the members' texts follow in
    // separate rounds.
    HXAPI_GetNetworkAdapter(h_, index, &adapter);
    std::vector<Member> members(Items(adapter.memberCount));
    // Gives each member its size, with no text buffers, so that the next round can report the room
    // it needs.
    for (Member& member : members) member = Sized<Member>();
    adapter.members = members.data();
    adapter.memberCount = static_cast<uint32_t>(members.size());
    WithTexts(
        adapter,
        [&](Info& asked) {
          HXAPI_GetNetworkAdapter(h_, index, &asked);
          // Shrinks the list to the members reported. Shrinking doesn't reallocate, so the pointer
          // already handed out stays valid.
          members.resize(std::min<size_t>(members.size(), asked.memberCount));
        },
        kNothing, TextField<Info>{&Info::handle, &Info::handleSize},
        TextField<Info>{&Info::displayName, &Info::displayNameSize},
        TextField<Info>{&Info::macAddress, &Info::macAddressSize},
        TextField<Info>{&Info::ipAddress, &Info::ipAddressSize}, TextField<Info>{&Info::netmask, &Info::netmaskSize},
        TextField<Info>{&Info::gateway, &Info::gatewaySize}, TextField<Info>{&Info::dns, &Info::dnsSize});

    // The members' texts, in the room that the members asked for.
    std::vector<ExactBuffer> texts;
    // Exactly three texts a member, reserved at once because the members keep pointers into these
    // buffers.
    texts.reserve(3 * members.size());
    for (Member& member : members) {
      for (auto [text, size] :
           {std::pair{&Member::handle, &Member::handleSize}, std::pair{&Member::displayName, &Member::displayNameSize},
            std::pair{&Member::macAddress, &Member::macAddressSize}}) {
        member.*text = texts.emplace_back(Room(member.*size));
        member.*size = texts.back().size;
      }
    }
    // Starts again from an empty structure: this round is for the members' texts, and the
    // adapter's own get no room.
    adapter = Sized<Info>();
    adapter.members = members.data();
    adapter.memberCount = static_cast<uint32_t>(members.size());
    HXAPI_GetNetworkAdapter(h_, index, &adapter);
    for (const ExactBuffer& text : texts) Read(text);
  }

  void Cases() {
    const int32_t count = HXAPI_GetNumCases(h_);
    for (uint32_t i = 0; i <= LastIndex(count, perList_); ++i) {
      char caseGuid[kGuidSize] = "";
      // Goes in as the room and may come back changed, so it is set for each case.
      int32_t size = kGuidSize;
      // A case without a GUID can't be asked for anything more; this also ends the index past the
      // last one.
      if (HXAPI_GetCaseGuid(h_, static_cast<int32_t>(i), caseGuid, &size) != 0) continue;
      caseGuid[kGuidSize - 1] = '\0';

      using Info = HXAPI_CaseInfo;
      auto info = Sized<Info>();
      // The GUID inside the structure says which case is meant, so it has to be there before
      // WithTexts makes its calls.
      std::memcpy(info.guid, caseGuid, kGuidSize);
      uint32_t bookmarks = 0;
      WithTexts(
          info, [&](Info& asked) { HXAPI_GetCaseInfo(h_, &asked); },
          [&](const Info& filled) { bookmarks = filled.bookmarkCount; }, TextField<Info>{&Info::name, &Info::nameSize},
          TextField<Info>{&Info::description, &Info::descriptionSize});
      // The bookmarks are asked by the case's GUID and their index, and Bookmark returns early for
      // the one past the end.
      for (uint32_t b = 0; b <= LastIndex(bookmarks, perList_); ++b) Bookmark(caseGuid, b);
    }
  }

  void Bookmark(const char* caseGuid, uint32_t index) {
    char guid[kGuidSize] = "";
    int32_t size = kGuidSize;
    if (HXAPI_GetBookMarkGuid(h_, static_cast<int32_t>(index), caseGuid, kGuidSize, guid, &size) != 0) return;
    guid[kGuidSize - 1] = '\0';

    using Info = HXAPI_BookmarkInfo;
    auto counts = Sized<Info>();
    std::memcpy(counts.guid, guid, kGuidSize);
    // With no arrays in place, this call gives the lengths of the four lists.
    HXAPI_GetBookmarkInfo(h_, caseGuid, kGuidSize, &counts);
    std::vector<uint32_t> video(Items(counts.videoCount));
    std::vector<uint32_t> audio(Items(counts.audioCount));
    std::vector<uint32_t> ports(Items(counts.posPortCount));
    std::vector<uint32_t> events(Items(counts.eventCount));
    // Starts afresh, so that only the GUID and the four arrays with their real lengths go into the
    // calls that fill them.
    auto info = Sized<Info>();
    std::memcpy(info.guid, guid, kGuidSize);
    info.video = video.data();
    info.videoCount = static_cast<uint32_t>(video.size());
    info.audio = audio.data();
    info.audioCount = static_cast<uint32_t>(audio.size());
    info.posPorts = ports.data();
    info.posPortCount = static_cast<uint32_t>(ports.size());
    info.events = events.data();
    info.eventCount = static_cast<uint32_t>(events.size());
    WithTexts(
        info, [&](Info& asked) { HXAPI_GetBookmarkInfo(h_, caseGuid, kGuidSize, &asked); }, kNothing,
        TextField<Info>{&Info::name, &Info::nameSize}, TextField<Info>{&Info::description, &Info::descriptionSize});
    // Holds pointers, so the four vectors are read without being copied.
    for (const auto* list : {&video, &audio, &ports, &events}) Read(*list);
  }

  void AutoConnections() {
    const int32_t count = HXAPI_NumAutoConnections(h_);
    for (uint32_t i = 0; i <= LastIndex(count, perList_); ++i) {
      auto info = Sized<HXAPI_AutoConnectionInfo>();
      // The connection is named in the structure, as for the triggers.
      info.id = HXAPI_GetAutoConnectionId(h_, i);
      WithTexts(
          info, [&](HXAPI_AutoConnectionInfo& asked) { HXAPI_GetAutoConnectionInfo(h_, &asked); }, kNothing,
          TextField<HXAPI_AutoConnectionInfo>{&HXAPI_AutoConnectionInfo::address,
                                              &HXAPI_AutoConnectionInfo::addressSize});
    }
  }

  void Associations() {
    const int32_t count = HXAPI_NumAssociations(h_);
    for (uint32_t i = 0; i <= LastIndex(count, perList_); ++i) {
      auto info = Sized<HXAPI_AssociationInfo>();
      // By index here and by camera in Camera; Association does the rest the same way for both.
      Association(info, [&](HXAPI_AssociationInfo& asked) { HXAPI_GetAssociation(h_, i, &asked); });
    }
  }

  /// Reads an association with room for its texts and items.
  template <typename Getter>
  static void Association(HXAPI_AssociationInfo info, Getter getter) {
    using Info = HXAPI_AssociationInfo;
    // Made for the number of items. `info` is a copy, so the caller's structure is left as it was.
    getter(info);
    std::vector<HXAPI_AssociationItem> items(Items(info.itemCount));
    // The items are structures too and need their size before they can be filled.
    for (HXAPI_AssociationItem& item : items) item.size = sizeof item;
    info.items = items.data();
    info.itemCount = static_cast<uint32_t>(items.size());
    // Calls the getter twice more, both times with the item array in place.
    WithTexts(info, getter, kNothing, TextField<Info>{&Info::id, &Info::idSize},
              TextField<Info>{&Info::fontFace, &Info::fontFaceSize});
    Read(items);
  }

  // Borrowed: the walker neither opens nor cleans it up, so it must stay valid for the whole walk.
  HXAPI_Handle h_;
  // Limits the indexes tried in a list, to keep the number of calls bounded when a server reports
  // huge counts.
  uint32_t perList_;
};

}  // namespace

void WalkMirror(HXAPI_Handle handle, uint32_t perList) { Walker(handle, perList).Walk(); }

// The 4 limits the presets and the targets: indexes 0 to 4 are asked at most.
void WalkCamera(HXAPI_Handle handle, uint32_t camera) { Walker(handle, 4).Camera(camera); }

}  // namespace hx::fuzz
