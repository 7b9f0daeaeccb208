/* Lists a server's devices with their audio inputs, its cameras with their further streams, and the kinds of device
 * that it can add, with their templates. Templates are shown only to a user who may configure the server.
 *
 *   HXAPI_PASSWORD=... inventory HOST PORT USER
 */
#include <hxapi/hxapi.h>
#include <stdio.h>
#include <stdlib.h>

/* Prints three listings through one logged-in handle: devices with their audio inputs, cameras
   with their streams, and plug-ins with their templates. Each listing walks an index from 0, turns
   it into an id or a filled structure, and prints one line for it. ListPlugins calls ListTemplates
   for every plug-in it prints, and the text buffers live only for one turn of a loop. */
enum { kTextRoom = 128 };

static void ListDevices(HXAPI_Handle handle) {
  for (int32_t i = 0; i < HXAPI_NumDevices(handle); ++i) {
    const uint32_t device = HXAPI_GetDeviceId(handle, (uint32_t)i);
    /* The buffers start empty, so a lookup that writes nothing shows as empty text and not as the
       previous device's. */
    char name[kTextRoom] = "", address[kTextRoom] = "", serial[kTextRoom] = "", firmware[kTextRoom] = "";
    /* This call takes its size by address. Declared inside the loop, the variable starts at 128
       again for each device, whatever the last call left in it. */
    uint32_t firmwareSize = sizeof firmware;
    HXAPI_GetDeviceName(handle, device, name, sizeof name);
    HXAPI_GetDeviceIP(handle, device, address, sizeof address);
    HXAPI_GetDeviceSerialCanonical(handle, device, serial, sizeof serial);
    HXAPI_GetDeviceFirmware(handle, device, firmware, &firmwareSize);
    printf("device %08x  %s at %s:%d, firmware %s, serial %s%s\n", device, name, address,
           HXAPI_GetDevicePort(handle, device), firmware, serial, HXAPI_IsDeviceEnabled(handle, device) ? "" : ", off");

    for (int32_t a = 0; a < HXAPI_NumAudios(handle, device); ++a) {
      const uint32_t input = HXAPI_GetAudioId(handle, device, (uint32_t)a);
      char inputName[kTextRoom] = "";
      /* The values go by position: the structure's size, the text buffer, its room, then zeros. A
         change in the order of the members would silently misplace them. */
      HXAPI_AudioInfo info = {sizeof info, inputName, sizeof inputName, 0, 0, 0, 0, 0};
      if (HXAPI_GetAudioInfo(handle, input, &info) != HXAPI_OK) continue;
      printf("  audio %08x  %s, format %d at %u Hz%s\n", input, inputName, (int)info.format, info.sampleRate,
             info.flags & HXAPI_AUDIO_OUTPUT ? ", takes talk-back" : "");
    }
  }
}

static void ListCameras(HXAPI_Handle handle) {
  /* This index runs over main cameras and their further streams alike. HXAPI_IsPrimary picks the
     label, and the label alone makes the indent; the lines keep the library's order. */
  for (int32_t i = 0; i < HXAPI_NumMultistreamCameras(handle); ++i) {
    const uint32_t camera = HXAPI_GetMultistreamCameraId(handle, (uint32_t)i);
    char name[kTextRoom] = "";
    uint32_t width = 0, height = 0;
    HXAPI_GetCameraName(handle, camera, name, sizeof name);
    HXAPI_GetCameraResolution(handle, camera, &width, &height);
    printf("%s %08x  %s, %ux%u at %d frames/s%s\n", HXAPI_IsPrimary(handle, camera) ? "camera" : "  stream", camera,
           name, width, height, HXAPI_GetCameraFramerate(handle, camera),
           HXAPI_IsPTZEnabled(handle, camera) ? ", PTZ" : "");
  }
}

static void ListTemplates(HXAPI_Handle handle, const char* plugin) {
  uint32_t id = 0;
  /* An id of 0 ends the list, so no count is needed. A template that cannot be read is skipped by
     continue, which still advances t. */
  for (uint32_t t = 0; (id = HXAPI_GetDeviceTemplateId(handle, plugin, t)) != 0; ++t) {
    char name[kTextRoom] = "";
    HXAPI_DeviceTemplateInfo info = {sizeof info, name, sizeof name, 0, 0};
    /* Only a negative result skips the template. A positive one is not taken as a failure, unlike
       in the loops that compare with HXAPI_OK. */
    if (HXAPI_GetDeviceTemplate(handle, id, &info) < 0) continue;
    printf("  template %08x  %s\n", id, name);
    for (uint32_t p = 0; p < info.propertyCount; ++p) {
      char property[kTextRoom] = "", caption[kTextRoom] = "", initial[kTextRoom] = "", min[kTextRoom] = "",
           max[kTextRoom] = "";
      /* Five texts come back for each property, and each buffer is followed by its own room. The
         buffers are cleared for every property, so a missing limit prints as "". */
      HXAPI_TemplatePropertyInfo about = {sizeof about, property, kTextRoom, caption, kTextRoom, 0, initial,
                                          kTextRoom,    min,      kTextRoom, max,     kTextRoom, 0, 0};
      if (HXAPI_GetDeviceTemplateProperty(handle, id, p, &about) < 0) continue;
      printf("    %s (%s): type %d, default \"%s\", from \"%s\" to \"%s\", %u options\n", property, caption,
             (int)about.type, initial, min, max, about.optionCount);
    }
  }
}

static void ListPlugins(HXAPI_Handle handle) {
  for (int32_t i = 0; i < HXAPI_NumDevicePlugins(handle); ++i) {
    char description[kTextRoom] = "", user[kTextRoom] = "", password[kTextRoom] = "";
    /* The password gets a buffer like the other texts, but the line below leaves it out. */
    HXAPI_DevicePluginInfo info = {sizeof info, description, sizeof description, 0, user,
                                   sizeof user, password,    sizeof password,    0, 0};
    if (HXAPI_GetDevicePlugin(handle, &info, (uint32_t)i) != HXAPI_OK) continue;
    printf("plug-in %s: port %u, user \"%s\", %s, %u templates\n", description, info.defaultPort, user,
           info.kind == HXAPI_PLUGIN_ACCESS_CONTROL ? "access control" : "devices", info.templateCount);
    /* The description doubles as the key by which the templates are found, so it must reach this
       call unchanged. */
    ListTemplates(handle, description);
  }
}

int main(int argc, char** argv) {
  const char* password = getenv("HXAPI_PASSWORD");
  if (argc != 4 || !password) {
    fprintf(stderr, "usage: HXAPI_PASSWORD=... %s HOST PORT USER\n", argv[0]);
    return 2;
  }

  HXAPI_Handle handle = HXAPI_Init();
  /* The login is tried only after the connection has opened. Either way the handle is released
     below, after the last listing has used it. */
  const int loggedIn = HXAPI_Open(handle, argv[1], (uint16_t)atoi(argv[2])) == HXAPI_OK &&
                       HXAPI_Login(handle, argv[3], password) == HXAPI_OK;
  if (loggedIn) {
    ListDevices(handle);
    ListCameras(handle);
    ListPlugins(handle);
  } else {
    fprintf(stderr, "could not log in to %s\n", argv[1]);
  }
  HXAPI_Cleanup(handle);
  return loggedIn ? 0 : 1;
}
