/* A dewarp plug-in without DewarperLoaded, and a libavcodec of the right generation that only knows its version. */
#include <hxapi/plugins/dewarp.h>
#include <libavcodec/version.h>

HXAPI_Dewarper* CreateDewarper(int32_t mode, const HXAPI_DewarpParameters* parameters) {
  (void)mode;
  (void)parameters;
  return NULL;
}
HXAPI_DewarpRegistry* GetRegister(void) { return NULL; }
void DeleteDewarper(HXAPI_Dewarper* dewarper) { (void)dewarper; }

HXAPI_PLUGIN_EXPORT unsigned avcodec_version(void) { return AV_VERSION_INT(LIBAVCODEC_VERSION_MAJOR, 60, 100); }
