/* Saves a server's settings as a blob, and tells what would keep one server from standing in for another. Both need
 * the key of the settings in HXAPI_SETTINGS_KEY.
 *
 *   HXAPI_PASSWORD=... backup HOST PORT USER [FOLDER]   saves FOLDER/settings.blob, and checks it against itself
 *   backup --check PRIMARY BACKUP                        compares two saved blobs
 */
#include <hxapi/hxapi.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

/* kPatienceSeconds bounds the whole wait for the settings, not a single HXAPI_Select. */
enum { kPatienceSeconds = 10, kMaxPath = 4096 };

/* A null `data` means that nothing has arrived or been read yet. Whoever declares the blob frees
   it. */
typedef struct Blob {
  void* data;
  uint32_t size;
} Blob;

/* Each entry is one bit of the result, and several can be set at once. */
static const struct {
  int32_t bit;
  const char* text;
} kProblems[] = {
    {HXAPI_FAILOVER_UNSUPPORTED, "one of the two has no failover"},
    {HXAPI_FAILOVER_OLDER_VERSION, "the backup runs an older version"},
    {HXAPI_FAILOVER_LESS_MEMORY, "the backup has less memory"},
    {HXAPI_FAILOVER_MODULE_MISSING, "the backup lacks a module"},
    {HXAPI_FAILOVER_CAPTURE_CARD, "a capture card needs configuring by hand"},
    {HXAPI_FAILOVER_SOUND_DEVICE, "a sound device needs configuring by hand"},
    {HXAPI_FAILOVER_USB_IO_DEVICE, "a USB input and output device needs configuring by hand"},
    {HXAPI_FAILOVER_SLOWER_STORAGE, "the backup's storage is slower"},
    {HXAPI_FAILOVER_DIRECTORY_MISMATCH, "the directory settings differ"},
    {HXAPI_FAILOVER_SERIAL_PORT, "a serial port needs configuring by hand"},
    {HXAPI_FAILOVER_NO_WATCHDOG, "the backup has no watchdog"},
    {HXAPI_FAILOVER_POE_DEVICE, "a PoE switch needs configuring by hand"},
};

static int32_t OnEvent(int32_t code, intptr_t value, const void* data, int32_t size, void* user) {
  (void)value;
  Blob* blob = user;
  /* Only the first settings event is kept: a second would overwrite the pointer and leak the first
     copy. If malloc fails, `data` stays null and Save ends as if nothing had come. */
  if (code != HXAPI_EVENT_SERVER_SETTINGS || size <= 0 || blob->data) return 0;
  /* The data lives only during the call. */
  blob->data = malloc((size_t)size);
  if (blob->data) {
    memcpy(blob->data, data, (size_t)size);
    blob->size = (uint32_t)size;
  }
  return 0;
}

static int Report(int32_t problems) {
  /* Has to come first, because a negative number has high bits set and could match entries of
     kProblems. The return value becomes the exit status: 1 only when the comparison failed, 0 even
     when problems are listed. */
  if (problems < 0) {
    fprintf(stderr, "a blob does not decode: is HXAPI_SETTINGS_KEY the key that made it?\n");
    return 1;
  }
  if (problems == 0) printf("the backup can stand in for the primary\n");
  for (size_t i = 0; i < sizeof kProblems / sizeof kProblems[0]; ++i) {
    if (problems & kProblems[i].bit) printf("problem: %s\n", kProblems[i].text);
  }
  return 0;
}

static int ReadFile(const char* path, Blob* blob) {
  FILE* file = fopen(path, "rb");
  if (!file) return 0;
  long size = 0;
  /* Each step runs only if those before it succeeded. Requiring a size above 0 rejects both an
     empty file and the -1 of a failed ftell. A short read leaves `data` allocated, so callers free
     it whatever the result. */
  int read = fseek(file, 0, SEEK_END) == 0 && (size = ftell(file)) > 0 && fseek(file, 0, SEEK_SET) == 0 &&
             (blob->data = malloc((size_t)size)) != NULL && fread(blob->data, 1, (size_t)size, file) == (size_t)size;
  blob->size = read ? (uint32_t)size : 0;
  fclose(file);
  return read;
}

static int Check(const char* primaryPath, const char* backupPath) {
  /* Both start as null, so the calls to free below are valid even if the second file was never
     opened. */
  Blob primary = {NULL, 0}, backup = {NULL, 0};
  int result = 1;
  if (ReadFile(primaryPath, &primary) && ReadFile(backupPath, &backup)) {
    result = Report(HXAPI_CheckFailoverCompatibility(primary.data, primary.size, backup.data, backup.size));
  } else {
    fprintf(stderr, "cannot read %s or %s\n", primaryPath, backupPath);
  }
  free(primary.data);
  free(backup.data);
  return result;
}

static int Save(const char* host, uint16_t port, const char* user, const char* password, const char* folder) {
  Blob blob = {NULL, 0};
  HXAPI_Handle handle = HXAPI_Init();
  /* Registered before the connection opens, so that OnEvent is in place for whatever arrives. It
     holds the address of a local, so the handle must not outlive this function. */
  HXAPI_SetCallbackEx(handle, OnEvent, &blob);
  if (HXAPI_Open(handle, host, port) != HXAPI_OK || HXAPI_Login(handle, user, password) != HXAPI_OK) {
    fprintf(stderr, "could not log in to %s\n", host);
  } else if (HXAPI_ExportServerSettings(handle) != HXAPI_OK) {
    fprintf(stderr, "the settings cannot be exported: does the user configure the server, and is the key set?\n");
  } else {
    const time_t deadline = time(NULL) + kPatienceSeconds;
    /* The export call is only the request; the settings come through OnEvent, which fills `blob`.
       The loop ends when they are there, when time runs out, or when HXAPI_Select returns a
       negative value. */
    while (!blob.data && time(NULL) < deadline && HXAPI_Select(handle, 1000) >= 0) {
    }
  }
  HXAPI_Cleanup(handle);
  /* Failed logins, refused exports and timeouts all end up here with nothing to free. The copy
     made in OnEvent stays valid after the cleanup. */
  if (!blob.data) return 1;

  char path[kMaxPath];
  snprintf(path, sizeof path, "%s/settings.blob", folder);
  FILE* file = fopen(path, "wb");
  const int written = file && fwrite(blob.data, 1, blob.size, file) == blob.size;
  if (file) fclose(file);
  if (written) printf("saved %u bytes of settings to %s\n", blob.size, path);
  /* Comparing the blob with itself shows whether it decodes with the present key; if not, Report
     returns 1 although the file has been written. */
  const int result = written ? Report(HXAPI_CheckFailoverCompatibility(blob.data, blob.size, blob.data, blob.size)) : 1;
  free(blob.data);
  return result;
}

int main(int argc, char** argv) {
  /* Tested first, because four arguments also fit HOST PORT USER, and this mode needs no password. */
  if (argc == 4 && strcmp(argv[1], "--check") == 0) return Check(argv[2], argv[3]);
  const char* password = getenv("HXAPI_PASSWORD");
  if ((argc != 4 && argc != 5) || !password) {
    fprintf(stderr, "usage: HXAPI_PASSWORD=... %s HOST PORT USER [FOLDER]\n       %s --check PRIMARY BACKUP\n", argv[0],
            argv[0]);
    /* Wrong usage gives 2, which sets it apart from the 1 of a failed run. */
    return 2;
  }
  return Save(argv[1], (uint16_t)atoi(argv[2]), argv[3], password, argc == 5 ? argv[4] : ".");
}
